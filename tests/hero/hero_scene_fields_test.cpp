// The hero's designer records in scene files: each record field is written
// "record.field", read by scenes and the runner, remapped in copies.
#include "hero_fixture.h"

#include <stdexcept>

namespace {

// Loads a hero from scene text and checks that "record.field" entries reach the members of its two
// records. Object paths become references to scene objects and asset names become asset pointers,
// while fields left out stay empty. The same scene is then copied to see which references move
// along, and broken entries must stop the load with a message that names the culprit.
const char* kScene = R"({"name": "fields", "objects": [
    {"name": "Hero", "components": [
        {"type": "Animator", "controller": "HeroBase"},
        {"type": "CapsuleCollider"},
        {"type": "Rigidbody"},
        {"type": "HeroCtrl", "weapons.sword_Hand": "Hero/Blade", "weapons.sword_Holster": "Hero/Sheath",
         "weapons.rifle_Holster": "Other", "animCtrl.baseC": "HeroBase", "animCtrl.fly": "HeroFly"}],
     "children": [
        {"name": "Blade", "components": [{"type": "Renderer"}]},
        {"name": "Sheath", "components": [{"type": "Renderer"}]}]},
    {"name": "Other", "components": [{"type": "Renderer"}]}]})";

} // namespace

using HeroSceneFieldsTest = HeroTest;

TEST_F(HeroSceneFieldsTest, RecordFieldsAreReadFromScenes) {
    load(kScene);
    HeroCtrl& h = *object("Hero").getComponent<HeroCtrl>();
    EXPECT_EQ(h.weapons.sword_Hand.get(), &object("Hero/Blade"));
    EXPECT_EQ(h.weapons.sword_Holster.get(), &object("Hero/Sheath"));
    EXPECT_EQ(h.weapons.rifle_Holster.get(), &object("Other"));
    EXPECT_FALSE(h.weapons.bow_Holster);
    EXPECT_EQ(h.animCtrl.baseC, baseC);
    EXPECT_EQ(h.animCtrl.fly, flyC);
    EXPECT_EQ(h.animCtrl.climb, nullptr);

    const host::FieldInfo* f = h.type().field("animCtrl.fly");
    ASSERT_NE(f, nullptr);
    // The cast stores the value as a plain asset pointer, the same type as<>() asks for when it is
    // read back.
    f->set(&h, host::Value(static_cast<const host::Asset*>(swimC)));
    EXPECT_EQ(h.animCtrl.fly, swimC);
    EXPECT_EQ(f->get(&h).as<const host::Asset*>(), swimC);
}

TEST_F(HeroSceneFieldsTest, ACopyPointsAtItsOwnModels) {
    load(kScene);
    host::GameObject& copy = world().instantiate(object("Hero"));
    HeroCtrl& h = *copy.getComponent<HeroCtrl>();
    // The path "Hero/Blade" still names the original's blade, so the copy's reference has to be
    // moved to the blade in its own tree.
    EXPECT_EQ(h.weapons.sword_Hand.get(), &copy.transform().find("Blade")->gameObject());
    EXPECT_EQ(h.weapons.rifle_Holster.get(), &object("Other")); // outside the copy: kept
}

TEST_F(HeroSceneFieldsTest, BadRecordFieldsFailTheLoad) {
    struct Case {
        const char* what;
        const char* component;
        const char* message;
    } cases[] = {
        {"unknown record field", R"({"type": "HeroCtrl", "weapons.axe_Hand": null})", "weapons.axe_Hand"},
        {"record written whole", R"({"type": "HeroCtrl", "weapons": {}})", "weapons"},
        {"missing model", R"({"type": "HeroCtrl", "weapons.bow_Hand": "Nowhere"})", "Nowhere"},
        {"missing controller", R"({"type": "HeroCtrl", "animCtrl.swim": "NoSuchAsset"})", "NoSuchAsset"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string scene = std::string(R"({"name": "bad", "objects": [
            {"name": "Hero", "components": [)") +
                                  c.component + "]}]}";
        try {
            load(scene);
            // Reached only when the load did not throw.
            ADD_FAILURE() << "loaded";
        } catch (const std::exception& e) {
            const std::string text = e.what();
            EXPECT_NE(text.find(c.message), std::string::npos) << text;
            // rfind() from position 0 can match only at the start, so the message must begin with
            // this prefix.
            EXPECT_EQ(text.rfind("<scene>:2:", 0), 0u) << text; // the line of the entry
        }
    }
}
