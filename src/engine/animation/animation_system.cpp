#include "engine/animation/animation_system.h"

#include "engine/component_call.h"
#include "engine/host_access.h"
#include "engine/world_impl.h"
#include "host/animation.h"
#include "host/clip_animation.h"
#include "host/reflect.h"

namespace engine {

namespace {

template <class F> void eachHooked(host::GameObject& o, unsigned hook, F&& call) {
    const size_t count = o.components().size();
    for (size_t i = 0; i < count; ++i) {
        host::Component* c = o.components()[i].get();
        if ((c->type().hooks & hook) && HostAccess::started(*c) && c->isActiveAndEnabled()) call(*c);
    }
}

void applyRootMotion(host::Animator& a) {
    host::GameObject& o = a.gameObject();
    bool taken = false;
    eachHooked(o, host::HookAnimatorMove, [&](host::Component& c) {
        taken = true;
        callComponent(c, "onAnimatorMove", [&c] { c.onAnimatorMove(); });
    });
    if (taken || !a.applyRootMotion) return;
    host::Transform& t = o.transform();
    t.setPositionAndRotation(t.position() + a.deltaPosition(), t.rotation() * a.deltaRotation());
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
        a->advance(dt);
        applyRootMotion(*a);
        a->clearIK();
        if (!a->controller) continue;
        for (int l = 0; l < a->layerCount(); ++l) {
            if (!a->controller->layers()[static_cast<size_t>(l)].ik) continue;
            eachHooked(a->gameObject(), host::HookAnimatorIK, [&](host::Component& h) {
                callComponent(h, "onAnimatorIK", [&] { h.onAnimatorIK(l); });
            });
        }
    }
}

namespace {
[[maybe_unused]] const bool registered = registerSubsystem(
    10, [](host::World&) -> std::unique_ptr<Subsystem> { return std::make_unique<AnimationSystem>(); });
} // namespace

} // namespace engine
