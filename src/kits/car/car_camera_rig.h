#pragma once
// The off-road car kit's camera rig: fixed viewpoints on the car (chosen by
// number) and a free view that orbits the car under the mouse or camera stick.
#include "host/reflect.h"
#include "host/transform.h"

#include <string>
#include <vector>

class CarCameraRig : public host::Component {
public:
    // The car the rig watches, and the fixed viewpoints (children of the car).
    host::Ref<host::Transform> car;
    std::vector<host::Ref<host::Transform>> viewpoints;
    float freeDistance = 7;
    float freeHeight = 2.5f;
    // The free view looks at this height above the car.
    float lookHeight = 1;
    // Degrees per unit of mouse movement, or per second of full stick.
    float sensitivity = 120;
    std::string horizontalAxis = "CameraHorizontal";
    std::string mouseXAxis = "Mouse X";
    // -1 while the free view is on.
    int viewpoint = -1;
    // The free view's turn from straight behind the car, in degrees.
    float freeYaw = 0;

    // An index without a viewpoint is reported and changes nothing.
    void switchToViewpoint(int index);
    // Starts straight behind the car.
    void switchToFreeView();
    void lateUpdate() override;

    static void reflect(host::TypeBuilder<CarCameraRig>& t);
};
