#pragma once
// The vehicle kit's chase camera, on the main camera: follows behind and
// above a moving car, easing toward its place so the view does not jerk.
#include "host/reflect.h"
#include "host/transform.h"

class ChaseCamera : public host::Component {
public:
    host::Ref<host::Transform> target;
    float distance = 6;
    float height = 2.5f;
    // How quickly the camera closes on its place behind the target (per
    // second); 0 or less puts it there at once.
    float smoothing = 5;
    // The camera looks at this height above the target.
    float lookHeight = 1;

    void setTarget(host::Transform* t) { target = t; }
    void lateUpdate() override;

    static void reflect(host::TypeBuilder<ChaseCamera>& t);

private:
    // Kept for a target pointing straight up or down.
    host::Vec3 heading_ = host::Vec3::forward();
};
