// Designer numbers outside a field's range, or too large for a float, fail the scene load at the
// number, naming the field; values at the edges of a range load.
#include "engine/content/content_error.h"
#include "host/physics.h"
#include "support/world_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A component list with one bad number. The expected column is worked out from the text rather
// than written down, so rows can be added without counting characters.
struct Extreme {
    const char* components; // on one object, on line 2 of the scene
    const char* at;         // the faulty number as written, once on that line
    const char* message;
};

std::string sceneWith(const std::string& components) {
    return "{\"name\": \"r\", \"objects\": [\n{\"name\": \"O\", \"components\": [" + components + "]}]}";
}

TEST(FieldRanges, ExtremeValuesFailTheLoadAtTheNumber) {
    // Each message shows which stage refused the number. 3.4e38 still fits a float, so it reaches
    // the range check and is quoted with the limits; 3.5e38 does not fit, so only the field is
    // named; 1e999 fails in the JSON reader, before a field is known. The note "(above 0)" marks a
    // lower bound that is itself refused.
    const Extreme cases[] = {
        {R"({"type": "Rigidbody", "mass": 1e38})", "1e38", "Rigidbody.mass 1e+38 is outside 1e-06..1e+06"},
        {R"({"type": "Rigidbody", "mass": 0})", "0", "Rigidbody.mass 0 is outside 1e-06..1e+06"},
        {R"({"type": "Rigidbody", "drag": -1})", "-1", "Rigidbody.drag -1 is outside 0..10000"},
        {R"({"type": "BoxCollider", "size": [1, 1e38, 2]})", "1e38",
         "BoxCollider.size 1e+38 is outside 0..100000"},
        {R"({"type": "BoxCollider", "center": [-2e5, 0, 0]})", "-2e5",
         "BoxCollider.center -200000 is outside -100000..100000"},
        {R"({"type": "SphereCollider", "radius": -0.5})", "-0.5",
         "SphereCollider.radius -0.5 is outside 0..100000"},
        {R"({"type": "CapsuleCollider", "height": 1e38})", "1e38",
         "CapsuleCollider.height 1e+38 is outside 0..100000"},
        {R"({"type": "CharacterJoint", "anchor": [0, 1e38, 0]})", "1e38",
         "CharacterJoint.anchor 1e+38 is outside -100000..100000"},
        {R"({"type": "CharacterJoint", "swing1Limit": 1e38})", "1e38",
         "CharacterJoint.swing1Limit 1e+38 is outside -360..360"},
        {R"({"type": "HingeJoint", "maxAngle": -1e38})", "-1e38",
         "HingeJoint.maxAngle -1e+38 is outside -360..360"},
        {R"({"type": "HeroCtrl", "smoothDistanceSpeed": 0})", "0",
         "HeroCtrl.smoothDistanceSpeed 0 is outside 0..1000 (above 0)"},
        {R"({"type": "HeroCtrl", "animSpeed": -1e38})", "-1e38",
         "HeroCtrl.animSpeed -1e+38 is outside 0..100"},
        {R"({"type": "HeroCtrl", "moveSpeed": 3.4e38})", "3.4e38",
         "HeroCtrl.moveSpeed 3.4e+38 is outside 0..100"},
        {R"({"type": "CarController", "engineForce": 1e38})", "1e38",
         "CarController.engineForce 1e+38 is outside 0..10000"},
        {R"({"type": "CarController", "brakeForce": -1e38})", "-1e38",
         "CarController.brakeForce -1e+38 is outside 0..10000"},
        // Past a float, and past a double (which the JSON reader would make infinite).
        {R"({"type": "HeroCtrl", "moveSpeed": 3.5e38})", "3.5e38", "HeroCtrl.moveSpeed is out of range"},
        {R"({"type": "Rigidbody", "mass": 1e999})", "1e999", "number out of range"},
    };
    // Shared by all rows, so a failed load must leave the context able to take the next scene.
    testing_support::TestContext context;
    for (const Extreme& c : cases) {
        // Repeats the second line exactly as sceneWith writes it; the two must change together or
        // the columns drift.
        const std::string line = std::string("{\"name\": \"O\", \"components\": [") + c.components + "]}]}";
        try {
            context.load(sceneWith(c.components));
            ADD_FAILURE() << "loaded: " << c.components;
        } catch (const engine::ContentError& e) {
            EXPECT_EQ(e.message(), c.message) << c.components;
            EXPECT_EQ(e.line(), 2) << c.components;
            // find is zero-based and takes the first match, so the number's text must not occur
            // earlier on the line. For the first row the offset is 59 and the column 60.
            EXPECT_EQ(e.column(), static_cast<int>(line.find(c.at)) + 1) << c.components;
        }
    }
}

// The limits are inclusive: mass at its lowest, drag at its highest, and sizes, centers and twist
// limits at both ends.
TEST(FieldRanges, ValuesAtTheEdgesLoad) {
    testing_support::TestContext context;
    context.load(sceneWith(R"({"type": "Rigidbody", "mass": 1e-6, "drag": 1e4},
        {"type": "BoxCollider", "size": [0, 1e5, 1], "center": [-1e5, 0, 1e5]},
        {"type": "CharacterJoint", "lowTwistLimit": -360, "highTwistLimit": 360})"));
    const host::GameObject& o = context.object("O");
    // Reading the values back shows that they were stored as written and not merely accepted.
    EXPECT_FLOAT_EQ(o.getComponent<host::Rigidbody>()->mass, 1e-6f);
    EXPECT_FLOAT_EQ(o.getComponent<host::BoxCollider>()->size.y, 1e5f);
}

} // namespace
