/*
 * Checks when the headless advert service counts an advert as ready and what it reports as shown.
 * Two settings steer it: a load time in seconds for interstitials and a ready flag for videos. The
 * tests write those settings, initialise the service, make requests through the host interfaces
 * and step the world where loading takes time. They then read the outcome from the displayed text,
 * the loaded state or the log.
 */
#include "engine/engine.h"
#include "engine/services/headless_adverts.h"
#include "support/world_fixture.h"

#include <string>

namespace {

using engine::HeadlessAdverts;

class HeadlessAdvertsTest : public testing_support::WorldTest {
protected:
    host::AdvertService& ads() { return world().adverts(); }
    host::VideoAdService& video() { return world().videoAdverts(); }
    const HeadlessAdverts& shown() { return engine().adverts(); }
    // Only asks for the load; whether the advert becomes ready depends on the settings and on
    // initialisation.
    host::InterstitialAd loadOne() {
        host::InterstitialAd ad = ads().createInterstitial("unit");
        ads().loadInterstitial(ad, ads().defaultRequest());
        return ad;
    }
};

TEST_F(HeadlessAdvertsTest, NothingIsReadyBeforeInitialising) {
    // Both settings are at their most willing, so the missing initialisation is all that holds the
    // adverts back.
    world().settings().setFloat(HeadlessAdverts::kInterstitialLoadSecondsKey, 0);
    world().settings().setInt(HeadlessAdverts::kVideoReadyKey, 1);
    const host::InterstitialAd ad = loadOne();
    const host::BannerView banner = ads().createBanner("unit", host::AdSize::banner(), host::AdPosition::Top);
    ads().loadBanner(banner, ads().defaultRequest());
    step(10);
    EXPECT_FALSE(ads().isLoaded(ad));
    EXPECT_FALSE(video().isReady());
    EXPECT_EQ(shown().bannerText(), "none");
    // The interstitial was created first, yet this is banner 1: the two kinds are numbered
    // separately.
    EXPECT_TRUE(log().contains("banner 1 not loaded: adverts not initialised"));
}

TEST_F(HeadlessAdvertsTest, ReadinessFollowsTheSettings) {
    struct Case {
        const char* name;
        void (*write)(host::Settings&);
        bool loadedAfterOneSecond, loadedAfterThree;
    } cases[] = {
        {"unset", [](host::Settings&) {}, false, false},
        {"negative", [](host::Settings& s) { s.setFloat(HeadlessAdverts::kInterstitialLoadSecondsKey, -1); },
         false, false},
        {"2.5 s", [](host::Settings& s) { s.setFloat(HeadlessAdverts::kInterstitialLoadSecondsKey, 2.5f); },
         false, true},
        {"whole seconds as an int",
         [](host::Settings& s) { s.setInt(HeadlessAdverts::kInterstitialLoadSecondsKey, 2); }, false, true},
        {"at once", [](host::Settings& s) { s.setInt(HeadlessAdverts::kInterstitialLoadSecondsKey, 0); },
         true, true},
        {"not a number",
         [](host::Settings& s) { s.setString(HeadlessAdverts::kInterstitialLoadSecondsKey, "2"); }, false,
         false},
    };
    for (const Case& c : cases) {
        // Runs again for each row so that settings and elapsed time from the row before do not
        // carry over.
        SetUp();
        c.write(world().settings());
        ads().initialize("app");
        const host::InterstitialAd ad = loadOne();
        // 60 steps make one second, too early for the 2 s and 2.5 s rows; the 120 below bring the
        // total to three.
        step(60);
        EXPECT_EQ(ads().isLoaded(ad), c.loadedAfterOneSecond) << c.name;
        world().time().setTimeScale(0); // loading runs on real time
        step(120);
        EXPECT_EQ(ads().isLoaded(ad), c.loadedAfterThree) << c.name;
    }
}

TEST_F(HeadlessAdvertsTest, AnInterstitialShowsOnceAndAVideoAsOftenAsReady) {
    world().settings().setInt(HeadlessAdverts::kInterstitialLoadSecondsKey, 0);
    ads().initialize("app");
    video().initialize("game", false);
    const host::InterstitialAd ad = loadOne();
    // With a load time of 0 the advert is ready without a step. The first show uses it up and the
    // second only logs.
    ads().showInterstitial(ad);
    ads().showInterstitial(ad);
    EXPECT_FALSE(ads().isLoaded(ad));
    EXPECT_EQ(shown().fullScreenText(), "interstitial 1");
    EXPECT_TRUE(log().contains("interstitial 1 is not loaded"));

    video().show();
    EXPECT_EQ(shown().fullScreenText(), "interstitial 1") << "the video is never ready by default";
    world().settings().setInt(HeadlessAdverts::kVideoReadyKey, 1);
    video().show();
    video().show();
    // The count is 2 because the call made before the flag was set did not count as a showing.
    EXPECT_EQ(shown().fullScreenText(), "video 2");
}

TEST_F(HeadlessAdvertsTest, HandlesItNeverGaveOutAreIgnored) {
    ads().initialize("app");
    // Nothing has been created in this test, so zero, a negative number and a plausible id are all
    // unknown handles.
    for (int id : {0, -1, 7}) {
        ads().loadBanner({id}, ads().defaultRequest());
        ads().destroyBanner({id});
        ads().loadInterstitial({id}, ads().defaultRequest());
        EXPECT_FALSE(ads().isLoaded({id}));
        ads().showInterstitial({id});
    }
    EXPECT_EQ(shown().bannerText(), "none");
    EXPECT_EQ(shown().fullScreenText(), "none");
}

} // namespace
