#pragma once
// Replaces the banner with a medium rectangle whenever its panel opens.
#include "host/reflect.h"

class bannersetupMediumRectangle : public host::Component {
public:
    void onEnable() override;
};
