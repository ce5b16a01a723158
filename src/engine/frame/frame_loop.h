#pragma once
// The frame order, driven by the engine: the world has no step of its own.
namespace host {
class World;
}

namespace engine {

// One frame: input; start hooks; physics steps (fixed-step hooks, each engine
// part's step, its events); frame hooks; delayed calls, then routines;
// animation and navigation; after-frame hooks; end of frame (destruction, the
// scene switch, then the engine's frame-end hooks: saving the frame's
// settings, printing its log).
void stepFrame(host::World& world);

} // namespace engine
