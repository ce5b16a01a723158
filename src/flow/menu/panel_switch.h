#pragma once
// Opens and closes one panel from buttons: the menus' and the pause screen's
// panels are switched by activating their objects.
#include "host/reflect.h"

class PanelSwitch : public host::Component {
public:
    host::Ref<host::GameObject> panel;

    void Open();
    void Close();

    static void reflect(host::TypeBuilder<PanelSwitch>& t) {
        t.field("panel", &PanelSwitch::panel).op("Open", &PanelSwitch::Open).op("Close", &PanelSwitch::Close);
    }
};
