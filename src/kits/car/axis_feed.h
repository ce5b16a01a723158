#pragma once
// One named input axis fed by an on-screen control: set while the control
// has something to say, cleared once when it falls silent, so other inputs
// (scripts, a second control) are left alone while it rests.
#include "host/input.h"

#include <string>

class AxisFeed {
public:
    // 0 is silence.
    void say(host::Input& input, const std::string& axis, float value) {
        if (value != 0) {
            input.setAxis(axis, value);
            speaking_ = true;
        } else {
            silence(input, axis);
        }
    }
    void silence(host::Input& input, const std::string& axis) {
        if (speaking_) input.clearAxis(axis);
        speaking_ = false;
    }

private:
    bool speaking_ = false;
};
