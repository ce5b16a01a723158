// Named axes: smoothing towards held keys, gravity back to 0, snapping on a
// reversal, values set from outside, and which configuration answers a name.
#include "host/input.h"

#include <gtest/gtest.h>

#include <functional>

using host::Input;
using host::Key;

namespace {

// Fields not set here keep their AxisConfig defaults, and the expected values below rely on the
// default rates of 3 per second.
host::AxisConfig axis(const char* name, Key positive, Key negative, bool snap = true) {
    host::AxisConfig a;
    a.name = name;
    a.positive = positive;
    a.negative = negative;
    a.snap = snap;
    return a;
}

} // namespace

TEST(InputAxes, SmoothingGravitySnapAndOverrides) {
    const float dt = 0.1f; // a third of the way at the default rate of 3 per second
    const struct {
        const char* what;
        std::function<void(Input&)> feed; // between frames, then one frame of `dt`
        float raw, smoothed;
    } cases[] = {
        {"a held key moves towards 1", [](Input& in) { in.keyDown(Key::D); }, 1, 0.3f},
        {"the alternative key counts too", [](Input& in) { in.keyDown(Key::RightArrow); }, 1, 0.3f},
        {"both directions cancel", [](Input& in) { in.keyDown(Key::D), in.keyDown(Key::A); }, 0, 0},
        {"a value set from outside wins", [](Input& in) { in.setAxis("Horizontal", -0.25f); }, -0.25f,
         -0.25f},
    };
    for (const auto& c : cases) {
        Input in;
        host::AxisConfig h = axis("Horizontal", Key::D, Key::A);
        h.altPositive = Key::RightArrow;
        in.configure({{h}, {}});
        // Input must arrive before beginFrame, which works out the axis: one frame moves it by 3 x
        // 0.1 = 0.3.
        c.feed(in);
        in.beginFrame(dt);
        EXPECT_FLOAT_EQ(in.getAxisRaw("Horizontal"), c.raw) << c.what;
        EXPECT_NEAR(in.getAxis("Horizontal"), c.smoothed, 1e-5f) << c.what;
    }
}

TEST(InputAxes, ReleaseFallsBackAndAReversalSnapsOnlyWhereConfigured) {
    for (bool snap : {true, false}) {
        Input in;
        in.configure({{axis("Steer", Key::D, Key::A, snap)}, {}});
        in.keyDown(Key::D);
        // Five frames would add up to 1.5, so this also checks that the value stops at 1.
        for (int i = 0; i < 5; ++i)
            in.beginFrame(0.1f);
        EXPECT_NEAR(in.getAxis("Steer"), 1.0f, 1e-5f);
        in.keyUp(Key::D);
        in.beginFrame(0.1f);
        EXPECT_NEAR(in.getAxis("Steer"), 0.7f, 1e-5f) << "gravity pulls back at 3 per second";
        in.keyDown(Key::A);
        in.beginFrame(0.1f);
        // With snap the 0.7 drops to 0 before moving by 0.3, giving -0.3; without it, 0.7 - 0.3 =
        // 0.4.
        EXPECT_NEAR(in.getAxis("Steer"), snap ? -0.3f : 0.4f, 1e-5f) << "snap " << snap;
        in.setAxis("Steer", 0.5f); // reads as set; the smoothing underneath heads for it
        in.beginFrame(0.1f);
        EXPECT_FLOAT_EQ(in.getAxis("Steer"), 0.5f);
        in.clearAxis("Steer");
        in.beginFrame(0.1f);
        // Without snap the smoothing rose from 0.4 to 0.5 under the set value, then fell by 0.3 to
        // 0.2. With snap it restarts from 0 towards the held A key and reaches -0.3.
        EXPECT_NEAR(in.getAxis("Steer"), snap ? -0.3f : 0.2f, 1e-5f) << "the keys answer again once cleared";
    }
}

TEST(InputAxes, EachAxisFollowsItsOwnKeysAndTheFirstOfANameAnswers) {
    Input in;
    host::AxisConfig slow = axis("Vertical", Key::W, Key::S);
    // At 1 per second a 0.1 s frame gives 0.1; the other "Vertical", at the default rate, would
    // give 0.3.
    slow.sensitivity = 1;
    in.configure(
        {{axis("Horizontal", Key::D, Key::A), slow, axis("Vertical", Key::UpArrow, Key::DownArrow)}, {}});
    in.keyDown(Key::W);
    in.keyDown(Key::UpArrow);
    in.beginFrame(0.1f);
    EXPECT_FLOAT_EQ(in.getAxis("Horizontal"), 0);
    EXPECT_NEAR(in.getAxis("Vertical"), 0.1f, 1e-5f) << "smoothed by its own sensitivity alone";
    // UpArrow stays down, so the second "Vertical" would still read 1 if it were the one
    // answering.
    in.keyUp(Key::W);
    in.beginFrame(0.1f);
    EXPECT_FLOAT_EQ(in.getAxisRaw("Vertical"), 0) << "the second \"Vertical\" does not answer";
    EXPECT_TRUE(in.hasAxis("Vertical"));
    EXPECT_FALSE(in.hasAxis("Nope"));
    // An unknown name reads as a resting axis, so only hasAxis tells the two apart.
    EXPECT_FLOAT_EQ(in.getAxis("Nope"), 0);
    EXPECT_FLOAT_EQ(in.getAxisRaw("Nope"), 0);
}
