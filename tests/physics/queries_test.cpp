/*
 * Checks what rays, swept shapes, overlaps and collider bounds report against a fixed row of three
 * boxes. The fixture builds the row and syncs it once, so tests can query at once without stepping
 * the engine. Expected distances follow from the faces of the boxes, which start at z 4.5, 9.5 and
 * 14.5 and reach to x 2 on each side. Tests that move or add colliders sync again before they ask.
 */
#include "physics_fixture.h"

namespace physics_test {
namespace {

using host::QueryTriggers;
using host::RaycastHit;
using host::Vec3;

// A row of boxes along +Z: a wall on layer 3 at z 5, a trigger at z 10 and a
// wall on layer 4 at z 15, each one unit thick.
class QueriesTest : public PhysicsTest {
protected:
    QueriesTest() {
        box("near", {0, 0, 5}, {4, 4, 1}, 3);
        box("zone", {0, 0, 10}, {4, 4, 1}, 0).isTrigger = true;
        box("far", {0, 0, 15}, {4, 4, 1}, 4);
        // No step runs before the queries, so the new boxes have to be brought into the simulation
        // here.
        physics().syncTransforms();
    }
    // Keeps the order of the results and does not sort, so comparing the names also checks the
    // order in which a query returns its hits.
    static std::vector<std::string> names(const std::vector<RaycastHit>& hits) {
        std::vector<std::string> out;
        for (const auto& h : hits)
            out.push_back(h.gameObject->name());
        return out;
    }
    static std::vector<std::string> names(const std::vector<host::Collider*>& cs) {
        std::vector<std::string> out;
        for (auto* c : cs)
            out.push_back(c->gameObject().name());
        return out;
    }
};

TEST_F(QueriesTest, RaycastReportsTheClosestHit) {
    RaycastHit hit;
    // The direction has length 2, yet the distance must come back as 4.5 in world units: the
    // wall's centre at z 5 less half its thickness. The ray runs at y 1, inside the wall's half
    // height of 2.
    ASSERT_TRUE(physics().raycast({0, 1, 0}, {0, 0, 2}, hit));
    EXPECT_EQ(hit.gameObject->name(), "near");
    EXPECT_EQ(hit.transform.get(), &hit.gameObject->transform());
    EXPECT_EQ(hit.collider->gameObject().name(), "near");
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3);
    EXPECT_NEAR(hit.point.z, 4.5f, 1e-3);
    EXPECT_NEAR(hit.point.y, 1, 1e-3);
    EXPECT_NEAR(hit.normal.z, -1, 1e-3);
    EXPECT_FALSE(physics().raycast({0, 1, 0}, {0, 0, 1}, 4.4f)) << "too short";
    EXPECT_FALSE(physics().raycast({0, 1, 0}, {0, 0, -1})) << "nothing behind";
    EXPECT_FALSE(physics().raycast({0, 1, 0}, {}, 100)) << "no direction";
}

TEST_F(QueriesTest, LayerMasksAndTriggerChoice) {
    struct Case {
        int mask;
        QueryTriggers triggers;
        const char* first; // nullptr: no hit
    };
    // Each mask or trigger choice peels away one more box. Without layer 3 the ray reaches the
    // trigger at z 10; ignoring triggers as well, it goes on to "far". Layer 0 holds only the
    // trigger, so that mask with Ignore finds nothing, as does an empty mask.
    const Case cases[] = {
        {host::kAllLayers, QueryTriggers::Collide, "near"}, {~(1 << 3), QueryTriggers::Collide, "zone"},
        {~(1 << 3), QueryTriggers::Ignore, "far"},          {1 << 4, QueryTriggers::Collide, "far"},
        {1 << 0, QueryTriggers::Ignore, nullptr},           {0, QueryTriggers::Collide, nullptr},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        const bool found = physics().raycast({0, 0, 0}, {0, 0, 1}, hit, host::kInfinity, c.mask, c.triggers);
        ASSERT_EQ(found, c.first != nullptr) << "mask " << c.mask;
        if (found) {
            EXPECT_EQ(hit.gameObject->name(), c.first) << "mask " << c.mask;
        }
    }
}

TEST_F(QueriesTest, RaycastAllIsSortedAndFiltered) {
    EXPECT_EQ(names(physics().raycastAll({0, 0, 0}, {0, 0, 1})),
              (std::vector<std::string>{"near", "zone", "far"}));
    const auto hits = physics().raycastAll({0, 0, 0}, {0, 0, 1}, 20, host::kAllLayers, QueryTriggers::Ignore);
    EXPECT_EQ(names(hits), (std::vector<std::string>{"near", "far"}));
    ASSERT_EQ(hits.size(), 2u);
    // The second hit is "far", whose front face lies at 15 - 0.5.
    EXPECT_NEAR(hits[1].distance, 14.5f, 1e-3);
    // A reach of 12 takes in the trigger's face at 9.5 but not the one at 14.5.
    EXPECT_EQ(names(physics().raycastAll({0, 0, 0}, {0, 0, 1}, 12)),
              (std::vector<std::string>{"near", "zone"}));
}

// Starting inside the near wall: it is not reported, what lies beyond is.
TEST_F(QueriesTest, QueriesStartingInsideSkipThatCollider) {
    RaycastHit hit;
    ASSERT_TRUE(physics().raycast({0, 0, 5}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject->name(), "zone");
    EXPECT_EQ(names(physics().raycastAll({0, 0, 5}, {0, 0, 1})), (std::vector<std::string>{"zone", "far"}));
    // Swept shapes follow the same rule as rays: what they overlap at the start is passed over.
    // Below, a sphere centred at z 4.3, outside the wall, reaches 4.6 and so overlaps its face at
    // 4.5 by 0.1, which is enough for the wall to be skipped.
    ASSERT_TRUE(physics().sphereCast({0, 0, 5}, 0.3f, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject->name(), "zone");
    ASSERT_TRUE(physics().sphereCast({0, 0, 4.3f}, 0.3f, {0, 0, 1}, hit))
        << "only grazing the wall at the start";
    EXPECT_EQ(hit.gameObject->name(), "zone");
    ASSERT_TRUE(physics().capsuleCast({0, -1, 5}, {0, 1, 5}, 0.3f, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject->name(), "zone");
}

TEST_F(QueriesTest, SphereAndCapsuleCastsStopAtTheirSurface) {
    RaycastHit hit;
    // A sphere passing beside the walls' edge (x 2) still touches them.
    ASSERT_TRUE(physics().sphereCast({2.4f, 0, 0}, 0.5f, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject->name(), "near");
    // The centre passes 0.4 beside the edge with radius 0.5, so it touches while still sqrt(0.25 -
    // 0.16) = 0.3 short of the face: a distance of 4.2. A thin ray on the same line misses.
    EXPECT_NEAR(hit.distance, 4.5f - std::sqrt(0.5f * 0.5f - 0.4f * 0.4f), 2e-2);
    EXPECT_FALSE(physics().raycast({2.4f, 0, 0}, {0, 0, 1}));
    // Head on, the sphere touches after 4.0, when its front reaches 4.5, so a limit of 3.9 falls
    // short.
    EXPECT_FALSE(physics().sphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, hit, 3.9f));

    // A capsule lying along X, one end over the walls, one beside them.
    ASSERT_TRUE(physics().capsuleCast({1.5f, 0, 0}, {3, 0, 0}, 0.3f, {0, 0, 1}, hit, 20, 1 << 4));
    EXPECT_EQ(hit.gameObject->name(), "far");
    // The end at x 1.5 meets the face when the centre line is one radius away, at 14.2. The mask
    // for layer 4 lets the sweep pass the two nearer boxes.
    EXPECT_NEAR(hit.distance, 14.5f - 0.3f, 2e-2);
    EXPECT_NEAR(hit.normal.z, -1, 1e-2);
    // From x 2.4 the radius reaches back only to 2.1, clear of the edge at 2.
    EXPECT_FALSE(physics().capsuleCast({2.4f, 0, 0}, {3, 0, 0}, 0.3f, {0, 0, 1}, hit));
}

TEST_F(QueriesTest, LinecastCoversTheSegmentOnly) {
    RaycastHit hit;
    EXPECT_FALSE(physics().linecast({0, 0, 0}, {0, 0, 4}));
    ASSERT_TRUE(physics().linecast({0, 0, 0}, {0, 0, 12}, hit, ~(1 << 3)));
    EXPECT_EQ(hit.gameObject->name(), "zone");
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3);
    // Three exclusions add up: the mask drops "near", Ignore drops the trigger, and "far" begins
    // at 14.5, past the segment's end at 12.
    EXPECT_FALSE(physics().linecast({0, 0, 0}, {0, 0, 12}, ~(1 << 3), QueryTriggers::Ignore));
}

TEST_F(QueriesTest, OverlapsAndChecks) {
    // The sphere spans z 4.5 to 10.5. The gap between the first two boxes runs from 5.5 to 9.5, so
    // from its middle a radius of 1.9 touches neither.
    EXPECT_EQ(names(physics().overlapSphere({0, 0, 7.5f}, 3)), (std::vector<std::string>{"near", "zone"}));
    EXPECT_EQ(names(physics().overlapSphere({0, 0, 7.5f}, 3, host::kAllLayers, QueryTriggers::Ignore)),
              std::vector<std::string>{"near"});
    EXPECT_TRUE(physics().overlapSphere({0, 0, 7.5f}, 1.9f).empty());
    // The second argument is half sizes: 3 each way from 12.5 spans 9.5 to 15.5. Read as full
    // sizes it would span 11 to 14 and find nothing.
    EXPECT_EQ(names(physics().overlapBox({0, 0, 12.5f}, {1, 1, 3})),
              (std::vector<std::string>{"zone", "far"}));
    // Turned a quarter about Y, the box's long side no longer reaches along Z.
    EXPECT_TRUE(physics().overlapBox({0, 0, 12.5f}, {1, 1, 2}, host::Quat::euler(0, 90, 0)).empty());
    EXPECT_EQ(names(physics().overlapCapsule({0, 0, 4}, {0, 0, 16}, 0.1f, 1 << 4)),
              std::vector<std::string>{"far"});
    // A small sphere wholly inside a solid box still counts as touching it.
    EXPECT_TRUE(physics().checkSphere({0, 0, 15}, 0.1f));
    EXPECT_FALSE(physics().checkSphere({0, 0, 15}, 0.1f, 1 << 3));
    // The box reaches back to x 1.9, just past the walls' edge at 2. The capsule below ends at z
    // 3.5, a whole unit before the first wall.
    EXPECT_TRUE(physics().checkBox({3, 0, 5}, {1.1f, 0.1f, 0.1f}));
    EXPECT_FALSE(physics().checkCapsule({0, 0, 1}, {0, 0, 3}, 0.5f));
}

TEST_F(QueriesTest, QueriesFollowCollidersMovedByCode) {
    host::GameObject& near = *world().find("near");
    near.transform().setPosition({0, 0, 2});
    near.getComponent<host::BoxCollider>()->size = {4, 4, 2};
    // Both the move and the new size must be synced before the ray: the front face is then at 2 -
    // 1 = 1.
    physics().syncTransforms();
    RaycastHit hit;
    ASSERT_TRUE(physics().raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 1, 1e-3);
    // Switching the object off needs no sync; the very next query has to pass through it.
    near.setActive(false);
    ASSERT_TRUE(physics().raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject->name(), "zone");
}

TEST_F(QueriesTest, BoundsCoverScaleCentreAndRotation) {
    host::BoxCollider& b = box("b", {1, 2, 3}, {2, 1, 1});
    b.center = {0, 1, 0};
    // Scale applies to the size and to the centre offset. The size becomes {2, 2, 1} and the
    // offset 2, which puts the centre at y 2 + 2 = 4. The quarter turn then swaps x and z, giving
    // half sizes {0.5, 1, 1}.
    b.transform().setLocalScale({1, 2, 1});
    b.transform().setRotation(host::Quat::euler(0, 90, 0));
    physics().syncTransforms();
    const host::Bounds bounds = b.bounds();
    EXPECT_NEAR(bounds.center.y, 4, 1e-3);
    EXPECT_NEAR(bounds.center.x, 1, 1e-3);
    EXPECT_NEAR(bounds.extents.x, 0.5f, 1e-3);
    EXPECT_NEAR(bounds.extents.y, 1, 1e-3);
    EXPECT_NEAR(bounds.extents.z, 1, 1e-3);
    EXPECT_TRUE(bounds.contains({1, 4.9f, 3.9f}));
    EXPECT_FALSE(bounds.contains({1, 5.1f, 3}));
}

TEST_F(QueriesTest, CapsuleLiesAlongItsDirection) {
    struct Case {
        int direction;
        Vec3 extents;
    };
    const Case cases[] = {{0, {1, 0.5f, 0.5f}}, {1, {0.5f, 1, 0.5f}}, {2, {0.5f, 0.5f, 1}}};
    for (const Case& c : cases) {
        // The pills stand at y 30, well away from the row of boxes. Radius and height keep their
        // defaults, so the case table also pins those: 1 along the axis and 0.5 across it.
        host::GameObject& o = object("pill" + std::to_string(c.direction), {0, 30, 0});
        auto* cap = o.addComponent<host::CapsuleCollider>();
        cap->direction = c.direction;
        physics().syncTransforms();
        const host::Bounds b = cap->bounds();
        EXPECT_NEAR(b.extents.x, c.extents.x, 1e-3) << c.direction;
        EXPECT_NEAR(b.extents.y, c.extents.y, 1e-3) << c.direction;
        EXPECT_NEAR(b.extents.z, c.extents.z, 1e-3) << c.direction;
        // Only the component picked by the direction is set to 1; the other two rely on Vec3
        // starting at zero.
        Vec3 axis;
        (c.direction == 0 ? axis.x : c.direction == 1 ? axis.y : axis.z) = 1;
        const Vec3 centre{0, 30, 0};
        host::RaycastHit hit;
        ASSERT_TRUE(physics().raycast(centre + axis * 3, -axis, hit)) << c.direction;
        EXPECT_NEAR(hit.distance, 2, 1e-3) << "the tip is 1 from the centre";
        EXPECT_FALSE(physics().raycast(centre + axis * 0.8f, -axis, 0.5f)) << "starts inside the tip";
        // The next pill takes the same place, so this one must be out of the way of its rays.
        o.setActive(false);
    }
}

} // namespace
} // namespace physics_test
