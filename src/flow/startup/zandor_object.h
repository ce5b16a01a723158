#pragma once
// Start-up: keeps its object for the whole run, goes to the menu, and
// restores the bootstrap sound after every scene change but the intro's.
#include "host/reflect.h"

class ZandorObject : public host::Component {
public:
    void awake() override;
    void start() override;
    void onSceneLoaded(const std::string& scene);
};
