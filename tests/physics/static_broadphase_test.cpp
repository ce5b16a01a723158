// The batching broadphase against Bullet's own: the same objects added, moved,
// queried and removed in the same order give the same pairs between what moves
// and what stands, and no pair of two static objects is ever looked at.
#include "engine/physics/static_broadphase.h"

#include <btBulletCollisionCommon.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <utility>
#include <vector>

namespace {

bool isStatic(const btBroadphaseProxy* p) {
    return !static_cast<const btCollisionObject*>(p->m_clientObject)->isKinematicObject();
}

// Refuses static pairs as the host's filter does, counting them.
struct Filter : btOverlapFilterCallback {
    mutable int staticPairs = 0;
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        if (isStatic(a) && isStatic(b)) {
            ++staticPairs;
            return false;
        }
        return true;
    }
};

using Pairs = std::vector<std::pair<int, int>>; // proxy ids, in the cache's order

// A collision world over the given broadphase, with the host's settings:
// static objects asleep, bounds updated only for what is awake.
struct Scene {
    explicit Scene(btBroadphaseInterface& b) : broadphase(b), world(&dispatcher, &b, &config) {
        b.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
        world.setForceUpdateAllAabbs(false);
    }
    ~Scene() {
        for (btCollisionObject& o : objects)
            if (o.getBroadphaseHandle()) world.removeCollisionObject(&o);
    }

    btCollisionObject& add(btVector3 at, bool still) {
        btCollisionObject& o = objects.emplace_back();
        o.setCollisionShape(&box);
        o.setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
        // Moving ones as a kinematic body without mass, which Bullet marks static too.
        o.setCollisionFlags(still ? btCollisionObject::CF_STATIC_OBJECT
                                  : btCollisionObject::CF_KINEMATIC_OBJECT |
                                        btCollisionObject::CF_STATIC_OBJECT);
        if (still) o.setActivationState(ISLAND_SLEEPING);
        world.addCollisionObject(&o);
        return o;
    }
    void move(int index, btVector3 to) {
        objects[index].getWorldTransform().setOrigin(to);
        world.updateSingleAabb(&objects[index]);
    }
    void remove(int index) { world.removeCollisionObject(&objects[index]); }
    void step() { world.performDiscreteCollisionDetection(); }
    int rayHits(btVector3 from, btVector3 to) {
        btCollisionWorld::AllHitsRayResultCallback hits(from, to);
        world.rayTest(from, to, hits);
        return hits.m_collisionObjects.size();
    }
    // The pairs of boxes that overlap now: Bullet drops pairs that have come
    // apart a few at a time over later steps, in the order of its pair list.
    Pairs pairs() {
        if (auto* batching = dynamic_cast<engine::StaticBatchBroadphase*>(&broadphase)) batching->flush();
        Pairs out;
        const btBroadphasePairArray& all = broadphase.getOverlappingPairCache()->getOverlappingPairArray();
        for (int i = 0; i < all.size(); ++i) {
            const btBroadphaseProxy& a = *all[i].m_pProxy0;
            const btBroadphaseProxy& b = *all[i].m_pProxy1;
            if ((!isStatic(&a) || !isStatic(&b)) &&
                TestAabbAgainstAabb2(a.m_aabbMin, a.m_aabbMax, b.m_aabbMin, b.m_aabbMax))
                out.emplace_back(a.m_uniqueId, b.m_uniqueId);
        }
        return out;
    }

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btBroadphaseInterface& broadphase;
    Filter filter;
    btBoxShape box{{0.5f, 0.5f, 0.5f}};
    std::deque<btCollisionObject> objects;
    btCollisionWorld world;
};

// One scene built in both broadphases, step by step.
struct Both {
    btDbvtBroadphase plainBroadphase;
    engine::StaticBatchBroadphase batchBroadphase;
    Scene plain{plainBroadphase};
    Scene batch{batchBroadphase};

    void add(btVector3 at, bool still) {
        plain.add(at, still);
        batch.add(at, still);
    }
    template <class F> void both(F f) {
        f(plain);
        f(batch);
    }
    static Pairs sorted(Pairs p) {
        std::sort(p.begin(), p.end());
        return p;
    }
};

// A row of boxes, every other one touching its neighbour.
void row(Both& s, float z, int count, bool still) {
    for (int i = 0; i < count; ++i)
        s.add({1.5f * static_cast<float>(i / 2) * 2 + 0.9f * static_cast<float>(i % 2), 0, z}, still);
}

TEST(StaticBatchBroadphase, FindsTheSamePairsWithWhatMoves) {
    struct Case {
        const char* name;
        bool movingFirst; // moving boxes before the static ones that touch them
        bool queryBetween;
    };
    for (const Case& c : {Case{"moving first", true, false}, Case{"static first", false, false},
                          Case{"queried between", false, true}}) {
        SCOPED_TRACE(c.name);
        Both s;
        if (c.movingFirst) row(s, 0.5f, 20, false);
        row(s, 0, 200, true);
        if (c.queryBetween) {
            EXPECT_EQ(s.plain.rayHits({3, 5, 0}, {3, -5, 0}), s.batch.rayHits({3, 5, 0}, {3, -5, 0}));
            EXPECT_EQ(s.batchBroadphase.waiting(), 0u);
        }
        row(s, 0.5f, 20, false);
        row(s, 20, 300, true); // touches nothing that moves
        row(s, 1, 200, true);
        // One still waiting, or one already in a tree when the query came first; and one waiting.
        s.both([](Scene& w) {
            w.remove(3);
            w.remove(215);
        });
        EXPECT_EQ(Both::sorted(s.plain.pairs()), Both::sorted(s.batch.pairs()));
        for (int step = 0; step < 6; ++step) {
            s.both([&](Scene& w) {
                w.move(c.movingFirst ? 5 : 205, {0.3f * static_cast<float>(step), 0.2f, 0.5f});
                if (step == 2) w.remove(210);
                w.step();
            });
            EXPECT_EQ(Both::sorted(s.plain.pairs()), Both::sorted(s.batch.pairs())) << "step " << step;
        }
        EXPECT_GT(s.plain.filter.staticPairs, 0);
        EXPECT_EQ(s.batch.filter.staticPairs, 0);
    }
}

TEST(StaticBatchBroadphase, PairsComeInTheOrderTheObjectsWereMade) {
    // Each new box meets one box at most, so Bullet's order is the order of
    // making: static boxes made out of place order over moving ones, then
    // moving boxes over static ones.
    constexpr int kBoxes = 300;
    Both s;
    auto x = [](int i) { return 3.0f * static_cast<float>((i * 7) % kBoxes); };
    for (int i = 0; i < kBoxes; ++i)
        s.add({x(i), 0, 0}, false);
    for (int i = kBoxes - 1; i >= 0; --i)
        s.add({x(i), 0.9f, 0}, true);
    for (int i = 0; i < kBoxes; ++i)
        s.add({x(i), 0, 10}, true);
    for (int i = 0; i < kBoxes; ++i)
        s.add({x(i), 0.9f, 10}, false);
    const Pairs pairs = s.batch.pairs();
    EXPECT_EQ(pairs.size(), 2u * kBoxes);
    EXPECT_EQ(s.plain.pairs(), pairs);
    for (int step = 0; step < 3; ++step) {
        s.both([](Scene& w) { w.step(); });
        EXPECT_EQ(s.plain.pairs(), s.batch.pairs()) << "step " << step;
    }
}

TEST(StaticBatchBroadphase, BoxesAddedRowByRowKeepTheTreesShallow) {
    constexpr int kBoxes = 20'000;
    engine::StaticBatchBroadphase broadphase;
    Scene scene(broadphase);
    for (int i = 0; i < kBoxes; ++i)
        scene.add({2.0f * static_cast<float>(i % 100), 0, 2.0f * static_cast<float>(i / 100)}, true);
    scene.add({10, 0, 10}, false);
    EXPECT_EQ(broadphase.waiting(), static_cast<std::size_t>(kBoxes + 1));
    const int bound = 2 * static_cast<int>(std::ceil(std::log2(kBoxes)));
    for (int step = 0; step < 4; ++step) {
        EXPECT_EQ(scene.rayHits({198, 5, 398}, {198, -5, 398}), 1);
        EXPECT_EQ(scene.rayHits({199, 5, 398}, {199, -5, 398}), 0);
        EXPECT_EQ(broadphase.waiting(), 0u);
        EXPECT_EQ(broadphase.m_sets[1].m_leaves, kBoxes);
        EXPECT_EQ(broadphase.m_sets[0].m_leaves, 1);
        EXPECT_LE(btDbvt::maxdepth(broadphase.m_sets[1].m_root), bound);
        scene.step();
    }
}

} // namespace
