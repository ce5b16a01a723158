/*
 * Redraws a two-point line every frame from the current positions of its ends, so it follows them
 * while it grows. `start` fetches the line, and `update` does nothing without it or either end.
 */
#include "flow/intro/line_drawer.h"

void LineDrawer::reflect(host::TypeBuilder<LineDrawer>& t) {
    t.field("lineRenderer", &LineDrawer::lineRenderer)
        .field("counter", &LineDrawer::counter)
        .field("dist", &LineDrawer::dist)
        .field("origin", &LineDrawer::origin)
        .field("destination", &LineDrawer::destination)
        .field("lineDrawSpeed", &LineDrawer::lineDrawSpeed)
        .field("X", &LineDrawer::X)
        .field("y", &LineDrawer::y);
}

void LineDrawer::start() {
    lineRenderer = getComponent<host::Line>();
    if (!lineRenderer || !origin || !destination) return;
    lineRenderer->setPosition(0, origin->position());
    // A starting width only; the first `update` replaces it with `X` and `y`.
    lineRenderer->setWidths(0.45f, 0.45f);
    dist = host::distance(origin->position(), destination->position());
}

void LineDrawer::update() {
    if (!lineRenderer || !origin || !destination) return;
    const host::Vec3 from = origin->position();
    const host::Vec3 to = destination->position();
    lineRenderer->setWidths(X, y);
    lineRenderer->setPosition(0, from);
    dist = host::distance(from, to);
    counter += 0.1f / lineDrawSpeed;
    // At speed 6, 30 frames bring `counter` to about 0.5, so ends 12 apart get a line of 6.
    const float length = dist * host::clamp01(counter);
    lineRenderer->setPosition(1, from + (to - from).normalized() * length);
}

TRIFORM_COMPONENT(LineDrawer)
