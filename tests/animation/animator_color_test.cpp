// Colour keys of animator states driving the colour of the object's image:
// the screen fade of a form switch is such a state.
#include "controller_builders.h"
#include "engine/animation/controller_loader.h"
#include "engine/content/content_error.h"
#include "engine/content/json.h"
#include "host/animation.h"
#include "host/ui.h"
#include "support/world_fixture.h"

#include <memory>
#include <string>

using namespace anim_test;

namespace {

host::AnimatorState keyed(std::string name, float length, bool loop,
                          std::vector<host::AnimatorColorKey> keys) {
    host::AnimatorState s = state(std::move(name), length, loop);
    s.color = std::move(keys);
    return s;
}

constexpr host::Color kClear{0, 0, 0, 0}, kBlack{0, 0, 0, 1};

// Ten frames a second; "Fade" goes from clear to black in 1 s and cross-fades
// back to the clear "Idle" in 0.5 s once it has played.
struct AnimatorColorTest : testing_support::WorldTest {
    AnimatorColorTest() {
        world().time().setTargetFrameRate(10);
        // "Fade" does not loop, so an exit time of 1 starts the way back when it has played
        // through, with no parameter needed.
        host::AnimatorTransition back = transition("Fade", "Idle");
        back.exitTime = 1;
        back.duration = 0.5f;
        controller = std::make_unique<host::AnimatorController>(
            "c", host::AnimatorControllerDefinition{
                     {},
                     {layer({keyed("Idle", 1, true, {{0, kClear}}),
                             keyed("Fade", 1, false, {{0, kClear}, {1, kBlack}}), state("Plain")},
                            {back})}});
        host::GameObject& o = world().createObject("fade");
        image = o.addComponent<host::Image>();
        // A colour that no keyed state produces, so the first test can tell that the animator has
        // written to the image.
        image->color = {1, 1, 1, 0.5f};
        animator = o.addComponent<host::Animator>();
        animator->setController(controller.get());
    }
    float alpha() const { return image->color.a; }

    std::unique_ptr<host::AnimatorController> controller;
    host::Image* image = nullptr;
    host::Animator* animator = nullptr;
};

} // namespace

TEST_F(AnimatorColorTest, AStateDrivesTheImageColourAndACrossFadeBlendsBack) {
    step();
    EXPECT_EQ(image->color, kClear);
    animator->play("Fade");
    // Three frames of 0.1 s are three tenths of the way from clear to black.
    step(3);
    EXPECT_NEAR(alpha(), 0.3f, 1e-4f);
    EXPECT_EQ(image->color.r, 0);
    step(7);
    EXPECT_NEAR(alpha(), 1, 1e-4f);
    // The cross-fade to "Idle" starts as "Fade" ends and takes 0.5 s.
    step(2);
    // Two of the five cross-fade frames have passed; an even blend from 1 to 0 would be near 0.6,
    // and the loose bounds only ask for a value clearly in between.
    EXPECT_GT(alpha(), 0.3f);
    EXPECT_LT(alpha(), 0.9f);
    // Six frames exceed the 0.5 s fade, so "Idle" alone sets the colour and it can be compared
    // exactly.
    step(4);
    EXPECT_EQ(image->color, kClear);
}

TEST_F(AnimatorColorTest, AStateWithoutKeysLeavesTheColourAsCodeSetsIt) {
    animator->play("Plain");
    // The step comes before the colour is set, so that "Plain" is already playing and nothing
    // keyed can overwrite the value.
    step();
    image->color = {0.2f, 0.4f, 0.6f, 0.8f};
    step(5);
    EXPECT_EQ(image->color, (host::Color{0.2f, 0.4f, 0.6f, 0.8f}));
    EXPECT_FALSE(animator->color());
}

TEST_F(AnimatorColorTest, KeysHoldBeforeTheFirstAndAfterTheLastAndLoopWithTheirState) {
    // Samples a state without a world or any steps: play takes the normalized start time, and the
    // colour is read straight after. The state must have keys, since the optional colour is
    // dereferenced unchecked.
    auto at = [](const host::AnimatorState& s, float time) {
        host::AnimatorController c("one", {{}, {layer({s})}});
        host::Animator a;
        a.setController(&c);
        a.play(s.name, 0, time);
        return a.color()->a;
    };
    const host::AnimatorState once =
        keyed("S", 1, false, {{0.25f, {0, 0, 0, 0.2f}}, {0.75f, {0, 0, 0, 0.6f}}});
    // Time 0 lies before the first key and holds 0.2; 0.5 is halfway between the keys, giving 0.4;
    // 3 is past the last key and holds 0.6.
    EXPECT_FLOAT_EQ(at(once, 0), 0.2f);
    EXPECT_FLOAT_EQ(at(once, 0.5f), 0.4f);
    EXPECT_FLOAT_EQ(at(once, 3), 0.6f);
    host::AnimatorState looping = once;
    looping.loop = true;
    // 2.5 wraps to 0.5 in a looping state, hence 0.4 and not the held 0.6.
    EXPECT_FLOAT_EQ(at(looping, 2.5f), 0.4f);
}

TEST(AnimatorColorLoader, ReadsColourKeysAndRefusesBadOnes) {
    // Puts the key list into the smallest controller text that loads and returns a copy of what
    // was read, as the assets are local.
    auto load = [](const std::string& keys) {
        host::Assets assets;
        const auto v = engine::json::parse(R"({"name": "c", "layers": [{"states": [{"name": "A", "color": )" +
                                           keys + "}]}]}");
        engine::addAnimatorController(assets, "c", v, "assets.json");
        return assets.find<host::AnimatorController>("c")->layers()[0].states[0].color;
    };
    const auto keys = load(R"([{"time": 0, "value": [0, 0, 0, 0]}, {"time": 1, "value": [0.5, 1, 0, 1]}])");
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[1].time, 1);
    EXPECT_EQ(keys[1].color, (host::Color{0.5f, 1, 0, 1}));

    // One broken rule per text: time out of range, keys out of order, three numbers for a colour,
    // no value, and an unknown member, which is refused and not skipped.
    struct Case {
        const char* keys;
        const char* error;
    } cases[] = {
        {R"([{"time": 1.5, "value": [0, 0, 0, 1]}])", "a normalized time from 0 to 1"},
        {R"([{"time": 0.5, "value": [0, 0, 0, 1]}, {"time": 0.2, "value": [0, 0, 0, 1]}])",
         "colour keys go in order of time"},
        {R"([{"time": 0, "value": [0, 0, 0]}])", "a colour is four numbers"},
        {R"([{"time": 0}])", "missing \"value\""},
        {R"([{"time": 0, "value": [0, 0, 0, 1], "ease": 1}])", "\"ease\""},
    };
    for (const Case& c : cases) {
        try {
            load(c.keys);
            ADD_FAILURE() << "accepted " << c.keys;
        } catch (const engine::ContentError& e) {
            // On a mismatch the full message is printed, which shows which rule answered instead.
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
        }
    }
}
