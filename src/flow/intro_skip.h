#pragma once
// Stands in for the intro cut-scene: goes straight on to the next scene.
#include "host/reflect.h"

#include <string>

class IntroSkip : public host::Component {
public:
    std::string next = "GamePlay";
    void start() override;
    static void reflect(host::TypeBuilder<IntroSkip>& t) { t.field("next", &IntroSkip::next); }

private:
    host::Routine go();
};
