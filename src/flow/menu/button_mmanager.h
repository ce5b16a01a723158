#pragma once
// Switches the car camera rig on the object tagged "carcamera" off and on.
#include "host/reflect.h"

class Button_mmanager : public host::Component {
public:
    // Switched on at creation when set.
    host::Ref<host::GameObject> Env;

    void awake() override;
    void removeComponent();
    void enableComponent();

    static void reflect(host::TypeBuilder<Button_mmanager>& t) {
        t.field("Env", &Button_mmanager::Env)
            .op("removeComponent", &Button_mmanager::removeComponent)
            .op("enableComponent", &Button_mmanager::enableComponent);
    }

private:
    void setRigEnabled(bool enabled);
};
