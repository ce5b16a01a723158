/*
 * Queues scene loads and carries them out at the end of a frame, at most one per call of
 * endOfFrame. load parses on the spot, while loadAsync parses on another thread and counts frames.
 * Only the front of the queue is looked at, so scenes switch in the order requested and a
 * background load holds back those behind it.
 */
#include "engine/scene_switcher.h"

#include "engine/content.h"
#include "engine/navigation/navigation_system.h"
#include "engine/scene_builder.h"
#include "engine/world_impl.h"
#include "engine/world_ops.h"
#include "host/component.h"
#include "host/log.h"

namespace engine {

// A running parse reads the content through a raw pointer, so it is waited for here; the content
// must outlive the switcher.
SceneSwitcher::~SceneSwitcher() {
    for (Pending& p : pending_)
        if (p.parsing.valid()) p.parsing.wait();
}

void SceneSwitcher::load(std::string_view name) {
    const SceneEntry* entry = content_ ? content_->findScene(name) : nullptr;
    if (!entry) {
        host::logError("scene \"" + std::string(name) + "\" does not exist");
        return;
    }
    Pending p;
    p.name = std::string(name);
    p.state = std::make_shared<host::SceneLoad::State>();
    try {
        // A scene that fails to parse is logged and never queued, so the current one stays.
        p.ready = content_->parse(*entry);
    } catch (const std::exception& e) {
        host::logError(e.what());
        return;
    }
    pending_.push_back(std::move(p));
}

host::SceneLoad SceneSwitcher::loadAsync(std::string_view name) {
    auto state = std::make_shared<host::SceneLoad::State>();
    const SceneEntry* entry = content_ ? content_->findScene(name) : nullptr;
    if (!entry) {
        host::logError("scene \"" + std::string(name) + "\" does not exist");
        // Marked done as well as failed, so a caller waiting for `done` does not wait forever.
        state->done = state->failed = true;
        return host::SceneLoad(state);
    }
    Pending p;
    p.name = std::string(name);
    p.state = state;
    const Content* content = content_;
    // The task gets its own copy of the entry, as it may still run after this call has returned.
    const SceneEntry copy = *entry;
    p.parsing = std::async(std::launch::async, [content, copy] { return content->parse(copy); });
    // With the default of 1 the count starts at 2: the request frame's end lowers it to 1, and the
    // next frame's end reaches 0 and switches.
    p.framesLeft = backgroundFrames_ + 1; // the request frame itself does not count
    pending_.push_back(std::move(p));
    return host::SceneLoad(state);
}

void SceneSwitcher::addLoadedListener(host::Component& owner,
                                      std::function<void(const std::string&)> listener) {
    listeners_.push_back({owner.handle(), std::move(listener)});
}

void SceneSwitcher::switchNow(host::World& world, const SceneRecord& scene) {
    clearScene(world);
    if (host::Navigation* nav = world.impl().navigation)
        static_cast<NavigationSystem*>(nav)->sceneLoading(scene.navMesh);
    buildScene(world, scene);
    active_ = scene.name;
    // Done after the old scene is cleared, so listeners whose owners went with it are dropped.
    std::erase_if(listeners_, [](const Listener& l) { return !host::Slots::resolve(l.owner); });
    // Iterates over a copy, because a listener may add another. Each owner is checked again,
    // because an earlier listener may have destroyed it.
    const auto listeners = listeners_;
    for (const Listener& l : listeners)
        if (host::Slots::resolve(l.owner)) l.call(active_);
}

void SceneSwitcher::endOfFrame(host::World& world) {
    if (pending_.empty()) return;
    Pending& p = pending_.front();
    if (p.parsing.valid()) {
        if (--p.framesLeft > 0) return;
        try {
            // Blocks if the parse is still running, which keeps the switch on its planned frame,
            // and rethrows a parse error.
            p.ready = p.parsing.get();
        } catch (const std::exception& e) {
            host::logError(e.what());
            p.state->done = p.state->failed = true;
            pending_.pop_front();
            return;
        }
    }
    Pending current = std::move(p);
    // Removed before the switch, so loads requested by listeners wait for a later frame end.
    pending_.pop_front();
    switchNow(world, *current.ready);
    current.state->done = true;
}

} // namespace engine
