// The park's hero as the content sets it up, its controllers against the
// names the hero uses, and a park whose hero names a missing model.
#include "engine/content/content.h"
#include "engine/content/content_error.h"
#include "engine/engine.h"
#include "hero_controllers.h"
#include "hero_fixture.h"
#include "support/scratch_folder.h"

#include <algorithm>
#include <filesystem>
#include <map>

namespace fs = std::filesystem;

namespace {

// Opens the real content folder instead of assets built in code. At 50 frames a second, step(50)
// is one second of game time.
testing_support::ContextOptions parkOptions() {
    testing_support::ContextOptions o;
    o.content = testing_support::contentDir();
    o.targetFrameRate = 50;
    return o;
}

// Derives from WorldTest and not from HeroTest, because the park must bring its own controllers,
// ground and camera; only HeroCtrlAccess and the controller definitions are shared.
class HeroParkTest : public testing_support::WorldTest {
protected:
    HeroParkTest() : WorldTest(parkOptions()) {}
};

// Names with their kinds (parameters) or tags (states), for comparing assets.
std::map<std::string, std::string> names(const host::AnimatorControllerDefinition& d) {
    // The prefixes keep a parameter and a state of the same name apart, and let a search pick out
    // states alone.
    std::map<std::string, std::string> out;
    for (const auto& p : d.parameters)
        out["parameter " + p.name] = std::to_string(static_cast<int>(p.type));
    for (const auto& l : d.layers)
        for (const auto& s : l.states)
            out["state " + l.name + "/" + s.name] = s.tag;
    return out;
}

} // namespace

TEST_F(HeroParkTest, TheParkHeroIsReadyAfterSetUp) {
    load("Hero Park");
    step();
    host::GameObject& o = object("Hero");
    HeroCtrl& h = *o.getComponent<HeroCtrl>();
    for (const host::AnimatorController* c :
         {h.animCtrl.baseC, h.animCtrl.climb, h.animCtrl.swim, h.animCtrl.fly})
        EXPECT_NE(c, nullptr);
    const Weapons& w = h.weapons;
    for (const auto* model : {&w.sword_Hand, &w.sword_Holster, &w.bow_Hand, &w.bow_Holster, &w.bow_Quiver,
                              &w.rifle_Hand, &w.rifle_Holster, &w.pistol_Hand, &w.pistol_Holster}) {
        // Stops the test on an empty reference, because the next line dereferences it.
        ASSERT_TRUE(*model);
        EXPECT_NE((*model)->getComponent<host::Renderer>(), nullptr) << (*model)->name();
    }
    EXPECT_EQ(HeroCtrlAccess::cam(h).get(), &object("Main Camera"));
    EXPECT_EQ(HeroCtrlAccess::rootB(h).get(), o.transform().find("root"));
    int parts = 0;
    // The hero's own transform is in the list and has a body, but it is not a ragdoll part.
    for (const auto& b : HeroCtrlAccess::bones(h))
        if (b.get() != &o.transform() && b->gameObject().getComponent<host::Rigidbody>()) {
            ++parts;
            EXPECT_EQ(b->gameObject().layer(), 8);
        }
    EXPECT_EQ(parts, 11);
    // With bit 8 clear, the ground probe cannot hit the hero's own ragdoll, which would leave it
    // grounded in mid-air.
    EXPECT_EQ(h.groundLayers & (1 << 8), 0); // the skeleton is not ground
    // Layer 9 is the one whose collisions with layer 8 the hero's set-up turns off.
    EXPECT_EQ(object("Balance Beam").layer(), 9);
    // One second lets the hero come to rest before it is asked whether it stands.
    step(50);
    EXPECT_TRUE(h.Grounded());
    EXPECT_EQ(h.baseState, BaseState::Base);
}

// The base asset is the one the tests build in code; the climb, swim and fly
// assets grow with their modes but keep every name the hero writes or tests.
TEST_F(HeroParkTest, TheParkControllersHoldTheNamesTheHeroUses) {
    const auto& assets = engine().assets();
    // The cast gives null both for a missing asset and for one of another kind, so the assertion
    // covers both.
    const auto* base = dynamic_cast<const host::AnimatorController*>(assets.find("HeroBase"));
    ASSERT_NE(base, nullptr);
    // Compares parameters with their types and states with their tags, in both directions.
    // Transitions and their conditions are not compared.
    EXPECT_EQ(names(base->definition()), names(hero_test::baseController()));

    // These assets are checked one way only: each listed name must be there, and extra ones are
    // allowed.
    struct Case {
        const char* asset;
        std::vector<const char*> parameters;
        std::vector<const char*> tags;
    } cases[] = {
        {"HeroClimb",
         {"Jump", "RandomM", "Climb", "ClimbShort", "ClimbDown", "ClimbDownShort", "Top", "Overhang",
          "WallClimb", "HangL", "HangR", "CornerL", "CornerR"},
         {"Oh", "Pre", "Top", "Jump"}},
        {"HeroSwim", {"WaterLevel"}, {}},
        {"HeroFly", {"Jump"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asset);
        const auto* asset = dynamic_cast<const host::AnimatorController*>(assets.find(c.asset));
        ASSERT_NE(asset, nullptr);
        for (const char* shared : {"AxisX", "AxisY", "MouseX", "Grounded"})
            EXPECT_GE(asset->parameterIndex(shared), 0) << shared;
        for (const char* p : c.parameters)
            EXPECT_GE(asset->parameterIndex(p), 0) << p;
        const auto have = names(asset->definition());
        for (const char* tag : c.tags) {
            bool found = false;
            // Finding the prefix at position 0 is a starts-with test. It keeps parameters out,
            // whose mapped value is a type number and not a tag.
            for (const auto& [key, value] : have)
                found = found || (key.rfind("state ", 0) == 0 && value == tag);
            EXPECT_TRUE(found) << tag;
        }
    }
}

TEST(HeroParkContent, AHeroNamingAMissingModelFailsTheContentCheck) {
    testing_support::ScratchFolder scratch;
    const fs::path root = scratch / "content";
    fs::copy(testing_support::contentDir(), root, fs::copy_options::recursive);
    const fs::path park = root / "scenes" / "Hero Park.json";
    std::string text = testing_support::readFile(park);
    const std::string model = "upperarm_r/lowerarm_r/rifle_Hand\"";
    const size_t at = text.find(model);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, model.size(), "upperarm_r/lowerarm_r/laser_Hand\"");
    testing_support::writeFile(park, text);
    try {
        engine::Content::open(root)->checkAll();
        FAIL() << "checked";
    } catch (const engine::ContentError& e) {
        EXPECT_EQ(fs::path(e.file()).filename(), "Hero Park.json");
        EXPECT_GT(e.line(), 0);
        EXPECT_NE(e.message().find("laser_Hand"), std::string::npos) << e.what();
    }
}

// The park's own controller carries the sword combo through its three blows
// while the button is held, and shoots the rifle while it is held.
TEST_F(HeroParkTest, TheParkSwordComboAndRifleShotsPlay) {
    load("Hero Park");
    step(25);
    host::GameObject& o = object("Hero");
    HeroCtrl& h = *o.getComponent<HeroCtrl>();
    auto& anim = *o.getComponent<host::Animator>();
    auto& in = world().input();
    // Releases the key and then waits half a second, so blends have time to finish before the next
    // check or tap.
    auto tap = [&](host::Key k) {
        in.keyDown(k);
        step();
        in.keyUp(k);
        step(25);
    };
    ASSERT_EQ(h.weaponState, WeaponState::Sword);
    tap(host::Key::C);
    ASSERT_EQ(h.baseState, BaseState::Combat);
    std::vector<std::string> blows;
    in.mouseDown(0);
    // 150 frames are three seconds, long enough for all the blows.
    for (int i = 0; i < 150; ++i) {
        step();
        const std::string s = anim.currentState(0).name;
        // Adds a state only when it differs from the last one added, so a blow lasting many frames
        // counts once. States outside the combo are skipped, and a combo starting over would show
        // up as a fourth entry.
        if (s.rfind("SwordCombo_L.", 0) == 0 && (blows.empty() || blows.back() != s)) blows.push_back(s);
    }
    in.mouseUp(0);
    EXPECT_EQ(blows, (std::vector<std::string>{"SwordCombo_L.slash1", "SwordCombo_L.slash2",
                                               "SwordCombo_L.slash2.5"}));

    tap(host::Key::C);
    ASSERT_EQ(h.baseState, BaseState::Base);
    // Two taps take the weapon from the sword to the rifle, in Base, before Combat is entered
    // again.
    tap(host::Key::Q);
    tap(host::Key::Q);
    ASSERT_EQ(h.weaponState, WeaponState::Rifle);
    tap(host::Key::C);
    in.mouseDown(0);
    step(25);
    EXPECT_EQ(anim.currentState(0).name, "Shoot.Rifle");
    step(25);
    // Checked twice, half a second apart, to show that shooting goes on while the button is held.
    EXPECT_EQ(anim.currentState(0).name, "Shoot.Rifle");
    in.mouseUp(0);
    step(25);
    EXPECT_EQ(anim.currentState(0).name, "MoveTree.Move");
    // Releasing the button must clear the parameter as well as end the state; left set, it could
    // start another shot.
    EXPECT_FALSE(anim.getBool("Attack1"));
}

// The hero is drawn limb by limb: one shape on each bone, carried by the
// bone's pose, so a ragdoll's fall shows as the limbs' own.
TEST_F(HeroParkTest, TheViewDrawsOneShapePerBoneAtItsPose) {
    const std::vector<std::string> bones = {"pelvis",     "spine",      "head",    "upperarm_l", "lowerarm_l",
                                            "upperarm_r", "lowerarm_r", "thigh_l", "calf_l",     "foot_l",
                                            "thigh_r",    "calf_r",     "foot_r"};
    load("Hero Park");
    step(25);
    auto shapesAtBones = [&] {
        std::map<std::string, int> count;
        for (const host::ViewRenderer& r : engine().renderView(640, 360).renderers) {
            if (!r.object->transform().isChildOf(object("Hero").transform())) continue;
            const std::string& name = r.object->name();
            if (std::find(bones.begin(), bones.end(), name) == bones.end()) continue;
            ++count[name];
            const host::Transform& t = r.object->transform();
            const auto* renderer = r.object->getComponent<host::Renderer>();
            // Drawn between the last two physics steps where a bone rides a body: within a step of its pose.
            EXPECT_LT((r.position - t.transformPoint(renderer->center)).magnitude(), 0.05f) << name;
            EXPECT_LT(host::angle(r.rotation, t.rotation()), 10.0f) << name;
            EXPECT_EQ(r.scale, host::scale(t.lossyScale(), renderer->size)) << name;
        }
        for (const std::string& b : bones)
            EXPECT_EQ(count[b], 1) << b;
    };
    shapesAtBones();

    // Dropped from high up, the hero goes limp and lies on the ground.
    object("Hero").transform().setPosition({-20, 30, -20});
    const HeroCtrl& h = *object("Hero").getComponent<HeroCtrl>();
    for (int i = 0; i < 300 && h.baseState != BaseState::PhysX; ++i)
        step();
    ASSERT_EQ(h.baseState, BaseState::PhysX);
    // Limp on the ground, lying or slumped, before it stands up again.
    const host::Transform& pelvis = object("Hero/root/pelvis").transform();
    const auto& pelvisBody = *pelvis.gameObject().getComponent<host::Rigidbody>();
    for (int i = 0; i < 150 && (pelvis.position().y >= 0.5f || pelvisBody.velocity().magnitude() >= 0.2f);
         ++i)
        step();
    EXPECT_LT(pelvis.position().y, 0.5f) << "on the ground";
    // The limbs, limp from the pose they fell in, tumble on after the
    // landing; a shape lags its bone by up to a step's move, so they are
    // compared once the bodies are slow: under 1 m/s and 250 degrees/s (a
    // foot spins on after the shin has stopped).
    auto fastest = [&] {
        float v = 0;
        for (const host::Rigidbody* rb : object("Hero/root").getComponentsInChildren<host::Rigidbody>())
            v = std::max({v, rb->velocity().magnitude(), rb->angularVelocity().magnitude() / 250});
        return v;
    };
    for (int i = 0; i < 150 && fastest() > 1; ++i)
        step();
    EXPECT_EQ(h.baseState, BaseState::PhysX);
    shapesAtBones();
}
