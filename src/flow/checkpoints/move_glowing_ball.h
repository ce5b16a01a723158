#pragma once
// The guide ball: flies to the open checkpoint a fixed distance per frame,
// spinning about its up axis. It sets the 50 frames per second that also
// pace the fail timer.
#include "host/reflect.h"
#include "host/transform.h"

class move_glowing_ball : public host::Component {
public:
    // Both set by the checkpoint that opens.
    host::Ref<host::Transform> target;
    float step = 0;

    void start() override;
    void update() override;

    static void reflect(host::TypeBuilder<move_glowing_ball>& t) {
        t.field("target", &move_glowing_ball::target).field("step", &move_glowing_ball::step);
    }
};
