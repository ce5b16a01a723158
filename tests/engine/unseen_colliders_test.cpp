// The load-time warning for a solid collider nobody can see.
#include "engine/content/content.h"
#include "support/scratch_folder.h"
#include "support/world_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One row of the table: `wall` is spliced into the scene as it stands, so it has to stay on a
// single line for the reported line number to hold.
struct Case {
    std::string name;
    std::string wall; // the wall object's JSON, on the scene file's line 3
    bool warns;
};

constexpr const char* kBox = R"({"type": "BoxCollider", "size": [10, 3, 0.6]})";

// Both `fields` and `components` are spliced in after existing entries, so a non-empty one must
// bring its own leading comma. `children` is a bare list, because the key and brackets are added
// here.
std::string wall(const std::string& fields, const std::string& components, const std::string& children = "") {
    return R"({"name": "Wall", "position": [0, 1.5, 6])" + fields + R"(, "components": [)" + kBox +
           components + "]" + (children.empty() ? "" : R"(, "children": [)" + children + "]") + "}";
}

std::string child(const std::string& pose, const std::string& renderer) {
    return R"({"name": "Mesh")" + pose + R"(, "components": [{"type": "Renderer", "mesh": "box")" + renderer +
           "}]}";
}

class UnseenColliders : public ::testing::TestWithParam<Case> {};

TEST_P(UnseenColliders, WarnNamingFileAndLineOnlyForAWallWithoutItsShape) {
    const Case& c = GetParam();
    testing_support::ScratchFolder scratch;
    const auto root = scratch.path();
    const auto scene = root / "scenes" / "walls.json";
    testing_support::writeFile(root / "content.json", R"({"bootstrap": "Walls"})");
    testing_support::writeFile(
        scene, std::string("{\"name\": \"Walls\", \"objects\": [\n{\"name\": \"A\"},\n") + c.wall + "\n]}");
    const auto content = engine::Content::open(root);
    if (!c.warns) {
        EXPECT_TRUE(content->warnings().empty()) << content->warnings().front();
        return;
    }
    // A fatal assertion, since `front()` on an empty list would be undefined.
    ASSERT_EQ(content->warnings().size(), 1u);
    const std::string& w = content->warnings().front();
    // `rfind` with start position 0 can match at the beginning alone, which makes this a prefix
    // test.
    EXPECT_EQ(w.rfind(scene.string() + ":3:", 0), 0u) << w;
    EXPECT_NE(w.find(": the solid collider of \"Wall\" has no renderer"), std::string::npos) << w;
}

std::vector<Case> cases() {
    // Read as a scaled unit box, this child measures 9 x 3.2 x 0.6 against the collider's 10 x 3 x
    // 0.6: 10% short in width and about 7% over in height, close enough to pass as its shape. The
    // turned child below matches too, as 90 degrees about y swaps its 0.6 and 10.
    const std::string scaled = child(R"(, "scale": [9, 3.2, 0.6])", "");
    return {
        {"NoRenderer", wall("", ""), true},
        {"UnitBox", wall("", R"(, {"type": "Renderer", "mesh": "box"})"), true},
        {"SizedRendererOnIt", wall("", R"(, {"type": "Renderer", "mesh": "box", "size": [10, 3, 0.6]})"),
         false},
        {"ScaledChildWithinAQuarter", wall("", "", scaled), false},
        {"TurnedChild", wall("", "", child(R"(, "rotation": [0, 90, 0])", R"(, "size": [0.6, 3, 10])")),
         false},
        {"ChildOffItsPlace", wall("", "", child(R"(, "position": [0, 3, 0])", R"(, "size": [10, 3, 0.6])")),
         true},
        {"OnlyAGrandchild", wall("", "", R"({"name": "Holder", "children": [)" + scaled + "]}"), true},
        {"DisabledRenderer", wall("", R"(, {"type": "Renderer", "enabled": false, "size": [10, 3, 0.6]})"),
         true},
        {"Trigger",
         R"({"name": "Wall", "components": [{"type": "BoxCollider", "size": [10, 3, 0.6], "isTrigger": true}]})",
         false},
        {"OnABody", wall("", R"(, {"type": "Rigidbody"})"), false},
        {"OutOfReachAbove",
         R"({"name": "Wall", "position": [0, 40, 0], "components": [)" + std::string(kBox) + "]}", false},
        {"Inactive", wall(R"(, "active": false)", ""), false},
    };
}

// Case names become test names, so they must be unique and free of spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(Walls, UnseenColliders, ::testing::ValuesIn(cases()),
                         [](const auto& info) { return info.param.name; });

TEST(UnseenCollidersContent, TheCheckedInScenesAreSilent) {
    // `ADD_FAILURE` doesn't stop the loop, so one run lists all the warnings.
    for (const std::string& w : engine::Content::open(testing_support::contentDir())->checkAll())
        ADD_FAILURE() << w;
}

} // namespace
