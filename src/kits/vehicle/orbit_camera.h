#pragma once
// The vehicle kit's orbit camera, on the main camera: circles its target under
// the mouse or the camera joystick at `distance`, looking at a point
// `targetOffsetHeight` above the target, and never dips below the ground.
#include "host/reflect.h"
#include "host/transform.h"

#include <string>

class OrbitCamera : public host::Component {
public:
    host::Ref<host::Transform> target;
    float distance = 5;
    float targetOffsetHeight = 1.5f;
    // Degrees turned per unit of mouse movement or per second of full stick.
    float sensitivity = 120;
    float minPitch = -20;
    float maxPitch = 70;
    // Closest the camera comes to the ground below it.
    float groundClearance = 0.3f;
    // The camera joystick's axes (degrees per second at full stick) and the
    // mouse's (degrees per unit of movement this frame).
    std::string horizontalAxis = "CameraHorizontal";
    std::string verticalAxis = "CameraVertical";
    std::string mouseXAxis = "Mouse X";
    std::string mouseYAxis = "Mouse Y";
    float yaw = 0;
    float pitch = 15;

    void setTarget(host::Transform* t) { target = t; }
    void lateUpdate() override;

    static void reflect(host::TypeBuilder<OrbitCamera>& t);
};
