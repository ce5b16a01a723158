#pragma once
// The menu's loading cover: after 3 s of game time it gives way to the menu
// panel, but only on the object named "loading".
#include "host/reflect.h"

class loadingads : public host::Component {
public:
    host::Ref<host::GameObject> menu;
    void start() override;
    void showChartbost();
    static void reflect(host::TypeBuilder<loadingads>& t) {
        t.field("menu", &loadingads::menu).op("showChartbost", &loadingads::showChartbost);
    }

private:
    host::Routine reveal();
};
