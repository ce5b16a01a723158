#pragma once
// Shapes drawn for developers over the scene: physics, navigation and game
// code describe them through `world.debugDraw()`, a front end draws them.
// A shape lasts the current frame, or `duration` game seconds when given.
#include "host/math.h"

#include <string>
#include <string_view>

namespace host {

// A shape as drawn, for a front end.
struct DebugShape {
    enum class Kind { Line, Box, Sphere, Capsule, Text };
    Kind kind;
    Vec3 a;           // line start, box, sphere and text centre, capsule end
    Vec3 b;           // line end, capsule end, box half extents
    Quat rotation;    // boxes
    float radius = 0; // spheres and capsules
    std::string text;
    Color color;
};

class DebugDraw {
public:
    virtual ~DebugDraw() = default;

    virtual void line(Vec3 from, Vec3 to, Color color, float duration = 0) = 0;
    // A box of `halfExtents` about `center`, turned by `rotation`.
    virtual void box(Vec3 center, Vec3 halfExtents, Quat rotation, Color color, float duration = 0) = 0;
    virtual void sphere(Vec3 center, float radius, Color color, float duration = 0) = 0;
    // A capsule round the segment from `a` to `b`.
    virtual void capsule(Vec3 a, Vec3 b, float radius, Color color, float duration = 0) = 0;
    virtual void text(Vec3 at, std::string_view text, Color color, float duration = 0) = 0;

    // Called by the frame loop as each frame begins, at game time `now`:
    // shapes whose time is over go.
    virtual void beginFrame(double now) = 0;
};

} // namespace host
