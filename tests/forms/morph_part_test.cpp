/*
 * Checks a part that moves, turns and scales between two poses within a time window counted from
 * the moment its parent is activated. SetUp loads the part under an inactive parent, and
 * activate() starts the clock and runs the first frame. The tests then step to points before,
 * inside and after the window, replay it, and shrink it to no length.
 */
#include "forms/morph_part.h"
#include "host/transform.h"
#include "support/world_fixture.h"

namespace {

bool near(host::Vec3 a, host::Vec3 b) { return host::distance(a, b) < 1e-3f; }

// 50 frames a second: 0.02 s each.
class MorphTest : public testing_support::WorldTest {
protected:
    MorphTest() : WorldTest({.targetFrameRate = 50}) {}

    void SetUp() override {
        WorldTest::SetUp();
        // The parent stands at x = 5, so that local and world positions of the part differ.
        load(
            R"({"name": "m", "objects": [{"name": "Switch", "active": false, "position": [5, 0, 0], "children": [
            {"name": "Part", "components": [{"type": "MorphPart", "startTime": 1, "endTime": 3,
             "fromPosition": [0, 1, 0], "toPosition": [0, 3, 2], "fromRotation": [0, 0, 0],
             "toRotation": [0, 90, 0], "fromScale": [1, 1, 1], "toScale": [3, 0, 1]}]}]}]})");
    }
    host::Transform& part() { return object("Switch/Part").transform(); }
    void activate() {
        object("Switch").setActive(true);
        // This frame counts toward the times in the tests: 1 + 45 frames are 0.92 s.
        step();
    }
};

} // namespace

TEST_F(MorphTest, HoldsTheFirstPoseUntilItsStartThenEasesToTheLastByItsEnd) {
    activate();
    EXPECT_TRUE(near(part().localPosition(), {0, 1, 0}));
    step(45); // 0.92 s: not started
    EXPECT_TRUE(near(part().localScale(), {1, 1, 1}));
    step(55); // 2.02 s: half way, where the easing is at one half too
    // The window from 1 to 3 s has its middle at 2 s, where y is (1 + 3) / 2 = 2, z is 1, the x
    // scale is 2 and the turn is 45 degrees. The tolerances allow for the 0.02 s past the middle.
    EXPECT_NEAR(part().localPosition().y, 2, 0.05f);
    EXPECT_NEAR(part().localPosition().z, 1, 0.05f);
    EXPECT_NEAR(part().localScale().x, 2, 0.05f);
    EXPECT_NEAR(part().localEulerAngles().y, 45, 2);
    EXPECT_TRUE(near(part().position(), part().localPosition() + host::Vec3{5, 0, 0})) << "local to its form";
    step(55); // 3.12 s: done, and stays
    EXPECT_TRUE(near(part().localPosition(), {0, 3, 2}));
    EXPECT_TRUE(near(part().localScale(), {3, 0, 1}));
    EXPECT_NEAR(part().localEulerAngles().y, 90, 0.1f);
}

TEST_F(MorphTest, EachActivationReplaysTheMorphFromTheStart) {
    activate();
    // About 4 s, so the part rests in its last pose before it is switched off and a replay must
    // visibly reset it.
    step(200);
    object("Switch").setActive(false);
    step(10);
    activate();
    EXPECT_TRUE(near(part().localPosition(), {0, 1, 0}));
    EXPECT_TRUE(near(part().localScale(), {1, 1, 1}));
}

TEST_F(MorphTest, AWindowOfNoLengthJumpsAtItsTime) {
    auto* m = object("Switch/Part").getComponent<MorphPart>();
    // Set before the activation. The window is 1 - 1 = 0 s long, so there is no span to divide by:
    // progress must go from 0 at 0.92 s straight to 1 at 1.12 s.
    m->startTime = m->endTime = 1;
    activate();
    step(45);
    EXPECT_EQ(m->progress(), 0);
    step(10);
    EXPECT_EQ(m->progress(), 1);
    EXPECT_TRUE(near(part().localPosition(), {0, 3, 2}));
}
