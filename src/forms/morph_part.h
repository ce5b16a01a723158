#pragma once
// One part of a form-switch model: from the moment its object becomes active
// it moves from one local pose to another, between `startTime` and `endTime`
// seconds of game time, eased at both ends. The switch's transition object is
// activated afresh for each switch, so every switch replays the morph from
// its first pose.
#include "host/reflect.h"

class MorphPart : public host::Component {
public:
    float startTime = 0;
    float endTime = 4;
    host::Vec3 fromPosition, toPosition;
    host::Vec3 fromRotation, toRotation; // Euler angles, degrees
    host::Vec3 fromScale{1, 1, 1}, toScale{1, 1, 1};

    void onEnable() override;
    void update() override;

    // 0 before `startTime`, 1 from `endTime` on.
    float progress() const;

    static void reflect(host::TypeBuilder<MorphPart>& t);

private:
    void pose();
    float elapsed_ = 0;
};
