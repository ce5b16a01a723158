#include "flow/checkpoints/move_glowing_ball.h"

#include "host/world.h"

void move_glowing_ball::start() { world().time().setTargetFrameRate(50); }

void move_glowing_ball::update() {
    host::Transform& self = transform();
    // A distance per frame, not per second: the ball stops exactly on the target.
    if (target) self.setPosition(host::moveTowards(self.position(), target->position(), step));
    self.rotate(host::Vec3::up(), 1, host::Space::Self);
}

TRIFORM_COMPONENT(move_glowing_ball)
