#include "flow/ads/selectionad.h"

#include "flow/ads/ads_script.h"

// Without the bootstrap scene's advert owner there is nothing to ask.
void selectionad::onEnable() {
    if (AdsScript* ads = AdsScript::instance.get()) ads->SelectionSceneAds();
}

TRIFORM_COMPONENT(selectionad)
