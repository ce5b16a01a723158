/*
 * Exposes a line's end points and widths to reflection and gives its ends in world space.
 */
#include "host/line.h"

#include "host/game_object.h"

namespace host {

void Line::reflect(TypeBuilder<Line>& t) {
    t.field("start", &Line::start)
        .field("end", &Line::end)
        .field("startWidth", &Line::startWidth)
        .field("endWidth", &Line::endWidth)
        .field("useWorldSpace", &Line::useWorldSpace);
}

// Without useWorldSpace the stored point is local and follows the object's transform.
Vec3 Line::worldStart() const { return useWorldSpace ? start : transform().transformPoint(start); }
Vec3 Line::worldEnd() const { return useWorldSpace ? end : transform().transformPoint(end); }

} // namespace host

TRIFORM_COMPONENT_NAMED(host::Line, Line)
