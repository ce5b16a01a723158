#pragma once
// The two advert services the game places adverts through: banners and
// interstitials from one, videos from the other. Handles name what a service
// made; a handle the service no longer knows is ignored.
#include <string_view>

namespace host {

struct AdSize {
    int width = 0;
    int height = 0;
    static constexpr AdSize banner() { return {320, 50}; }
    static constexpr AdSize mediumRectangle() { return {300, 250}; }
};

enum class AdPosition { Top, TopLeft };

// What a load asks for; the game only ever sends the default.
struct AdRequest {};

struct BannerView {
    int id = 0;
    explicit operator bool() const { return id != 0; }
};

struct InterstitialAd {
    int id = 0;
    explicit operator bool() const { return id != 0; }
};

class AdvertService {
public:
    virtual ~AdvertService() = default;
    virtual void initialize(std::string_view applicationId) = 0;
    AdRequest defaultRequest() const { return {}; }
    virtual BannerView createBanner(std::string_view unitId, AdSize size, AdPosition position) = 0;
    virtual void loadBanner(BannerView banner, const AdRequest& request) = 0;
    virtual void destroyBanner(BannerView banner) = 0;
    virtual InterstitialAd createInterstitial(std::string_view unitId) = 0;
    virtual void loadInterstitial(InterstitialAd ad, const AdRequest& request) = 0;
    virtual bool isLoaded(InterstitialAd ad) const = 0;
    virtual void showInterstitial(InterstitialAd ad) = 0;
};

// Plays the service's default placement.
class VideoAdService {
public:
    virtual ~VideoAdService() = default;
    virtual void initialize(std::string_view gameId, bool testMode) = 0;
    virtual bool isReady() const = 0;
    virtual void show() = 0;
};

} // namespace host
