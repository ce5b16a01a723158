// The debug shapes of an NPC's eyes and aim, drawn while drawDebugGizmos is set.
#include "host/debug_draw.h"
#include "host/physics.h"
#include "host/world.h"
#include "npc/ai.h"

// Position is yellow, the eye red, a point 0.6 ahead of the eye green, and the agent's width blue.
void AI::drawGizmos() {
    constexpr float r = 0.2f;
    const host::Color yellow{1, 0.92f, 0.016f}, red{1, 0, 0}, green{0, 1, 0}, blue{0, 0, 1};
    host::DebugDraw& draw = world().debugDraw();
    const host::Vec3 position = transform().position();
    const host::Vec3 eye = position + transform().up() * eyeHeight;
    draw.sphere(position, r, yellow);
    draw.sphere(eye, r, red);
    // Tests the way to the last seen point, not to the present target. No searchMask is passed, so
    // the colour can differ from what sightTest finds.
    const bool blocked = world().physics().linecast(eye, lastVisibleTargetPosition);
    draw.line(eye, lastVisibleTargetPosition, blocked ? red : green);
    draw.sphere(lastVisibleTargetPosition, r, blocked ? red : green);
    if (const host::Transform* t = target.get())
        draw.line(eye, t->position() + transform().up() * targetEyeHeight, yellow);
    draw.sphere(eye + transform().forward() * 0.6f, r, green);
    // Without an agent both blue spheres fall on the eye.
    const float radius = agent ? agent->radius : 0;
    const host::Vec3 left = -transform().right();
    draw.sphere(eye + left * radius, r, blue);
    draw.sphere(eye - left * radius, r, blue);
}
