#pragma once
// The intro's ray line: grows from `origin` to `destination` by a fixed share
// per frame (not per second), then keeps joining the two moving ends.
#include "host/line.h"
#include "host/reflect.h"
#include "host/transform.h"

class LineDrawer : public host::Component {
public:
    // The line on this object, taken at the start.
    host::Ref<host::Line> lineRenderer;
    // The share grown so far; it keeps growing past 1, the line does not.
    float counter = 0;
    float dist = 0;
    host::Ref<host::Transform> origin;
    host::Ref<host::Transform> destination;
    // About ten times this many frames to the full length.
    float lineDrawSpeed = 6;
    float X = 0; // width at the start point
    float y = 0; // width at the end point

    void start() override;
    void update() override;

    static void reflect(host::TypeBuilder<LineDrawer>& t);
};
