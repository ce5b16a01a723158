#pragma once
// A part of the engine that takes a turn in the frame loop (physics,
// animation, navigation).
#include <memory>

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

// Each engine part registers a factory once; every world gets one of each,
// made in `order` (physics before animation before navigation) and run in it.
using SubsystemFactory = std::unique_ptr<Subsystem> (*)(host::World&);
bool registerSubsystem(int order, SubsystemFactory factory);
void installSubsystems(host::World& world);

} // namespace engine
