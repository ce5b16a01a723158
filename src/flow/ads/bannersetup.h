#pragma once
// Replaces the banner with a top banner whenever its panel opens.
#include "host/reflect.h"

class bannersetup : public host::Component {
public:
    void onEnable() override;
};
