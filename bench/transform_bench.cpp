// World pose reads and writes on transform hierarchies: reads at the leaf of
// chains 4 to 32 deep, a write at the root of a chain followed by a read at
// its leaf, and a write at a parent followed by a read of each of its children.
#include "engine/engine.h"
#include "host/game_object.h"
#include "host/world.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using host::Quat;
using host::Transform;
using host::Vec3;

// Each link is offset, turned and scaled a little, so no level is an identity.
void place(Transform& t, int i) {
    t.setLocalPosition({1.0f + 0.1f * static_cast<float>(i), 0.5f, -0.25f});
    t.setLocalRotation(Quat::euler(5.0f, 10.0f + static_cast<float>(i), 2.0f));
    t.setLocalScale({1.01f, 0.99f, 1.0f});
}

struct Chain {
    engine::Engine engine{engine::EngineOptions{}};
    Transform* root = nullptr;
    Transform* leaf = nullptr;
    explicit Chain(int depth) {
        Transform* parent = nullptr;
        for (int i = 0; i < depth; ++i) {
            Transform& t = engine.world().createObject("link", parent).transform();
            place(t, i);
            if (!root) root = &t;
            parent = &t;
        }
        leaf = parent;
    }
};

void LeafPositionRead(benchmark::State& state) {
    Chain c(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(c.leaf->position());
}

void LeafRotationRead(benchmark::State& state) {
    Chain c(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(c.leaf->rotation());
}

void RootWriteLeafRead(benchmark::State& state) {
    Chain c(static_cast<int>(state.range(0)));
    float x = 0;
    for (auto _ : state) {
        x += 0.001f;
        c.root->setLocalPosition({x, 0, 0});
        benchmark::DoNotOptimize(c.leaf->position());
    }
}

// A write at the parent, then every child's world position read once.
void ParentWriteChildrenRead(benchmark::State& state) {
    engine::Engine e{engine::EngineOptions{}};
    Transform& parent = e.world().createObject("parent").transform();
    place(parent, 0);
    std::vector<Transform*> children;
    for (int i = 0; i < state.range(0); ++i) {
        children.push_back(&e.world().createObject("child", &parent).transform());
        place(*children.back(), i);
    }
    float x = 0;
    for (auto _ : state) {
        x += 0.001f;
        parent.setLocalPosition({x, 0, 0});
        for (Transform* child : children)
            benchmark::DoNotOptimize(child->position());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(LeafPositionRead)->Arg(4)->Arg(8)->Arg(16)->Arg(32);
BENCHMARK(LeafRotationRead)->Arg(4)->Arg(8)->Arg(16)->Arg(32);
BENCHMARK(RootWriteLeafRead)->Arg(4)->Arg(8)->Arg(16)->Arg(32);
BENCHMARK(ParentWriteChildrenRead)->Arg(16)->Arg(256)->Arg(4096);
BENCHMARK_MAIN();
