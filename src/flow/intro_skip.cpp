/*
 * Starts loading the scene named by `next` at once, then checks each frame until the load is done.
 */
#include "flow/intro_skip.h"

#include "host/world.h"

void IntroSkip::start() { startRoutine(go(), "go"); }

host::Routine IntroSkip::go() {
    host::SceneLoad load = world().scenes().loadAsync(next);
    while (!load.done())
        co_await host::nextFrame();
}

TRIFORM_COMPONENT(IntroSkip)
