#include "flow/ads/selectionadswithvelmoads.h"

#include "flow/ads/ads_script.h"

// Without the bootstrap scene's advert owner there is nothing to ask.
void selectionadswithvelmoads::onEnable() {
    if (AdsScript* ads = AdsScript::instance.get()) ads->VelmoAds();
}

TRIFORM_COMPONENT(selectionadswithvelmoads)
