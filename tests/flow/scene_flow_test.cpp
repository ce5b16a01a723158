/*
 * Drives the scene changes from start-up through menu and level, and checks what happens around
 * them: waits, pause state, sound volume, loading covers, the rate panel and the application
 * buttons. Waits are measured in frames of 1/60 s, with a small margin for the frame in which a
 * load takes effect. Whether a wait counts real time or game time is tested by setting the time
 * scale to 0. Links and quit requests are checked through the log and the app object.
 */
#include "flow/menu/rate_us_panel.h"
#include "flow_fixture.h"
#include "host/app.h"
#include "host/audio.h"

using flow_testing::GameTest;

TEST_F(GameTest, StartUpGoesToTheMenuAndKeepsTheBootstrapObject) {
    load("Bootstrap");
    step();
    EXPECT_EQ(scene(), "mainmenu");
    ASSERT_NE(world().findPath("Zandor"), nullptr);
    EXPECT_EQ(world().time().timeScale(), 1);
    ASSERT_FALSE(log().entries().empty());
    const auto& last = log().entries().back();
    EXPECT_EQ(last.text, "mainmenu");
    EXPECT_EQ(last.level, host::LogLevel::Error);
}

TEST_F(GameTest, LoadSceneWaitsExceptForTheCapitalisedMenuName) {
    struct Case {
        const char* name;
        int minFrames, maxFrames;
    } cases[] = {
        {"Mainmenu", 1, 2},   // starts loading in the same frame
        {"mainmenu", 54, 56}, // 0.9 s at 60 frames a second, then the load
        {"GamePlay", 54, 56},
    };
    for (const Case& c : cases) {
        // Each case starts again from "GamePlay", since the previous one has switched the scene.
        load("GamePlay");
        manager().LoadScene(c.name);
        const int frames = framesUntilSceneChanges(200);
        EXPECT_GE(frames, c.minFrames) << c.name;
        EXPECT_LE(frames, c.maxFrames) << c.name;
    }
}

TEST_F(GameTest, LoadSceneUnpausesButSelectionWaitsForGameTime) {
    load("GamePlay");
    world().time().setTimeScale(0);
    world().audio().setMasterVolume(0);
    // This call leaves the time scale at 0, so its wait in game time cannot end. LoadScene below
    // sets time and volume back to 1 first, and its own wait then runs.
    manager().LoadSceneSelection();
    EXPECT_EQ(framesUntilSceneChanges(120), -1) << "paused: the 0.9 s never pass";

    load("GamePlay");
    world().time().setTimeScale(0);
    world().audio().setMasterVolume(0);
    manager().LoadScene("mainmenu");
    EXPECT_EQ(world().time().timeScale(), 1);
    EXPECT_EQ(world().audio().masterVolume(), 1);
    EXPECT_GT(framesUntilSceneChanges(120), 0);
    EXPECT_EQ(scene(), "mainmenu");
}

TEST_F(GameTest, SceneChangesRestoreTheBootstrapVolumeExceptForTheIntro) {
    load("Bootstrap");
    step();
    // The object lives on across scene loads, so the pointer stays usable and the same source is
    // checked after each change.
    auto* source = object("Zandor").getComponent<host::AudioSource>();
    source->volume = 0.2f;
    world().scenes().load("Intro play");
    step();
    EXPECT_EQ(scene(), "Intro play");
    EXPECT_FLOAT_EQ(source->volume, 0.2f);
    world().scenes().load("GamePlay");
    step();
    EXPECT_FLOAT_EQ(source->volume, 1.0f);
}

TEST_F(GameTest, LoadingCoversOneInRealTimeOneInGameTime) {
    load("GamePlay");
    world().time().setTimeScale(0);
    step(119); // just under 2 real seconds
    EXPECT_TRUE(object("Canvas/Loading Cover").activeSelf());
    // The level's cover lasts 2 s of real time: still there after 119 frames, gone by 121, though
    // game time stands still.
    step(2);
    EXPECT_FALSE(object("Canvas/Loading Cover").activeSelf());

    load("mainmenu");
    world().time().setTimeScale(0);
    step(); // the menu's cover sets the time scale back to 1 first
    // With the step before, this makes 179 frames, just short of the 3 s of the menu's cover; two
    // more pass it.
    step(178);
    EXPECT_TRUE(object("Canvas/loading").activeSelf());
    step(2);
    EXPECT_FALSE(object("Canvas/loading").activeSelf());
    EXPECT_TRUE(object("Canvas/Menu Panel").activeSelf());
}

TEST_F(GameTest, TheRateUsPanelShowsOnAboutTwoOfThreeStartsUntilRated) {
    int shown = 0;
    const int starts = 120;
    for (int seed = 1; seed <= starts; ++seed) {
        // Every start gets its own seed, so the 120 results vary but repeat exactly from run to
        // run.
        open(static_cast<std::uint64_t>(seed));
        load("mainmenu");
        step();
        shown += object("Canvas/Rate Panel").activeSelf() ? 1 : 0;
        EXPECT_TRUE(log().contains("rate case is true"));
    }
    // Two thirds of 120 is 80; integer division makes the limits 66 and 93, so 67 to 92 showings
    // pass.
    EXPECT_GT(shown, starts * 55 / 100);
    EXPECT_LT(shown, starts * 78 / 100);

    open(1);
    load("mainmenu");
    object("Canvas").getComponent<RateUsPanel>()->RateGame();
    EXPECT_EQ(settings().getInt("rate"), 1);
    EXPECT_TRUE(log().contains("open url: market://details?id=com.zandor.triform"));
    // Without the saved rating, ten hidden starts in a row would be a chance of about 1 in 59000,
    // so ten are enough to show that it counts.
    for (int start = 0; start < 10; ++start) {
        load("mainmenu");
        step();
        EXPECT_FALSE(object("Canvas/Rate Panel").activeSelf());
    }
}

TEST_F(GameTest, ApplicationButtonsQuitAndOpenLinks) {
    load("GamePlay");
    manager().openUrl("https://example.com/help");
    manager().RateUS();
    manager().QuitGame();
    EXPECT_TRUE(log().contains("open url: https://example.com/help"));
    EXPECT_TRUE(log().contains("open url: market://details?id=com.zandor.triform"));
    EXPECT_TRUE(world().app().quitRequested());
}
