#pragma once
// The run's adverts: the one banner slot (top banner or medium rectangle),
// the current interstitial, and the full-screen placements of the menus and
// panels. Lives on a bootstrap object kept for the whole run and is reached
// through `instance`.
#include "host/adverts.h"
#include "host/reflect.h"

class AdsScript : public host::Component {
public:
    host::BannerView bannerView;
    host::InterstitialAd interstitial;
    static host::Ref<AdsScript> instance;

    void awake() override;
    void start() override;

    void RequestInterstitial();
    void RequestBanner();
    void RequestBannernative();
    void destroybanner();
    void ShowInterstitial();
    void VelmoAds();
    void SelectionSceneAds();
    void CompletePanalAds();
    void FailPanalAds();
    void PausePanalAds();
    void SelectionSceneAdswithvelmo();

    static void reflect(host::TypeBuilder<AdsScript>& t);

private:
    void requestBanner(host::AdSize size, host::AdPosition position);
    // Shows the interstitial if it is loaded, then asks for the next one.
    bool showLoadedInterstitial();
    bool showReadyVideo();
    void videoFirst();
    void interstitialFirst();
};
