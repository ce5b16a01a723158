/*
 * Turns the menu and panel hooks into calls on the host's two advert services, one for banners and
 * interstitials, one for videos. `awake` publishes the component through `instance`, and `start`
 * initialises both services and asks for the first interstitial. The public placement methods
 * differ only in which kind they try first; the shared helpers report whether something was shown,
 * which decides if the second kind is tried.
 */
#include "flow/ads/ads_script.h"

#include "host/log.h"
#include "host/service_settings.h"
#include "host/world.h"

host::Ref<AdsScript> AdsScript::instance;

void AdsScript::reflect(host::TypeBuilder<AdsScript>& t) {
    t.staticField("instance", &AdsScript::instance)
        .op("RequestInterstitial", &AdsScript::RequestInterstitial)
        .op("RequestBanner", &AdsScript::RequestBanner)
        .op("RequestBannernative", &AdsScript::RequestBannernative)
        .op("destroybanner", &AdsScript::destroybanner)
        .op("ShowInterstitial", &AdsScript::ShowInterstitial)
        .op("VelmoAds", &AdsScript::VelmoAds)
        .op("SelectionSceneAds", &AdsScript::SelectionSceneAds)
        .op("CompletePanalAds", &AdsScript::CompletePanalAds)
        .op("FailPanalAds", &AdsScript::FailPanalAds)
        .op("PausePanalAds", &AdsScript::PausePanalAds)
        .op("SelectionSceneAdswithvelmo", &AdsScript::SelectionSceneAdswithvelmo);
}

void AdsScript::awake() {
    instance = this;
    // A scene change clears objects that are not kept, and `instance` would then have nothing to
    // reach.
    world().keepAcrossScenes(gameObject());
}

void AdsScript::start() {
    host::Settings& s = world().settings();
    world().adverts().initialize(host::serviceSetting(s, host::kAdvertApplicationId));
    RequestInterstitial();
    world().videoAdverts().initialize(host::serviceSetting(s, host::kVideoGameId), false);
}

// Replaces the handle and begins a load; `showLoadedInterstitial` later checks whether that load
// has finished.
void AdsScript::RequestInterstitial() {
    host::AdvertService& ads = world().adverts();
    interstitial =
        ads.createInterstitial(host::serviceSetting(world().settings(), host::kInterstitialUnitId));
    ads.loadInterstitial(interstitial, ads.defaultRequest());
}

// Overwrites `bannerView` without destroying the banner it held, so callers run `destroybanner`
// first, as the banner panels do.
void AdsScript::requestBanner(host::AdSize size, host::AdPosition position) {
    host::AdvertService& ads = world().adverts();
    bannerView =
        ads.createBanner(host::serviceSetting(world().settings(), host::kBannerUnitId), size, position);
    ads.loadBanner(bannerView, ads.defaultRequest());
}

void AdsScript::RequestBanner() {
    host::logInfo("requesting banner");
    requestBanner(host::AdSize::banner(), host::AdPosition::Top);
}

void AdsScript::RequestBannernative() {
    requestBanner(host::AdSize::mediumRectangle(), host::AdPosition::TopLeft);
}

void AdsScript::destroybanner() {
    if (bannerView) world().adverts().destroyBanner(bannerView);
}

bool AdsScript::showLoadedInterstitial() {
    if (!world().adverts().isLoaded(interstitial)) return false;
    world().adverts().showInterstitial(interstitial);
    // Must follow the show, because it replaces the handle being shown.
    RequestInterstitial();
    return true;
}

bool AdsScript::showReadyVideo() {
    if (!world().videoAdverts().isReady()) return false;
    world().videoAdverts().show();
    return true;
}

void AdsScript::ShowInterstitial() { showLoadedInterstitial(); }

// At most one advert appears per call; when neither kind is ready, nothing is shown and nothing
// waits.
void AdsScript::videoFirst() {
    if (!showReadyVideo()) showLoadedInterstitial();
}

void AdsScript::interstitialFirst() {
    if (!showLoadedInterstitial()) showReadyVideo();
}

void AdsScript::VelmoAds() { videoFirst(); }
void AdsScript::SelectionSceneAds() { interstitialFirst(); }
void AdsScript::CompletePanalAds() { videoFirst(); }
void AdsScript::FailPanalAds() { videoFirst(); }
void AdsScript::PausePanalAds() { videoFirst(); }
void AdsScript::SelectionSceneAdswithvelmo() { interstitialFirst(); }

TRIFORM_COMPONENT(AdsScript)
