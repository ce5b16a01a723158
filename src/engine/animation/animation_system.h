#pragma once
// Phase 6 of the frame for animation: every enabled animator on an active
// object advances, offers its root motion, then runs its layers' IK passes;
// clip animations advance in the same pass. Creation order keeps it deterministic.
#include "engine/subsystem.h"

namespace engine {

class AnimationSystem : public Subsystem {
public:
    void animate(host::World& world, float dt) override;
};

} // namespace engine
