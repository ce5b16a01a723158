/*
 * Tests how traffic cars are put back on the road and kept driving. The first two tests call
 * Relocate on a car and follow it through its half-second under a parent, along with the wreck it
 * leaves. The last one lets a navigation agent run into waypoint triggers and watches its
 * destination change.
 */
#include "forms/traffic_car.h"
#include "host/navigation.h"
#include "support/world_fixture.h"

#include <set>

using testing_support::WorldTest;

namespace {
// The points differ in x and lie far from the car's start at x = 5, so x alone tells where the car
// landed. The car's yaw of 90 shows whether a change of parent disturbs its world rotation.
const char* kTraffic = R"({"name": "t", "objects": [
    {"name": "Points", "children": [
        {"name": "P0", "position": [100, 0, 0]}, {"name": "P1", "position": [200, 0, 0]}, {"name": "P2", "position": [300, 0, 0]}]},
    {"name": "Wreck", "active": false},
    {"name": "Car", "tag": "TrafficCar", "position": [5, 0, 5], "rotation": [0, 90, 0],
     "components": [{"type": "TrafficCar", "RelevantSet": "Points", "DeadBody": "Wreck"}]}
]})";
}

TEST_F(WorldTest, RelocationLandsOnAnyPointButTheLastAndFreesTheCarAfterHalfASecond) {
    std::set<float> landed;
    // The landing point varies, so many runs are needed to see both. If the two are equally
    // likely, thirty runs miss one of them about twice in a billion.
    for (int i = 0; i < 30; ++i) {
        load(kTraffic);
        host::GameObject& car = object("Car");
        car.getComponent<TrafficCar>()->Relocate();
        landed.insert(car.transform().position().x);
        EXPECT_NE(car.transform().parent(), nullptr);
        EXPECT_NEAR(host::angle(car.transform().rotation(), host::Quat::euler(0, 90, 0)), 0, 0.01f)
            << "keeps its world rotation";
        // 31 frames at 60 a second are 0.517 s, just past the half second.
        step(31);
        EXPECT_EQ(car.transform().parent(), nullptr);
    }
    // Comparing the whole set checks both sides: 100 and 200 have to turn up, and 300 must not.
    EXPECT_EQ(landed, (std::set<float>{100, 200}));
}

TEST_F(WorldTest, TwoQuickShotsLeaveTwoWrecksAndEachFreesOnItsOwn) {
    load(kTraffic);
    TrafficCar& car = *object("Car").getComponent<TrafficCar>();
    car.Relocate();
    step(10);
    car.Relocate();
    // The scene's "Wreck" starts inactive, so just the active ones count.
    int wrecks = 0;
    for (host::GameObject* r : world().roots())
        wrecks += r->name() == "Wreck" && r->activeSelf() ? 1 : 0;
    EXPECT_EQ(wrecks, 2);
    // 10 + 21 = 31 frames after the first shot its release is due, while the second shot is only
    // 21 frames old, or 0.35 s. Its own "NormalAgain" therefore has to be still pending.
    step(21); // the first shot's release
    EXPECT_EQ(car.transform().parent(), nullptr);
    EXPECT_EQ(car.gameObject().getComponent<TrafficCar>()->isInvoking("NormalAgain"), true);
}

TEST_F(WorldTest, AWaypointSendsTrafficCarsOnAndTheLastOneBackToTheFirst) {
    // The car starts inside the trigger of W2, the last waypoint, and the stranger inside that of
    // W1. They carry the same components, so the tag is what sets them apart.
    const char* scene = R"({"name": "t", "objects": [
        {"name": "Ground", "components": [{"type": "BoxCollider", "center": [0, -0.5, 0], "size": [100, 1, 100]},
                                          {"type": "NavMeshSurface", "center": [0, -0.5, 0], "size": [100, 1, 100]}]},
        {"name": "Loop", "children": [
            {"name": "W0", "position": [-20, 0, 0], "components": [{"type": "BoxCollider", "size": [4, 4, 4], "isTrigger": true},
                                                                 {"type": "TrafficWaypoint", "MyParent": "Loop"}]},
            {"name": "W1", "position": [0, 0, 20], "components": [{"type": "BoxCollider", "size": [4, 4, 4], "isTrigger": true},
                                                                {"type": "TrafficWaypoint", "MyParent": "Loop"}]},
            {"name": "W2", "position": [20, 0, 0], "components": [{"type": "BoxCollider", "size": [4, 4, 4], "isTrigger": true},
                                                                {"type": "TrafficWaypoint", "MyParent": "Loop", "Last": true}]}]},
        {"name": "Car", "tag": "TrafficCar", "position": [20, 0, 0], "components": [
            {"type": "BoxCollider", "size": [1, 1, 2]}, {"type": "Rigidbody", "isKinematic": true},
            {"type": "NavMeshAgent"}]},
        {"name": "Stranger", "position": [0, 0, 20], "components": [
            {"type": "BoxCollider", "size": [1, 1, 2]}, {"type": "Rigidbody", "isKinematic": true},
            {"type": "NavMeshAgent"}]}
    ]})";
    load(scene);
    step(3);
    auto* car = object("Car").getComponent<host::NavMeshAgent>();
    EXPECT_NEAR(host::distance(car->destination(), {-20, 0, 0}), 0, 0.5f)
        << "the last waypoint leads to the first";
    auto* stranger = object("Stranger").getComponent<host::NavMeshAgent>();
    EXPECT_FALSE(stranger->hasPath()) << "untagged objects are not sent on";
    // Waits up to 20 s for the 40 units from W2 to W0. The straight way along z = 0 stays clear of
    // W1, whose trigger begins at z = 18, so a new destination has to come from W0.
    for (int i = 0; i < 1200 && host::distance(car->destination(), {0, 0, 20}) > 0.5f; ++i)
        step();
    // Checked again because the loop also ends when its time runs out.
    EXPECT_NEAR(host::distance(car->destination(), {0, 0, 20}), 0, 0.5f) << "W0 sends it on to W1";
}
