#pragma once
// Places the failure advert (video first) when the failure panel opens.
#include "host/reflect.h"

class LosePanalAds : public host::Component {
public:
    void onEnable() override;
};
