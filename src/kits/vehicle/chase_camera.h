#pragma once
// The vehicle kit's chase camera, on the main camera: follows behind and
// above a moving car, easing toward its place so the view does not jerk.
// Something solid between the car and that place pulls the camera in front
// of it at once; once it is gone the camera eases back out. Triggers and the
// car's own colliders never pull it in.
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
    // What blocks the view, the sphere swept from the car to the camera's
    // place, and how quickly (per second) a pulled-in camera eases back out.
    int clipMask = -1;
    float clipRadius = 0.3f;
    float returnSpeed = 3;

    void setTarget(host::Transform* t) { target = t; }
    void onEnable() override { placed_ = false; }
    void lateUpdate() override;

    static void reflect(host::TypeBuilder<ChaseCamera>& t);

private:
    // Kept for a target pointing straight up or down.
    host::Vec3 heading_ = host::Vec3::forward();
    // Where the camera would be with nothing in the way, and how far from
    // the car it is let out.
    host::Vec3 place_;
    bool placed_ = false;
    float reach_ = 0;

    // How far from `from` along `direction` the view is clear, up to `distance`.
    float clearance(const host::Transform& car, host::Vec3 from, host::Vec3 direction, float distance);
};
