// A hero whose object lacks one of its parts still samples the controls and
// never faults; without an animator, body or capsule it does nothing else.
// With an animator but no controller asset it runs Base on empty parameters.
#include "hero_fixture.h"

using host::Key;

using HeroMissingPartsTest = HeroTest;

TEST_F(HeroMissingPartsTest, AHeroWithoutAPartOnlyListens) {
    struct Case {
        const char* what;
        const char* components;
        bool acts;
    } cases[] = {
        {"no animator", R"({"type": "CapsuleCollider"}, {"type": "Rigidbody"})", false},
        {"no body", R"({"type": "Animator", "controller": "HeroBase"}, {"type": "CapsuleCollider"})", false},
        {"no capsule", R"({"type": "Animator", "controller": "HeroBase"}, {"type": "Rigidbody"})", false},
        {"an animator without a controller", R"({"type": "Animator"}, {"type": "CapsuleCollider"},
            {"type": "Rigidbody"})",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fresh();
        load(std::string(R"({"name": "parts", "objects": [
            {"name": "Ground", "components": [{"type": "BoxCollider", "center": [0, -0.5, 0], "size": [50, 1, 50]}]},
            {"name": "Hero", "components": [)") +
             c.components + R"(, {"type": "HeroCtrl", "animCtrl.fly": "HeroFly"}]}]})");
        HeroCtrl& h = *object("Hero").getComponent<HeroCtrl>();
        step(10);
        const host::Vec3 start = object("Hero").transform().position();
        axis("Vertical", 1);
        axis("Mouse X", 1);
        hold(Key::H);
        step();
        EXPECT_FLOAT_EQ(h.v, 1);
        EXPECT_FLOAT_EQ(h.mX, 1);
        EXPECT_TRUE(HeroCtrlAccess::doDance1(h));
        run(1);
        EXPECT_EQ(h.Grounded(), c.acts);
        EXPECT_EQ(object("Hero").transform().eulerAngles().y > 10, c.acts); // turned by Base
        EXPECT_NEAR(object("Hero").transform().position().z, start.z, 1e-3f);
        EXPECT_TRUE(logTexts().empty()) << logTexts().front(); // no fault caught by the host
    }
}
