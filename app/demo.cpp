/*
 * Plays the content's demo script and prints one line of final figures. runDemo overrides the
 * options that would change the run, then gives runSession a callback into Summary::observe; each
 * call refreshes the figures, and the last values seen are printed once the session returns. Game
 * types are reached by name through reflection, so a missing one leaves the starting "0".
 */
#include "demo.h"

#include "host/reflect.h"
#include "host/transform.h"

namespace app {

namespace {

// The game's kinds are looked up by name so the runner needs none of their headers.
// The score is the played level's: the manager that has levels to choose from.
struct Summary {
    std::string level = "0";
    std::string score = "0";
    int coins = 0;
    int lock = 0;

    void observe(engine::Engine& engine) {
        const host::TypeInfo* manager = host::findType("Level_manager");
        if (manager) {
            // A static field belongs to no instance, hence get(nullptr).
            if (const host::FieldInfo* f = manager->field("LevelNum"); f && f->isStatic)
                level = host::toText(f->get(nullptr));
            const host::FieldInfo* levels = manager->field("levels");
            // The score is copied only if the first live manager found has a non-empty levels
            // list, or its kind has no such field; otherwise the earlier score stays.
            if (const host::FieldInfo* f = manager->field("Score"))
                if (host::Component* c = find(engine.world().roots(), *manager))
                    if (!levels || hasEntries(levels->get(c))) score = host::toText(f->get(c));
        }
        coins = engine.world().settings().getInt("coins");
        lock = engine.world().settings().getInt("lock");
    }

    static bool hasEntries(const host::Value& v) {
        const host::ValueList* list = v.tryAs<host::ValueList>();
        return list && !list->empty();
    }

    static host::Component* find(const std::vector<host::GameObject*>& objects, const host::TypeInfo& type) {
        for (host::GameObject* o : objects) {
            // Skips the whole branch, children included.
            if (o->destroying()) continue;
            // Depth first: an object is tried before its children, and they before its next
            // sibling.
            if (host::Component* c = o->getComponent(type)) return c;
            std::vector<host::GameObject*> children;
            for (host::Transform* t : o->transform().children())
                children.push_back(&t->gameObject());
            if (host::Component* c = find(children, type)) return c;
        }
        return nullptr;
    }
};

} // namespace

void runDemo(SessionOptions options, std::ostream& out) {
    // options is a by-value copy, so these changes do not reach the caller's CommandLine.
    options.script = options.content / "scripts" / "demo.txt";
    options.scene.reset();
    options.limits = {};
    Summary summary;
    runSession(options, out, [&](engine::Engine& engine) { summary.observe(engine); });
    out << "summary: level " << summary.level << ", score " << summary.score << ", coins " << summary.coins
        << ", lock " << summary.lock << '\n';
}

} // namespace app
