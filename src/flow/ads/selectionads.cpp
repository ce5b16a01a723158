#include "flow/ads/selectionads.h"

#include "flow/ads/ads_script.h"

// Without the bootstrap scene's advert owner there is nothing to ask.
void selectionads::onEnable() {
    if (AdsScript* ads = AdsScript::instance.get()) ads->SelectionSceneAds();
}

TRIFORM_COMPONENT(selectionads)
