#include "flow/ads/bannersetup.h"

#include "flow/ads/ads_script.h"

// Without the bootstrap scene's advert owner there is nothing to ask.
void bannersetup::onEnable() {
    if (AdsScript* ads = AdsScript::instance.get()) {
        ads->destroybanner();
        ads->RequestBanner();
    }
}

TRIFORM_COMPONENT(bannersetup)
