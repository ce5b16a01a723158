// The park's hero as the content sets it up, its controllers against the
// names the hero uses, and a park whose hero names a missing model.
#include "engine/content.h"
#include "engine/content_error.h"
#include "hero_fixture.h"
#include "support/scratch_folder.h"

#include <filesystem>
#include <map>

namespace fs = std::filesystem;

namespace {

testing_support::ContextOptions parkOptions() {
    testing_support::ContextOptions o;
    o.content = testing_support::contentDir();
    o.targetFrameRate = 50;
    return o;
}

class HeroParkTest : public testing_support::WorldTest {
protected:
    HeroParkTest() : WorldTest(parkOptions()) {}
};

// Names with their kinds (parameters) or tags (states), for comparing assets.
std::map<std::string, std::string> names(const host::AnimatorControllerDefinition& d) {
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
        ASSERT_TRUE(*model);
        EXPECT_NE((*model)->getComponent<host::Renderer>(), nullptr) << (*model)->name();
    }
    EXPECT_EQ(HeroCtrlAccess::cam(h).get(), &object("Main Camera"));
    EXPECT_EQ(HeroCtrlAccess::rootB(h).get(), o.transform().find("root"));
    int parts = 0;
    for (const auto& b : HeroCtrlAccess::bones(h))
        if (b.get() != &o.transform() && b->gameObject().getComponent<host::Rigidbody>()) {
            ++parts;
            EXPECT_EQ(b->gameObject().layer(), 8);
        }
    EXPECT_EQ(parts, 11);
    EXPECT_EQ(h.groundLayers & (1 << 8), 0); // the skeleton is not ground
    EXPECT_EQ(object("Balance Beam").layer(), 9);
    step(50);
    EXPECT_TRUE(h.Grounded());
    EXPECT_EQ(h.baseState, BaseState::Base);
}

TEST_F(HeroParkTest, TheParkControllersHoldTheNamesTheHeroUses) {
    const auto& assets = engine().assets();
    const std::pair<const char*, host::AnimatorControllerDefinition> expected[] = {
        {"HeroBase", hero_test::baseController()},
        {"HeroClimb", hero_test::climbController()},
        {"HeroSwim", hero_test::swimController()},
        {"HeroFly", hero_test::flyController()},
    };
    for (const auto& [name, definition] : expected) {
        SCOPED_TRACE(name);
        const auto* asset = dynamic_cast<const host::AnimatorController*>(assets.find(name));
        ASSERT_NE(asset, nullptr);
        const auto have = names(asset->definition());
        for (const auto& [key, value] : names(definition)) {
            const auto it = have.find(key);
            ASSERT_NE(it, have.end()) << key;
            EXPECT_EQ(it->second, value) << key;
        }
        for (const char* shared : {"AxisX", "AxisY", "MouseX", "Grounded"})
            EXPECT_GE(asset->parameterIndex(shared), 0) << shared;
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
        engine::Content::open(root);
        FAIL() << "opened";
    } catch (const engine::ContentError& e) {
        EXPECT_EQ(fs::path(e.file()).filename(), "Hero Park.json");
        EXPECT_GT(e.line(), 0);
        EXPECT_NE(e.message().find("laser_Hand"), std::string::npos) << e.what();
    }
}
