#pragma once
// The player's health: one number for the whole program, shown as the fill
// of a bar; the fail panel comes up when it runs out.
#include "host/reflect.h"
#include "host/ui.h"

class healthbarscript : public host::Component {
public:
    static float current;
    host::Ref<host::Image> healthbar;
    host::Ref<host::GameObject> failpanel;

    void start() override;
    // Call after every change of `current`.
    void takedamage();

    static void reflect(host::TypeBuilder<healthbarscript>& t);
};
