#pragma once
// A part of the engine that takes a turn in the frame loop (physics,
// animation, navigation).
namespace host {
class World;
class GameObject;
} // namespace host

namespace engine {

class Subsystem {
public:
    virtual ~Subsystem() = default;
    // Inside each physics step, after the fixed-step hooks.
    virtual void physicsStep(host::World&, float) {}
    // After routines: animation and navigation agents.
    virtual void animate(host::World&, float) {}
    // Before the object's memory goes.
    virtual void objectDestroyed(host::GameObject&) {}
};

} // namespace engine
