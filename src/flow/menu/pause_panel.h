#pragma once
// Sits on the pause panel: opening it silences the game at once and stops
// time 0.1 s later; closing it restores both, and cancels a pause still due.
#include "host/reflect.h"

class PausePanel : public host::Component {
public:
    void onEnable() override;
    void onDisable() override;

    // The two delayed steps of the opening; called by the panel itself.
    void pauseSoon();
    void pauseNow();

    static void reflect(host::TypeBuilder<PausePanel>& t) {
        t.op("pauseSoon", &PausePanel::pauseSoon).op("pauseNow", &PausePanel::pauseNow);
    }
};
