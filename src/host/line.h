#pragma once
// A two-point line with a width at each end, for a renderer to draw.
#include "host/component.h"
#include "host/math.h"
#include "host/reflect.h"

namespace host {

class Line : public Component {
public:
    Vec3 start;
    Vec3 end;
    float startWidth = 1;
    float endWidth = 1;
    bool useWorldSpace = true; // otherwise the points are in the object's local space

    static void reflect(TypeBuilder<Line>& t);

    void setPositions(Vec3 a, Vec3 b) {
        start = a;
        end = b;
    }
    // Index 0 is the start, anything else the end.
    void setPosition(int index, Vec3 p) { (index == 0 ? start : end) = p; }
    Vec3 position(int index) const { return index == 0 ? start : end; }
    void setWidths(float atStart, float atEnd) {
        startWidth = atStart;
        endWidth = atEnd;
    }
    // The points in world space, whichever space they are kept in.
    Vec3 worldStart() const;
    Vec3 worldEnd() const;
};

} // namespace host
