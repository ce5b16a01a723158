#pragma once
// The frame order, driven by the engine: the world has no step of its own.
namespace host {
class World;
}

namespace engine {

// One frame: input; start hooks; physics steps (fixed-step hooks, each engine
// part's step, its events); frame hooks; delayed calls, then routines;
// animation and navigation; after-frame hooks; end of frame.
void stepFrame(host::World& world);

} // namespace engine
