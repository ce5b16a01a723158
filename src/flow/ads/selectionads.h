#pragma once
// Places the level-selection advert (interstitial first) when its panel opens.
#include "host/reflect.h"

class selectionads : public host::Component {
public:
    void onEnable() override;
};
