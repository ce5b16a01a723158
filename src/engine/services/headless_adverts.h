#pragma once
// Both advert services without a network. Every create, load, show and
// destroy is a log line. What is ready comes from the saved settings, so runs
// and tests can choose it:
//   "adverts.interstitialLoadSeconds"  an interstitial is loaded that many real
//                                      seconds after its load request (0: at
//                                      once); unset or negative: never loads
//   "adverts.videoReady"               1: the video is ready once the video
//                                      service is initialised; else never
// A service that was never initialised has nothing ready.
#include "host/adverts.h"

#include <string>
#include <vector>

namespace host {
class Settings;
class Time;
} // namespace host

namespace engine {

class HeadlessAdverts final : public host::AdvertService, public host::VideoAdService {
public:
    static constexpr const char* kInterstitialLoadSecondsKey = "adverts.interstitialLoadSeconds";
    static constexpr const char* kVideoReadyKey = "adverts.videoReady";

    HeadlessAdverts(const host::Time& time, const host::Settings& settings)
        : time_(time), settings_(settings) {}

    void initialize(std::string_view applicationId) override;
    host::BannerView createBanner(std::string_view unitId, host::AdSize size,
                                  host::AdPosition position) override;
    void loadBanner(host::BannerView banner, const host::AdRequest& request) override;
    void destroyBanner(host::BannerView banner) override;
    host::InterstitialAd createInterstitial(std::string_view unitId) override;
    void loadInterstitial(host::InterstitialAd ad, const host::AdRequest& request) override;
    bool isLoaded(host::InterstitialAd ad) const override;
    void showInterstitial(host::InterstitialAd ad) override;

    void initialize(std::string_view gameId, bool testMode) override;
    bool isReady() const override;
    void show() override;

    // The banner on screen: "banner N WxH top|top-left", or "none".
    std::string bannerText() const;
    // The last full-screen advert shown: "interstitial N", "video N" (the
    // Nth video shown), or "none".
    std::string fullScreenText() const { return fullScreen_; }

private:
    struct Banner {
        std::string unit;
        host::AdSize size;
        host::AdPosition position;
        bool loaded = false;
        bool destroyed = false;
    };
    struct Interstitial {
        std::string unit;
        bool loading = false;
        double loadedAt = 0;
        bool shown = false;
    };

    Banner* banner(host::BannerView view);

    const host::Time& time_;
    const host::Settings& settings_;
    bool initialised_ = false;
    bool videoInitialised_ = false;
    int videosShown_ = 0;
    std::vector<Banner> banners_; // banner N at N - 1
    std::vector<Interstitial> interstitials_;
    std::string fullScreen_ = "none";
};

} // namespace engine
