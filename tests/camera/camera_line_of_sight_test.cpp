// The third-person camera pulled in by what blocks its view, and not by
// objects tagged "Usable" or "NoHitMark".
#include "rig_fixture.h"

#include <gtest/gtest.h>

#include <string>

using host::Key;

namespace {

// A wall across the view behind the player, its near face 3 units back.
std::string wall(const std::string& name, const std::string& tag, float nearFace) {
    return R"(, {"name": ")" + name + R"(", "active": false, "tag": ")" + tag +
           R"(", "position": [0, 1.5, )" + std::to_string(-nearFace - 0.5f) +
           R"(], "components": [{"type": "BoxCollider", "size": [6, 4, 1]}]})";
}

class LineOfSightTest : public RigTest {
protected:
    void enterThirdPerson(const std::string& extra) {
        build(extra);
        seconds(1);
        press(Key::T);
        seconds(3);
    }
    // How far behind the player the camera is.
    float behind() { return player().transform().position().z - camera().position().z; }
};

TEST_F(LineOfSightTest, AWallBringsTheCameraInAtOnceThenHalfAUnitNearerAndItEasesBackOut) {
    enterThirdPerson(wall("Wall", "Untagged", 3));
    EXPECT_NEAR(behind(), 6.5f, 0.05f);

    object("Wall").setActive(true);
    step();
    // The sphere (radius 0.3) meets the face 2.7 along the view.
    EXPECT_NEAR(behind(), 2.7f, 0.05f);
    EXPECT_LT(cam().targetDistance, 0);
    seconds(2);
    EXPECT_NEAR(behind(), 2.2f, 0.05f);

    object("Wall").setActive(false);
    step();
    EXPECT_LT(behind(), 2.5f); // out smoothly, not at once
    seconds(3);
    EXPECT_NEAR(behind(), 6.5f, 0.05f);
    EXPECT_FLOAT_EQ(cam().targetDistance, 0);
}

TEST_F(LineOfSightTest, ALayerOutsideTheClipMaskNeverPullsIn) {
    enterThirdPerson(wall("Wall", "Untagged", 3));
    object("Wall").setLayer(5);
    object("Wall").setActive(true);
    seconds(1);
    EXPECT_NEAR(behind(), 6.5f, 0.05f);
}

class IgnoredTagTest : public LineOfSightTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(IgnoredTagTest, ATaggedObjectFirstInTheViewKeepsTheCameraOutEvenWithAWallBehindIt) {
    enterThirdPerson(wall("Tagged", GetParam(), 2) + wall("Wall", "Untagged", 4));
    object("Tagged").setActive(true);
    seconds(1);
    EXPECT_NEAR(behind(), 6.5f, 0.05f);
    object("Wall").setActive(true);
    seconds(1);
    EXPECT_NEAR(behind(), 6.5f, 0.05f);
    EXPECT_FLOAT_EQ(cam().AdjustLineOfSight(cam().targetPos2, cam().direction), 0);
    // The same wall alone pulls it in.
    object("Tagged").setActive(false);
    seconds(1);
    EXPECT_NEAR(behind(), 3.2f, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Tags, IgnoredTagTest, ::testing::Values("Usable", "NoHitMark"));

} // namespace
