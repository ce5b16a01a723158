// One frame of 100 heroes on the real engine, half swimming in a pool and
// half flying above it: one physics step a frame, then the animation pass and
// the dive tilt, so the figure is the cost of one step of all of them (goal:
// under 1 ms on one core). The Ragdoll case gives each skeleton its 11 riding
// bone bodies, whose trigger overlaps with the hero's own capsule and the pool
// the physics has to work out every step.
#include "engine/engine.h"
#include "hero/hero_ctrl.h"
#include "host/world.h"

#include <benchmark/benchmark.h>

#include <map>
#include <string>

namespace {

// Builds a world with a ground slab, a water volume and a grid of heroes, then times single engine
// frames of it. Pool owns the engine and the one animator controller every hero points to; its
// constructor makes the scene, runs the first frames and leaves two steering axes held, so that
// only frame() falls in the timed loop. The bones come from addSkeleton, which walks a fixed
// table. After the loop, count() reads back how many heroes are in a mode, and the benchmark
// reports that beside the time.
constexpr int kHeroes = 100;
// Frames between turns of the steering, so the heroes stay over the pool.
constexpr int kLeg = 120;

using host::Vec3;

// Three layers share one looping state, so the animators have something to play without any asset
// being loaded.
host::AnimatorControllerDefinition heroController() {
    host::AnimatorControllerDefinition d;
    for (const char* f : {"AxisX", "AxisY", "MouseX", "WaterLevel"})
        d.parameters.push_back({f, host::AnimatorParameterType::Float, 0});
    d.parameters.push_back({"RandomM", host::AnimatorParameterType::Int, 0});
    for (const char* b : {"Grounded", "Jump", "CanLand", "StandUp"})
        d.parameters.push_back({b, host::AnimatorParameterType::Bool, 0});
    host::AnimatorLayer base{"Base", 1, false, {}, {}, {}};
    host::AnimatorState idle;
    idle.name = "MoveTree.Idle";
    idle.tag = "MoveTree";
    idle.loop = true;
    base.states.push_back(idle);
    host::AnimatorLayer feet{"Feet", 1, true, {idle}, {}, {}};
    host::AnimatorLayer aim{"Aim", 1, true, {idle}, {}, {}};
    d.layers = {base, feet, aim};
    return d;
}

struct Bone {
    const char* name;
    const char* parent;
    Vec3 offset;
};
// A parent must stand above its children, because addSkeleton looks it up among the bones already
// made. Offsets are relative to the parent: the head ends at 1 + 0.3 + 0.5 = 1.8 above the hero, a
// foot at 1 - 0.45 - 0.45 = 0.1.
constexpr Bone kSkeleton[] = {
    {"root", nullptr, {0, 0, 0}},
    {"pelvis", "root", {0, 1, 0}},
    {"spine", "pelvis", {0, 0.3f, 0}},
    {"head", "spine", {0, 0.5f, 0}},
    {"upperarm_l", "spine", {-0.2f, 0.4f, 0}},
    {"lowerarm_l", "upperarm_l", {-0.3f, 0, 0}},
    {"upperarm_r", "spine", {0.2f, 0.4f, 0}},
    {"lowerarm_r", "upperarm_r", {0.3f, 0, 0}},
    {"thigh_l", "pelvis", {-0.1f, 0, 0}},
    {"calf_l", "thigh_l", {0, -0.45f, 0}},
    {"foot_l", "calf_l", {0, -0.45f, 0}},
    {"thigh_r", "pelvis", {0.1f, 0, 0}},
    {"calf_r", "thigh_r", {0, -0.45f, 0}},
    {"foot_r", "calf_r", {0, -0.45f, 0}},
};

void addSkeleton(host::World& world, host::GameObject& hero, bool ragdoll) {
    std::map<std::string, host::Transform*> made;
    for (const Bone& b : kSkeleton) {
        host::GameObject& bone = world.createObject(b.name, b.parent ? made[b.parent] : &hero.transform());
        bone.transform().setLocalPosition(b.offset);
        made[b.name] = &bone.transform();
        const std::string name = b.name;
        // Of the 14 bones, the root and the two feet stay bare, which leaves the 11 bodies.
        if (!ragdoll || name == "root" || name.starts_with("foot")) continue;
        bone.setLayer(8);
        bone.addComponent<host::SphereCollider>()->radius = 0.1f;
        bone.addComponent<host::Rigidbody>();
    }
}

class Pool {
public:
    explicit Pool(bool ragdoll) : engine_(engine::EngineOptions{}) {
        host::World& w = world();
        w.time().setTargetFrameRate(50);
        host::GameObject& ground = w.createObject("Ground");
        // With a height of 1 the slab's top lies at y = 0; the water, 10 high around y = 5,
        // reaches from there to y = 10.
        ground.transform().setPosition({0, -0.5f, 0});
        ground.addComponent<host::BoxCollider>()->size = {400, 1, 400};
        host::GameObject& water = w.createObject("WaterTrigger");
        water.transform().setPosition({0, 5, 0});
        auto* volume = water.addComponent<host::BoxCollider>();
        volume->size = {400, 10, 400};
        volume->isTrigger = true;
        host::GameObject& cam = w.createObject("Camera");
        cam.setTag("MainCamera");
        cam.transform().setRotation(host::Quat::euler(20, 0, 0));
        for (int i = 0; i < kHeroes; ++i) {
            // Ten heroes a row, 4 apart, so even and odd columns alternate: swimmers start at y =
            // 4 inside the water, flyers at y = 30, 20 above its surface.
            const bool swims = i % 2 == 0;
            host::GameObject& hero = w.createObject("Hero " + std::to_string(i));
            hero.transform().setPosition(
                {static_cast<float>(i % 10) * 4, swims ? 4.0f : 30.0f, static_cast<float>(i / 10) * 4});
            hero.addComponent<host::Animator>()->controller = &controller_;
            hero.addComponent<host::CapsuleCollider>();
            hero.addComponent<host::Rigidbody>();
            auto* ctrl = hero.addComponent<HeroCtrl>();
            ctrl->animCtrl = {&controller_, nullptr, &controller_, &controller_};
            addSkeleton(w, hero, ragdoll);
        }
        // One frame runs before the key goes down and one while it is held, so the press is seen
        // as a change by heroes that have already had a frame.
        engine_.step();
        w.input().keyDown(host::Key::Z); // the flyers take off
        engine_.step();
        w.input().keyUp(host::Key::Z);
        // Both axes stay set for the rest of the run; frame() only ever changes "Vertical".
        w.input().setAxis("Horizontal", 0.3f);
        w.input().setAxis("Mouse X", 0.2f);
        engine_.step(10);
    }

    host::World& world() { return engine_.world(); }

    void frame() {
        // The counter rises first, so the 120th call sets the axis to -1, the 240th to +1, and so
        // on.
        if (++frames_ % kLeg == 0) {
            forward_ = -forward_;
            world().input().setAxis("Vertical", forward_);
        }
        engine_.step();
    }

    int count(BaseState mode) {
        int n = 0;
        // Finds heroes by the names the constructor gave them; the result is used unchecked, so
        // both places must build the same name.
        for (int i = 0; i < kHeroes; ++i)
            if (world().find("Hero " + std::to_string(i))->getComponent<HeroCtrl>()->baseState == mode) ++n;
        return n;
    }

private:
    // Declared before the engine so that it is destroyed after it: the animators and hero
    // controllers in the world hold pointers to it.
    host::AnimatorController controller_{"hero", heroController()};
    engine::Engine engine_;
    int frames_ = 0;
    float forward_ = 1;
};

void HeroesSwimmingAndFlying(benchmark::State& state, bool ragdoll) {
    Pool pool(ragdoll);
    for (auto _ : state)
        pool.frame();
    // Counted once, after the last timed frame; an even split reads 50 and 50.
    state.counters["swimming"] = pool.count(BaseState::Swim);
    state.counters["flying"] = pool.count(BaseState::Fly);
}

} // namespace

BENCHMARK_CAPTURE(HeroesSwimmingAndFlying, Skeleton, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(HeroesSwimmingAndFlying, Ragdoll, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
