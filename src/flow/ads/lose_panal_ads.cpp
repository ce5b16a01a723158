#include "flow/ads/lose_panal_ads.h"

#include "flow/ads/ads_script.h"

// Without the bootstrap scene's advert owner there is nothing to ask.
void LosePanalAds::onEnable() {
    if (AdsScript* ads = AdsScript::instance.get()) ads->FailPanalAds();
}

TRIFORM_COMPONENT(LosePanalAds)
