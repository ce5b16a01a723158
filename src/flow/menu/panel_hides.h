#pragma once
// Sits on a panel: while it shows, the controls it names are hidden (the
// on-screen stick under the pause panel), and closing it brings back those
// that were showing when it opened.
#include "host/reflect.h"

#include <vector>

class PanelHides : public host::Component {
public:
    std::vector<host::Ref<host::GameObject>> hidden;

    void onEnable() override;
    void onDisable() override;

    static void reflect(host::TypeBuilder<PanelHides>& t) { t.field("hidden", &PanelHides::hidden); }

private:
    std::vector<host::Ref<host::GameObject>> hid_;
};
