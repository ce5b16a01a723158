#include "flow/ads/bannersetup_medium_rectangle.h"

#include "flow/ads/ads_script.h"

// Without the bootstrap scene's advert owner there is nothing to ask.
void bannersetupMediumRectangle::onEnable() {
    if (AdsScript* ads = AdsScript::instance.get()) {
        ads->destroybanner();
        ads->RequestBannernative();
    }
}

TRIFORM_COMPONENT(bannersetupMediumRectangle)
