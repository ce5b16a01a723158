/*
 * Builds the developer overlay from scratch on each draw: the widgets read the run's live objects,
 * and an edit is written back to them while the windows are still being laid out. Hidden, the
 * overlay neither passes events to ImGui nor begins a frame. Shown, events go through ImGui first,
 * which decides whether the game gets them, and draw wraps the four windows and the debug labels
 * in one ImGui frame. The tree sets the selection that the inspector reads later in the same draw,
 * while the log view keeps only a mark of how much is hidden.
 */
#include "overlay.h"

#include "shader_sources.h"

#include "run.h"

#include "host/game_object.h"
#include "host/navigation.h"
#include "host/physics.h"
#include "host/reflect.h"
#include "host/time.h"
#include "host/transform.h"

#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <string>

namespace window {

namespace {

// One designer field as a widget; edits go back through the registry.
void fieldEditor(host::Component& c, const host::FieldInfo& f) {
    // Read again on every draw, so the widget follows changes made by the running game. Each case
    // edits a local copy and calls set only when the widget reports a change; a value that doesn't
    // hold the kind's type shows as false, zero, empty or a default.
    const host::Value v = f.get(&c);
    const char* name = f.name.c_str();
    using host::FieldKind;
    switch (f.type.kind) {
    case FieldKind::Bool:
        if (bool b = v.is<bool>() && v.as<bool>(); ImGui::Checkbox(name, &b)) f.set(&c, host::Value(b));
        return;
    case FieldKind::Int:
        if (int i = v.is<int>() ? v.as<int>() : 0; ImGui::InputInt(name, &i)) f.set(&c, host::Value(i));
        return;
    case FieldKind::Float:
        if (float x = v.is<float>() ? v.as<float>() : 0; ImGui::DragFloat(name, &x, 0.05f))
            f.set(&c, host::Value(x));
        return;
    case FieldKind::String:
        if (std::string s = v.is<std::string>() ? v.as<std::string>() : ""; ImGui::InputText(name, &s))
            f.set(&c, host::Value(s));
        return;
    case FieldKind::Vec2:
        // The widget writes two floats starting at x, so y must follow x directly in memory. The
        // three-float and colour widgets below depend on their members' order in the same way.
        if (host::Vec2 p = v.is<host::Vec2>() ? v.as<host::Vec2>() : host::Vec2{};
            ImGui::DragFloat2(name, &p.x, 0.05f))
            f.set(&c, host::Value(p));
        return;
    case FieldKind::Vec3:
        if (host::Vec3 p = v.is<host::Vec3>() ? v.as<host::Vec3>() : host::Vec3{};
            ImGui::DragFloat3(name, &p.x, 0.05f))
            f.set(&c, host::Value(p));
        return;
    case FieldKind::Quat:
        // Edited as Euler angles but stored as a quaternion. The angles are derived afresh on each
        // draw, so after an edit they can read back as a different triple for the same rotation.
        if (host::Vec3 e = v.is<host::Quat>() ? v.as<host::Quat>().eulerAngles() : host::Vec3{};
            ImGui::DragFloat3(name, &e.x, 0.5f))
            f.set(&c, host::Value(host::Quat::euler(e)));
        return;
    case FieldKind::Color:
        if (host::Color col = v.is<host::Color>() ? v.as<host::Color>() : host::Color{};
            ImGui::ColorEdit4(name, &col.r))
            f.set(&c, host::Value(col));
        return;
    default:
        // References, assets, bindings and lists read as the runner prints them.
        ImGui::LabelText(name, "%s", host::toText(v).c_str());
        return;
    }
}

void transformEditor(host::Transform& t) {
    host::Vec3 p = t.localPosition();
    if (ImGui::DragFloat3("position", &p.x, 0.05f)) t.setLocalPosition(p);
    host::Vec3 e = t.localEulerAngles();
    if (ImGui::DragFloat3("rotation", &e.x, 0.5f)) t.setLocalEulerAngles(e);
    host::Vec3 s = t.localScale();
    if (ImGui::DragFloat3("scale", &s.x, 0.01f)) t.setLocalScale(s);
}

// Totals for a walk over object trees. Start with a fresh one for each walk, since count only ever
// adds.
struct Figures {
    int objects = 0, active = 0, components = 0;
    int bodies = 0, colliders = 0, triggers = 0;
    int agents = 0, agentsOnMesh = 0, agentsWithPath = 0;

    // Adds this object and, by recursion, everything below it, inactive branches included.
    // Components are counted whether enabled or not, but bodies, colliders, triggers and agents
    // only when active and enabled: a disabled Rigidbody adds 1 to components and 0 to bodies. A
    // trigger is not counted among the colliders as well.
    void count(const host::GameObject& o) {
        ++objects;
        if (o.activeInHierarchy()) ++active;
        for (const auto& c : o.components()) {
            ++components;
            const bool on = c->isActiveAndEnabled();
            if (dynamic_cast<const host::Rigidbody*>(c.get()) && on) ++bodies;
            if (const auto* col = dynamic_cast<const host::Collider*>(c.get()); col && on)
                ++(col->isTrigger ? triggers : colliders);
            if (const auto* a = dynamic_cast<const host::NavMeshAgent*>(c.get()); a && on) {
                ++agents;
                if (a->isOnNavMesh()) ++agentsOnMesh;
                if (a->hasPath()) ++agentsWithPath;
            }
        }
        for (const host::Transform* child : o.transform().children())
            count(child->gameObject());
    }
};

ImVec4 levelColour(host::LogLevel level) {
    switch (level) {
    case host::LogLevel::Warning:
        return {1, 0.8f, 0.3f, 1};
    case host::LogLevel::Error:
        return {1, 0.4f, 0.4f, 1};
    default:
        return {0.9f, 0.9f, 0.9f, 1};
    }
}

} // namespace

// The ImGui context has to exist before either backend starts, and the GL context must be current
// here. Without an ini file no layout is kept between starts, so the first-use positions in draw
// apply each time. The shader version line has to match the GLSL dialect of the build.
Overlay::Overlay(SDL_Window* window, void* glContext) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;
    ImGui::StyleColorsDark();
    ImGui_ImplSDL2_InitForOpenGL(window, glContext);
    ImGui_ImplOpenGL3_Init(kBuildDialect == GlslDialect::Es300 ? "#version 300 es" : "#version 330 core");
}

// Reverse order of the constructor: the backends still need the ImGui context while they shut
// down.
Overlay::~Overlay() {
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

// ImGui sees each event while the overlay is shown, even those passed on to the game. The capture
// flags were worked out when ImGui's last frame began, so the answer reflects the windows as last
// drawn.
bool Overlay::event(const SDL_Event& event) {
    if (!visible) return false;
    ImGui_ImplSDL2_ProcessEvent(&event);
    const ImGuiIO& io = ImGui::GetIO();
    switch (event.type) {
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
        return io.WantCaptureMouse;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT:
        return io.WantCaptureKeyboard;
    default:
        return false;
    }
}

void Overlay::draw(app::Run& run, const std::vector<DebugLabel>& labels) {
    if (!visible) return;
    // Both backends must begin their frame before ImGui does, as they supply its display size,
    // timing and input.
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();

    ImDrawList* front = ImGui::GetForegroundDrawList();
    for (const DebugLabel& l : labels)
        front->AddText({l.at.x, l.at.y},
                       ImGui::ColorConvertFloat4ToU32({l.color.r, l.color.g, l.color.b, l.color.a}),
                       l.text.c_str());

    ImGui::SetNextWindowPos({10, 10}, ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize({320, 460}, ImGuiCond_FirstUseEver);
    // End is called whatever Begin returns; a false result only means the contents can be skipped,
    // as for a collapsed window.
    if (ImGui::Begin("Objects")) {
        for (host::GameObject* root : run.world().roots())
            tree(*root);
    }
    ImGui::End();

    ImGui::SetNextWindowPos({340, 10}, ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize({380, 460}, ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Inspector")) inspector();
    ImGui::End();

    ImGui::SetNextWindowPos({730, 10}, ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize({260, 260}, ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Figures")) figures(run);
    ImGui::End();

    ImGui::SetNextWindowPos({10, 480}, ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize({710, 220}, ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Log")) log(run);
    ImGui::End();

    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void Overlay::tree(host::GameObject& object) {
    // The labels below are the same for every object, so the address keeps their ids apart.
    ImGui::PushID(&object);
    bool active = object.activeSelf();
    // Applied before the greying tests below, so the push and the pop of the text colour see the
    // same state.
    if (ImGui::Checkbox("##active", &active)) object.setActive(active);
    ImGui::SameLine();
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
    if (object.transform().childCount() == 0) flags |= ImGuiTreeNodeFlags_Leaf;
    if (selected_ == &object) flags |= ImGuiTreeNodeFlags_Selected;
    if (!object.activeInHierarchy()) ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(0.55f, 0.55f, 0.55f, 1));
    // The id is fixed and the name is only displayed text, so renaming an object doesn't close its
    // node, and a percent sign in a name is printed as it is.
    const bool open = ImGui::TreeNodeEx("##node", flags, "%s", object.name().c_str());
    if (!object.activeInHierarchy()) ImGui::PopStyleColor();
    // A click on the arrow opens or closes the node without changing the selection.
    if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen()) selected_ = &object;
    if (open) {
        // Children may change while the tree is shown; walk a copy.
        const std::vector<host::Transform*> children = object.transform().children();
        for (host::Transform* child : children)
            tree(child->gameObject());
        // Needed exactly when the node reported open, which includes leaves.
        ImGui::TreePop();
    }
    ImGui::PopID();
}

void Overlay::inspector() {
    host::GameObject* o = selected_.get();
    if (!o) {
        ImGui::TextUnformatted("Select an object in the tree.");
        return;
    }
    ImGui::Text("%s", o->name().c_str());
    ImGui::Text("tag %s, layer %d%s", o->tag().c_str(), o->layer(),
                o->destroying() ? ", being destroyed" : "");
    if (ImGui::CollapsingHeader("Transform", ImGuiTreeNodeFlags_DefaultOpen)) transformEditor(o->transform());
    for (const auto& c : o->components()) {
        // Two components of one type would otherwise share the ids of their header, checkbox and
        // fields.
        ImGui::PushID(c.get());
        const host::TypeInfo& type = c->type();
        if (ImGui::CollapsingHeader(type.name.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) {
            bool enabled = c->enabled();
            if (ImGui::Checkbox("enabled", &enabled)) c->setEnabled(enabled);
            for (const host::FieldInfo& f : type.fields)
                fieldEditor(*c, f);
        }
        ImGui::PopID();
    }
}

void Overlay::figures(app::Run& run) {
    host::World& world = run.world();
    const host::Time& time = world.time();
    ImGui::Text("frame %d", time.frameCount());
    // A delta of 0.02 s reads as 20.00 ms and 50 fps; a zero delta shows 0 fps instead of dividing
    // by zero.
    ImGui::Text("frame time %.2f ms (%.0f fps)", time.unscaledDeltaTime() * 1000.0,
                time.unscaledDeltaTime() > 0 ? 1.0 / time.unscaledDeltaTime() : 0.0);
    // ImGui's own rate, averaged over its recent frames, as opposed to the single frame above.
    ImGui::Text("drawn at %.0f fps", static_cast<double>(ImGui::GetIO().Framerate));
    ImGui::Text("game time %.2f s, scale %.2f", time.time(), static_cast<double>(time.timeScale()));
    Figures f;
    for (const host::GameObject* root : world.roots())
        f.count(*root);
    ImGui::Separator();
    ImGui::Text("objects %d (%d active), components %d", f.objects, f.active, f.components);
    ImGui::Text("physics: %d bodies, %d colliders, %d triggers", f.bodies, f.colliders, f.triggers);
    ImGui::Text("fixed step %.3f s", static_cast<double>(time.fixedDeltaTime()));
    ImGui::Text("navigation: %s", world.navigation().hasMesh() ? "mesh built" : "no mesh");
    ImGui::Text("agents %d: %d on the mesh, %d with a path", f.agents, f.agentsOnMesh, f.agentsWithPath);
}

void Overlay::log(app::Run& run) {
    const std::size_t entries = run.logSize();
    // Entries are counted over the whole run; the recorder keeps the latest.
    // Hiding leaves the log itself whole: scripts and probes still read it.
    const std::size_t firstKept = run.logWritten() - entries;
    // Turns the run-wide mark into an index among the kept entries. With 1200 written and 1000
    // kept, the first kept is 200, so a mark of 900 gives 700 and leaves 300 rows. A mark of 150
    // has already dropped out of the log and gives 0; comparing first keeps the unsigned
    // subtraction from wrapping.
    const std::size_t from = std::min(entries, hiddenBefore_ > firstKept ? hiddenBefore_ - firstKept : 0);
    ImGui::Checkbox("follow", &followLog_);
    ImGui::SameLine();
    // The first row is already chosen for this draw, so the rows disappear on the next one.
    if (ImGui::Button("hide these")) hiddenBefore_ = run.logWritten();
    ImGui::SameLine();
    ImGui::Text("%zu entries (the last %zu kept)", run.logWritten(), entries);
    ImGui::BeginChild("entries");
    // Only the rows in view are formatted, so a long log costs little to show.
    ImGuiListClipper clipper;
    clipper.Begin(static_cast<int>(entries - from));
    while (clipper.Step())
        for (int i = clipper.DisplayStart; i < clipper.DisplayEnd; ++i) {
            // Row 0 of the list is the first entry not hidden.
            const std::size_t entry = from + static_cast<std::size_t>(i);
            ImGui::PushStyleColor(ImGuiCol_Text, levelColour(run.logLevel(entry)));
            ImGui::TextUnformatted(run.logLine(entry).c_str());
            ImGui::PopStyleColor();
        }
    // Follows only while the view is already at the bottom, so scrolling up to read holds its
    // place even with the box ticked.
    if (followLog_ && ImGui::GetScrollY() >= ImGui::GetScrollMaxY()) ImGui::SetScrollHereY(1);
    ImGui::EndChild();
}

} // namespace window
