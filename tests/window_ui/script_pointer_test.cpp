// The script's pointer: `pointer X Y` puts the mouse pointer where a person's
// would be, for the window's widgets to take the script's left button there;
// `tap X Y` presses the widgets at a point itself.
#include "run.h"
#include "script.h"
#include "support/script_run.h"

#include "support/world_fixture.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

TEST(ScriptPointer, ReadsAPointAndRefusesWhatIsNotOne) {
    const app::Script s = app::parseScript("at 1.5 pointer 320 -12.5\n", "t.txt");
    ASSERT_EQ(s.commands.size(), 1u);
    EXPECT_EQ(s.commands[0].op, app::Op::Pointer);
    EXPECT_EQ(s.commands[0].point, (host::Vec2{320, -12.5f}));
    for (const char* bad : {"at 1 pointer 320\n", "at 1 pointer x 2\n", "at 1 pointer 1 2 3\n"})
        EXPECT_THROW(app::parseScript(bad, "t.txt"), app::ScriptError) << bad;
}

// Probes the pointer's place as the game reads it.
class PointerProbe : public host::Component {
public:
    void update() override {
        const host::Vec2 p = world().input().mousePosition();
        seen = std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y));
    }
    std::string seen;
    static void reflect(host::TypeBuilder<PointerProbe>& t) { t.field("seen", &PointerProbe::seen); }
};

} // namespace

TRIFORM_COMPONENT(PointerProbe)

// A probe reads before its frame runs, so it sees the frame before.
TEST(ScriptPointer, MovesTheMouseTheGameReadsFromTheFrameItFallsOn) {
    testing_support::ScriptRun run;
    const std::string printed =
        run.play("frame 2 pointer 640 360\nframe 2 probe P PointerProbe.seen\n"
                 "frame 3 pointer 10 20\nframe 3 probe P PointerProbe.seen\n"
                 "frame 4 probe P PointerProbe.seen\n",
                 R"({"name": "t", "objects": [{"name": "P", "components": [{"type": "PointerProbe"}]}]})");
    EXPECT_EQ(printed, "probe P PointerProbe.seen = 0,0\nprobe P PointerProbe.seen = 640,360\n"
                       "probe P PointerProbe.seen = 10,20\n");
}

// `tap X Y` presses where a finger would, so the lock over level 2 keeps it shut and level 1 opens.
TEST(ScriptPointer, TapsGoThroughTheWidgetsOnTopAtThatPoint) {
    EXPECT_THROW(app::parseScript("at 1 tap 10\n", "t.txt"), app::ScriptError);
    app::SessionOptions options;
    options.content = testing_support::contentDir();
    options.settings = ":memory:";
    options.scene = "mainmenu";
    // On the 1280x720 screen level 1 is centred at (190, 460) from the bottom-left, level 2 at (290, 460).
    std::ostringstream out;
    app::Run run(options,
                 app::parseScript("at 3.5 tap 290 460\nat 3.6 probe Level_manager.LevelNum\n"
                                  "at 3.7 tap 190 460\nat 3.8 probe Level_manager.LevelNum\n",
                                  "t.txt"),
                 out);
    run.play({});
    EXPECT_EQ(out.str(),
              "[1 0.017] rate case is true\n[182 3.033] i am here\nprobe Level_manager.LevelNum = 0\n"
              "probe Level_manager.LevelNum = 1\n");
}
