/*
 * Drives the clip animations first, then the animators one at a time. For each animator the order
 * matters: advance playback, copy its colour to an Image, deliver fired events, apply root motion,
 * clear the IK goals, run the IK hooks, write the skeleton. Hooks and event receivers may change
 * components in between, which is why active state and controller are asked again along the way.
 */
#include "engine/animation/animation_system.h"

#include "engine/frame/component_call.h"
#include "engine/host_access.h"
#include "engine/world/world_impl.h"
#include "host/animation.h"
#include "host/clip_animation.h"
#include "host/log.h"
#include "host/reflect.h"
#include "host/ui.h"

namespace engine {

namespace {

// The count is taken before the calls and each pointer is fetched by index, because a hook may add
// a component and so move the vector's storage. Started and active are tested just before each
// call, so one hook can still switch off a later component.
template <class F> void eachHooked(host::GameObject& o, unsigned hook, F&& call) {
    const size_t count = o.components().size();
    for (size_t i = 0; i < count; ++i) {
        host::Component* c = o.components()[i].get();
        if ((c->type().hooks & hook) && HostAccess::started(*c) && c->isActiveAndEnabled()) call(*c);
    }
}

void applyRootMotion(host::Animator& a) {
    host::GameObject& o = a.gameObject();
    // One active receiver is enough to take the motion over, even with applyRootMotion off; the
    // default below then stays out, so the delta is not added on top.
    bool taken = false;
    eachHooked(o, host::HookAnimatorMove, [&](host::Component& c) {
        taken = true;
        callComponent(c, "onAnimatorMove", [&c] { c.onAnimatorMove(); });
    });
    if (taken || !a.applyRootMotion) return;
    host::Transform& t = o.transform();
    t.setPositionAndRotation(t.position() + a.deltaPosition(), t.rotation() * a.deltaRotation());
}

// Every active component of the object whose kind offers the event's operation
// receives it; an event nobody takes is a designer fault worth a log line.
void sendEvents(host::Animator& a) {
    host::GameObject& o = a.gameObject();
    for (const host::AnimatorEvent* e : a.firedEvents()) {
        bool taken = false;
        const size_t count = o.components().size();
        for (size_t i = 0; i < count; ++i) {
            host::Component* c = o.components()[i].get();
            const host::OperationInfo* op = c->type().operation(e->function);
            // A component that offers the operation but is inactive does not count as a receiver.
            if (!op || !c->isActiveAndEnabled()) continue;
            taken = true;
            callComponent(*c, e->function, [&] { op->call(c, e->argument); });
        }
        if (!taken)
            host::logError("animation event \"" + e->function + "\" on " + o.name() + " has no receiver");
    }
}

} // namespace

void AnimationSystem::animate(host::World& world, float dt) {
    auto& impl = HostAccess::impl(world);
    // Index loops: hooks may add components, which wait for the next frame.
    const auto& clips = impl.ofType(host::typeInfo<host::ClipAnimation>());
    for (size_t i = 0, n = clips.size(); i < n; ++i)
        if (clips[i]->isActiveAndEnabled()) static_cast<host::ClipAnimation*>(clips[i])->advance(dt);
    const auto& animators = impl.ofType(host::typeInfo<host::Animator>());
    for (size_t i = 0, n = animators.size(); i < n; ++i) {
        host::Component* c = animators[i];
        if (!c->isActiveAndEnabled()) continue;
        auto* a = static_cast<host::Animator*>(c);
        // An unseen animator is skipped outright under CullCompletely, so its time stands still.
        // Under other culling it still advances, fires events and moves, and just the skeleton
        // stays unwritten.
        const bool culled = a->cullingMode != host::AnimatorCullingMode::AlwaysAnimate && !a->isVisible();
        if (culled && a->cullingMode == host::AnimatorCullingMode::CullCompletely) continue;
        a->advance(dt);
        if (const auto color = a->color())
            if (auto* image = a->gameObject().getComponent<host::Image>()) image->color = *color;
        sendEvents(*a);
        applyRootMotion(*a);
        // Comes after root motion because clearIK() takes the object's position as the body
        // position, and before the hooks so that last frame's goals do not linger.
        a->clearIK();
        if (!a->controller) continue;
        // layerCount() re-syncs on each round: a hook that clears the controller makes it 0, which
        // ends the loop before layers() is read again.
        for (int l = 0; l < a->layerCount(); ++l) {
            if (!a->controller->layers()[static_cast<size_t>(l)].ik) continue;
            eachHooked(a->gameObject(), host::HookAnimatorIK, [&](host::Component& h) {
                callComponent(h, "onAnimatorIK", [&] { h.onAnimatorIK(l); });
            });
        }
        // A hook may have switched the animator off for the ragdoll.
        if (!culled && a->isActiveAndEnabled()) a->writeSkeleton();
    }
}

namespace {
// Initialised for its side effect, the registration; the value itself is not read.
[[maybe_unused]] const bool registered = registerSubsystem(
    10, [](host::World&) -> std::unique_ptr<Subsystem> { return std::make_unique<AnimationSystem>(); });
} // namespace

} // namespace engine
