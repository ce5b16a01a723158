#pragma once
// Spins its object about its local x axis, a fixed angle per frame.
#include "host/reflect.h"

class rotation_script : public host::Component {
public:
    float speed = 0;

    void update() override;

    static void reflect(host::TypeBuilder<rotation_script>& t);
};
