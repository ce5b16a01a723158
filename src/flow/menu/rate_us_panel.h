#pragma once
// Asks for a store rating on about two of three starts until the player rates.
#include "host/reflect.h"

class RateUsPanel : public host::Component {
public:
    host::Ref<host::GameObject> Rate;
    void start() override;
    void RateGame();
    static void reflect(host::TypeBuilder<RateUsPanel>& t) {
        t.field("Rate", &RateUsPanel::Rate).op("RateGame", &RateUsPanel::RateGame);
    }
};
