#pragma once
// Places a video-first advert when its panel opens.
#include "host/reflect.h"

class selectionadswithvelmoads : public host::Component {
public:
    void onEnable() override;
};
