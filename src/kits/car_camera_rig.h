#pragma once
// The off-road car kit's camera rig: fixed viewpoints on the car (chosen by
// number) and a free view that orbits the car under the mouse or camera stick.
#include "host/reflect.h"
#include "host/transform.h"

#include <vector>

class CarCameraRig : public host::Component {
public:
    // The car the rig watches, and the fixed viewpoints (children of the car).
    host::Ref<host::Transform> car;
    std::vector<host::Ref<host::Transform>> viewpoints;
    float freeDistance = 7;
    float freeHeight = 2.5f;
    // -1 while the free view is on.
    int viewpoint = -1;

    void switchToViewpoint(int index);
    void switchToFreeView();
    void lateUpdate() override;

    static void reflect(host::TypeBuilder<CarCameraRig>& t);
};
