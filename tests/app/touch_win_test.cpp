// Level 1 won by touch alone, the way tests/web/touch_player.mjs plays it in the browser: a thumb circles
// the stick so the robot sweeps round where it stands, while other fingers keep tapping Fire and Missile.
// Nothing in the play looks at the enemies or at the frame: it must win at any of the frame rates and
// seeds below, or a change has made the level unwinnable on a phone.
#include "run.h"

#include "host/game_object.h"
#include "host/settings.h"
#include "host/ui.h"
#include "host/world.h"
#include "support/scene_run.h"
#include "support/world_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <sstream>
#include <string>

namespace {

constexpr int kWidth = 1280, kHeight = 720;

struct Pace {
    float fps;
    std::uint64_t seed;
};

void PrintTo(const Pace& p, std::ostream* out) { *out << p.fps << " fps, seed " << p.seed; }

class TouchWin : public testing::TestWithParam<Pace> {
protected:
    TouchWin() : run_(options(), app::Script{}, log_) {}

    static app::SessionOptions options() {
        app::SessionOptions o = testing_support::sceneRun("mainmenu");
        o.fps = GetParam().fps;
        o.seed = GetParam().seed;
        return o;
    }

    double now() { return run_.world().time().realTime(); }

    void frame() {
        run_.step();
        run_.view(kWidth, kHeight);
    }

    void framesFor(double seconds) {
        for (const double end = now() + seconds; now() < end;)
            frame();
    }

    host::UiRect widget(const std::string& name) {
        for (const host::ViewWidget& w : run_.view(kWidth, kHeight).widgets)
            if (w.name == name) return w.rect;
        ADD_FAILURE() << "no widget " << name;
        return {};
    }

    // Down on this frame, up on the next: the button clicks on the way up.
    void tap(host::Vec2 at, int finger) {
        run_.touch(at.x, at.y, true, true, finger);
        frame();
        run_.touch(at.x, at.y, false, false, finger);
    }

    bool shown(const char* path) {
        const host::GameObject* o = run_.world().findPath(path);
        return o && o->activeInHierarchy();
    }

    std::ostringstream log_;
    app::Run run_;
};

TEST_P(TouchWin, SweepingTheStickWhileTappingFireAndMissileWinsLevel1) {
    ASSERT_TRUE(run_.started());
    // The menu's loading cover lifts after 3 s, the level's 2 s after it starts.
    framesFor(3.5);
    tap(widget("Level 1").center(), 0);
    for (const double end = now() + 10; !run_.world().findPath("Canvas/Score Text") && now() < end;)
        frame();
    ASSERT_NE(run_.world().findPath("Canvas/Score Text"), nullptr) << "level 1 did not load";
    framesFor(2.6);

    const host::UiRect stick = widget("Joystick");
    const host::Vec2 fire = widget("Fire").center(), missile = widget("Missile").center();
    const float reach = 0.3f * std::min(stick.w, stick.h) / 2;
    const double start = now();
    run_.touch(stick.center().x, stick.center().y - 5, true, true, 0);
    double nextFire = 0, nextMissile = 0.25;
    // The level's timer gives 60 s; past that it is lost.
    while (!shown("Canvas/Complete Panel") && now() - start < 60) {
        const double t = now() - start;
        const double a = 2 * std::numbers::pi * t / 6;
        run_.touch(stick.center().x + reach * static_cast<float>(std::sin(a)),
                   stick.center().y - reach * static_cast<float>(std::cos(a)), false, true, 0);
        if (t >= nextFire) {
            nextFire = t + 0.15;
            tap(fire, 1);
        } else if (t >= nextMissile) {
            nextMissile = t + 0.5;
            tap(missile, 2);
        }
        frame();
    }
    EXPECT_TRUE(shown("Canvas/Complete Panel")) << "level 1 not won in " << now() - start << " s:\n"
                                                << log_.str();
    EXPECT_TRUE(shown("Canvas/Target Achieved"));
    EXPECT_EQ(log_.str().find("] fail\n"), std::string::npos) << log_.str();
    // Each kill from the target on, until the panel shows 2 s later, pays the win again.
    EXPECT_GE(run_.world().settings().getInt("coins"), 500) << "the win pays its coins";
    EXPECT_EQ(run_.world().settings().getInt("lock"), 2) << "the win opens level 2";
}

INSTANTIATE_TEST_SUITE_P(FrameRatesAndSeeds, TouchWin,
                         testing::Values(Pace{30, 1}, Pace{30, 4}, Pace{50, 2}, Pace{50, 5}, Pace{60, 3},
                                         Pace{60, 6}),
                         [](const testing::TestParamInfo<Pace>& p) {
                             return std::to_string(static_cast<int>(p.param.fps)) + "fps_seed" +
                                    std::to_string(p.param.seed);
                         });

} // namespace
