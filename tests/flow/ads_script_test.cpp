/*
 * Drives the advert script through a headless world and checks what ends up on screen and in the
 * log. Settings decide whether an interstitial or a video becomes available; a scene with one
 * owner and several inactive panels is then loaded, and adverts are triggered by activating a
 * panel or calling an operation by name. The results are read back from the headless adverts,
 * whose texts carry a running number, so an expected "video 2" also proves that an earlier video
 * was shown. Settings must be written before the scene loads, because the owner makes its first
 * requests as it starts.
 */
#include "engine/engine.h"
#include "engine/services/headless_adverts.h"
#include "flow/ads/ads_script.h"
#include "host/reflect.h"
#include "support/world_fixture.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

using engine::HeadlessAdverts;

// The advert owner and one closed panel per trigger kind.
constexpr const char* kScene = R"({"name": "t", "objects": [
    {"name": "Ads", "components": [{"type": "AdsScript"}]},
    {"name": "Selection", "active": false, "components": [{"type": "selectionad"}]},
    {"name": "Selection 2", "active": false, "components": [{"type": "selectionads"}]},
    {"name": "Video Panel", "active": false, "components": [{"type": "selectionadswithvelmoads"}]},
    {"name": "Fail Panel", "active": false, "components": [{"type": "LosePanalAds"}]},
    {"name": "Top Banner", "active": false, "components": [{"type": "bannersetup"}]},
    {"name": "Rectangle", "active": false, "components": [{"type": "bannersetupMediumRectangle"}]}]})";

class AdvertsTest : public testing_support::WorldTest {
protected:
    // The owner is held in a static, which would otherwise carry over from one world to the next.
    AdvertsTest() : WorldTest({.resets = {[] { AdsScript::instance = nullptr; }}}) {}

    // Interstitials load after `seconds` (none: never); the video is ready or never.
    void start(std::optional<float> seconds, bool video) {
        // No value leaves the key unwritten, which differs from 0: with 0 the interstitial can be
        // shown right after `start`, without it none ever arrives.
        if (seconds) world().settings().setFloat(HeadlessAdverts::kInterstitialLoadSecondsKey, *seconds);
        if (video) world().settings().setInt(HeadlessAdverts::kVideoReadyKey, 1);
        load(kScene);
        step();
    }
    const HeadlessAdverts& adverts() { return engine().adverts(); }
    // As a designer binding reaches it: by name.
    void call(const std::string& operation) {
        AdsScript* ads = AdsScript::instance.get();
        // A fatal assertion in a helper leaves the helper alone; the calling test carries on with
        // its own checks.
        ASSERT_NE(ads, nullptr);
        const host::OperationInfo* op = ads->type().operation(operation);
        ASSERT_NE(op, nullptr) << operation;
        op->call(ads, {});
    }
    void open(const char* panel) { object(panel).setActive(true); }
    void close(const char* panel) { object(panel).setActive(false); }
    std::vector<std::string> bannerLines() {
        // "requesting banner" is compared whole because it doesn't begin with "banner";
        // interstitial and video lines are dropped, while the log's order is kept.
        std::vector<std::string> out;
        for (const std::string& t : logTexts())
            if (t.starts_with("banner") || t == "requesting banner") out.push_back(t);
        return out;
    }
};

TEST_F(AdvertsTest, StartInitialisesBothServicesAndRequestsAnInterstitial) {
    start(0, false);
    // The whole log is compared, so an extra line or a changed order fails, and so would a banner
    // requested without being asked for.
    EXPECT_EQ(logTexts(), (std::vector<std::string>{
                              "adverts: initialised with triform-adverts-app",
                              "interstitial 1 created: triform-interstitial", "interstitial 1 loading",
                              "video adverts: initialised with triform-video, test mode off"}));
    EXPECT_EQ(AdsScript::instance.get(), object("Ads").getComponent<AdsScript>());
}

TEST_F(AdvertsTest, WrittenIdentifiersReplaceOurs) {
    world().settings().setString("advertApplicationId", "app-x");
    world().settings().setString("bannerUnitId", "banner-x");
    world().settings().setString("interstitialUnitId", "interstitial-x");
    world().settings().setString("videoGameId", "game-x");
    start(std::nullopt, false);
    // Starting creates no banner, so one has to be requested before its identifier shows up in the
    // log.
    call("RequestBanner");
    for (const char* line :
         {"adverts: initialised with app-x", "interstitial 1 created: interstitial-x",
          "video adverts: initialised with game-x, test mode off", "banner 1 created: banner-x 320x50 top"})
        EXPECT_TRUE(log().contains(line)) << line;
}

TEST_F(AdvertsTest, EachPlacementFollowsItsOrderOfPreference) {
    // `shown` is the expected full-screen text for one mix of available adverts. The fail panel,
    // for instance, prefers the video and falls back to the interstitial, whereas
    // `ShowInterstitial` has no fallback and gives "none" with just a video ready.
    struct Case {
        const char* placement; // a panel to open, or an operation to call
        bool interstitial, video;
        const char* shown;
    } cases[] = {
        {"Fail Panel", true, true, "video 1"},
        {"Fail Panel", true, false, "interstitial 1"},
        {"Selection", true, true, "interstitial 1"},
        {"Selection", false, true, "video 1"},
        {"Selection 2", true, true, "interstitial 1"},
        {"Video Panel", true, true, "video 1"},
        {"Video Panel", true, false, "interstitial 1"},
        {"VelmoAds", true, true, "video 1"},
        {"CompletePanalAds", true, true, "video 1"},
        {"CompletePanalAds", true, false, "interstitial 1"},
        {"PausePanalAds", true, true, "video 1"},
        {"PausePanalAds", false, false, "none"},
        {"SelectionSceneAds", true, true, "interstitial 1"},
        {"SelectionSceneAdswithvelmo", true, true, "interstitial 1"},
        {"SelectionSceneAdswithvelmo", false, true, "video 1"},
        {"SelectionSceneAdswithvelmo", false, false, "none"},
        {"ShowInterstitial", false, true, "none"},
        {"ShowInterstitial", true, true, "interstitial 1"},
    };
    for (const Case& c : cases) {
        // A fresh world per row restarts the numbering, which is why the expected texts all end in
        // 1.
        SetUp();
        start(c.interstitial ? std::optional<float>(0) : std::nullopt, c.video);
        // Panels and operations share the `placement` column; a name found in the scene is a
        // panel, even while inactive, so no operation may be named like an object.
        if (world().findPath(c.placement))
            open(c.placement);
        else
            call(c.placement);
        EXPECT_EQ(adverts().fullScreenText(), c.shown)
            << c.placement << " interstitial " << c.interstitial << " video " << c.video;
    }
}

TEST_F(AdvertsTest, AShownInterstitialIsReplacedAtOnceAndTheNextPlacementFallsBack) {
    start(2, true);
    step(150); // 2.5 s: the first interstitial has loaded
    open("Selection");
    EXPECT_EQ(adverts().fullScreenText(), "interstitial 1");
    const auto lines = logTexts();
    // Needs the copy in `lines`, so that both iterators belong to the same vector. The three lines
    // show that the replacement is requested in the same call that shows the first interstitial.
    const std::vector<std::string> tail(lines.end() - 3, lines.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"interstitial 1 shown",
                                              "interstitial 2 created: triform-interstitial",
                                              "interstitial 2 loading"}));
    open("Selection 2");
    EXPECT_EQ(adverts().fullScreenText(), "video 1") << "the new interstitial is still loading";
    // 100 steps at 60 a second are about 1.67 s, short of the 2 s load, so the video steps in
    // again. The 30 steps further down bring it to 130, about 2.17 s, and interstitial 2 is ready.
    step(100);
    call("SelectionSceneAds");
    EXPECT_EQ(adverts().fullScreenText(), "video 2") << "1.7 s after its request";
    step(30);
    call("SelectionSceneAds");
    EXPECT_EQ(adverts().fullScreenText(), "interstitial 2");
}

TEST_F(AdvertsTest, AnInterstitialThatNeverLoadsLeavesTheVideoAlone) {
    start(std::nullopt, true);
    // Ten seconds pass, enough to show that waiting alone brings neither an interstitial nor a
    // second request.
    step(600);
    for (int i = 0; i < 3; ++i)
        call("SelectionSceneAds");
    EXPECT_EQ(adverts().fullScreenText(), "video 3");
    const auto lines = logTexts();
    // The one match is the request made at start; the three videos shown since add none.
    EXPECT_EQ(
        std::count_if(lines.begin(), lines.end(),
                      [](const std::string& l) { return l.ends_with("created: triform-interstitial"); }),
        1)
        << "a new request follows only a show";
}

TEST_F(AdvertsTest, TopBannerAndRectangleReplaceEachOther) {
    start(std::nullopt, false);
    open("Top Banner");
    EXPECT_EQ(adverts().bannerText(), "banner 1 320x50 top");
    open("Rectangle");
    EXPECT_EQ(adverts().bannerText(), "banner 2 300x250 top-left");
    // The top panel is still active although its banner has been replaced, so it must be closed
    // first for the reopening to count as an activation.
    close("Top Banner");
    open("Top Banner");
    EXPECT_EQ(adverts().bannerText(), "banner 3 320x50 top");
    // Each old banner is destroyed before its successor is created, so two never exist together.
    // "requesting banner" appears for the top banner and not for the rectangle.
    EXPECT_EQ(bannerLines(),
              (std::vector<std::string>{"requesting banner", "banner 1 created: triform-banner 320x50 top",
                                        "banner 1 loaded", "banner 1 destroyed",
                                        "banner 2 created: triform-banner 300x250 top-left",
                                        "banner 2 loaded", "banner 2 destroyed", "requesting banner",
                                        "banner 3 created: triform-banner 320x50 top", "banner 3 loaded"}));
}

TEST_F(AdvertsTest, DestroyingTheBannerTwiceOrBeforeAnyIsHarmless) {
    start(std::nullopt, false);
    // With no banner yet, the call must leave no trace in the log either.
    call("destroybanner");
    EXPECT_TRUE(bannerLines().empty());
    EXPECT_EQ(adverts().bannerText(), "none");
    call("RequestBanner");
    call("destroybanner");
    call("destroybanner");
    EXPECT_EQ(adverts().bannerText(), "none");
    const auto lines = bannerLines();
    // Two calls but one line: the second finds nothing left to destroy.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "banner 1 destroyed"), 1);
}

TEST_F(AdvertsTest, TheOwnerOutlivesSceneChangesAndTriggersWithoutItDoNothing) {
    start(0, false);
    // This scene has no owner of its own and its panel is active from the outset, so the
    // interstitial can come only from the owner kept from the first scene. No video is ready,
    // hence the fallback.
    load(R"({"name": "next", "objects": [
        {"name": "Fail Panel", "components": [{"type": "LosePanalAds"}]}]})");
    step();
    EXPECT_EQ(adverts().fullScreenText(), "interstitial 1") << "the kept owner placed it";

    // Starts again without the kept owner; otherwise the bare scene would still find one and place
    // adverts.
    SetUp();
    load(R"({"name": "bare", "objects": [
        {"name": "Fail Panel", "components": [{"type": "LosePanalAds"}]},
        {"name": "Top Banner", "components": [{"type": "bannersetup"}]}]})");
    step();
    // An empty log means the triggers stop before any request, as even "requesting banner" is
    // absent.
    EXPECT_TRUE(logTexts().empty());
    EXPECT_EQ(adverts().bannerText(), "none");
}

} // namespace
