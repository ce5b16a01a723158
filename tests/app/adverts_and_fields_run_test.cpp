/*
 * Plays short scripts through the triform program and compares its whole stdout with the expected
 * text. The fixture writes a manifest and one scene into a scratch content folder; run() saves the
 * script beside it and starts the program with in-memory settings, so runs share no saved values.
 * The scene's AdsScript logs its start-up in frame 1, which is why those lines turn up in both
 * expected outputs. Commands for frame N run while the clock still reads N-1, so a call in frame 2
 * is logged as [1 0.017].
 */
#include "triform_process.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using app_test::Outcome;
using app_test::writeFile;

// Objects are wired by name: Panel finds its two inputs and its output text through these strings,
// so renaming an object here means renaming it there and in the scripts. Ending an edit in Per
// runs SetRisk before calculatePErcetage, while Amount only recalculates.
constexpr const char* kBoot = R"({"name": "Boot", "objects": [
  {"name": "Ads", "components": [{"type": "AdsScript"}]},
  {"name": "Per", "components": [{"type": "InputField", "onEndEdit": [
    {"target": "Panel", "call": "Fxcalulator.SetRisk"},
    {"target": "Panel", "call": "Fxcalulator.calculatePErcetage"}]}]},
  {"name": "Amount", "components": [{"type": "InputField", "onEndEdit": [
    {"target": "Panel", "call": "Fxcalulator.calculatePErcetage"}]}]},
  {"name": "Figure", "components": [{"type": "Text"}]},
  {"name": "Panel", "components": [{"type": "Fxcalulator", "PercentageInput": "Per",
    "TotalAmountInput": "Amount", "GBPAUDFigureText": "Figure"}]}]})";

class AdvertsAndFieldsRun : public ::testing::Test {
protected:
    AdvertsAndFieldsRun() {
        writeFile(content / "content.json",
                  R"({"bootstrap": "Boot", "application": {"identifier": "com.test"}})");
        writeFile(content / "scenes" / "boot.json", kBoot);
    }
    Outcome run(const std::string& script) {
        writeFile(scratch / "script.txt", script);
        return app_test::runTriform({"run", "--script", (scratch / "script.txt").string(), "--content",
                                     content.string(), "--settings", ":memory:"},
                                    scratch.dir());
    }

    // content is built from scratch, so scratch must stay declared first: members are initialised
    // in declaration order.
    app_test::Scratch scratch;
    std::filesystem::path content = scratch / "content";
};

TEST_F(AdvertsAndFieldsRun, ScriptsChooseReadinessAndProbeWhatIsShown) {
    const Outcome o = run("before setting adverts.interstitialLoadSeconds 1\n"
                          "frame 1 probe banner\n"
                          "frame 2 call Ads AdsScript.RequestBannernative\n"
                          "frame 2 probe banner\n"
                          "frame 30 call Ads AdsScript.SelectionSceneAds\n"
                          "frame 30 probe advert\n"
                          "frame 70 call Ads AdsScript.SelectionSceneAds\n"
                          "frame 70 probe advert\n");
    EXPECT_EQ(o.status, 0) << o.err;
    // The load begins at 0.017 s and takes the 1 s set by the script. Frame 30 starts at 29/60 =
    // 0.483 s, too early, so the advert probe says none. Frame 70 starts at 69/60 = 1.150 s, past
    // 1.017 s, so interstitial 1 is shown and a second one starts loading.
    EXPECT_EQ(o.out, "probe banner = none\n"
                     "[1 0.017] adverts: initialised with triform-adverts-app\n"
                     "[1 0.017] interstitial 1 created: triform-interstitial\n"
                     "[1 0.017] interstitial 1 loading\n"
                     "[1 0.017] video adverts: initialised with triform-video, test mode off\n"
                     "[1 0.017] banner 1 created: triform-banner 300x250 top-left\n"
                     "[1 0.017] banner 1 loaded\n"
                     "probe banner = banner 1 300x250 top-left\n"
                     "probe advert = none\n"
                     "[69 1.150] interstitial 1 shown\n"
                     "[69 1.150] interstitial 2 created: triform-interstitial\n"
                     "[69 1.150] interstitial 2 loading\n"
                     "probe advert = interstitial 1\n");
}

TEST_F(AdvertsAndFieldsRun, ScriptsTypeIntoFieldsAndEndTheEdit) {
    const Outcome o = run("frame 2 probe text Per\n"
                          "frame 2 set Per InputField.text 2\n"
                          "frame 2 set Amount InputField.text 1000\n"
                          "frame 2 call Per InputField.endEdit\n"
                          "frame 2 probe text Figure\n"
                          "frame 2 call Amount InputField.endEdit\n"
                          "frame 2 probe text Figure\n"
                          "frame 2 probe setting per\n"
                          "frame 3 set Per InputField.text \"1e999\"\n"
                          "frame 3 call Per InputField.endEdit\n"
                          "frame 3 probe setting per\n"
                          "frame 3 probe text Figure\n");
    EXPECT_EQ(o.status, 0) << o.err;
    const std::string adverts = "[1 0.017] adverts: initialised with triform-adverts-app\n"
                                "[1 0.017] interstitial 1 created: triform-interstitial\n"
                                "[1 0.017] interstitial 1 loading\n"
                                "[1 0.017] video adverts: initialised with triform-video, test mode off\n";
    // Amount is filled in before Per's edit ends, so the first calculation already has both values
    // and ending the Amount edit gives the same 2.96. The text 1e999 is beyond the range of a
    // double; ending that edit leaves the stored 2 and the figure as they were.
    EXPECT_EQ(o.out, adverts + "probe text Per = 0\n"
                               "probe text Figure = 2.96\n"
                               "probe text Figure = 2.96\n"
                               "probe setting per = 2\n"
                               "probe setting per = 2\n"
                               "probe text Figure = 2.96\n");
}

} // namespace
