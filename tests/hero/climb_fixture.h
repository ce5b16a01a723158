#pragma once
// Climbable objects built in the test beside the hero: ledges (a thin board
// whose origin sits on its front top edge, right axis along the edge) and
// walls (a block whose origin sits on its top front edge, face 0.05 in front
// of it), and a hero that carries the tests' climb controller.
#include "climb_controller.h"
#include "engine/engine.h"
#include "hero_fixture.h"

#include <cmath>
#include <functional>
#include <string>

class ClimbTest : public HeroTest {
protected:
    static constexpr int kClimbLayer = 9;
    // The hero's spot on the ground, 0.15 short of touching a wall at z = 1.
    static constexpr host::Vec3 kStand{0, 0, 0.5f};

    void SetUp() override {
        HeroTest::SetUp();
        addClimbAsset();
    }
    void freshClimb() {
        fresh();
        addClimbAsset();
    }
    void addClimbAsset() {
        climbAsset = &engine().assets().add<host::AnimatorController>("ClimbFull", climb_test::controller());
    }

    host::GameObject& climbable(const std::string& name, host::Vec3 origin, float yaw, float width, int layer,
                                host::Vec3 size, host::Vec3 center) {
        host::GameObject& o = world().createObject(name);
        o.setLayer(layer);
        o.transform().setPositionAndRotation(origin, host::Quat::euler(0, yaw, 0));
        o.transform().setLocalScale({width, 1, 1});
        auto* box = o.addComponent<host::BoxCollider>();
        box->size = size;
        box->center = center;
        // Queries see a new collider where it is only after a sync.
        world().physics().syncTransforms();
        return o;
    }
    // A board 0.2 thick and 0.3 deep behind and below its edge.
    host::GameObject& ledge(const std::string& name, host::Vec3 edge, float yaw = 0, int layer = kClimbLayer,
                            float width = 4) {
        return climbable(name, edge, yaw, width, layer, {1, 0.2f, 0.3f}, {0, -0.1f, 0.15f});
    }
    // A block of `height` below its top edge, one unit deep.
    host::GameObject& wall(const std::string& name, host::Vec3 topEdge, float height, int layer = kClimbLayer,
                           float width = 4) {
        return climbable(name, topEdge, 0, width, layer, {1, height, 1}, {0, -height / 2, 0.45f});
    }

    HeroCtrl& climber(std::function<void(HeroCtrl&)> configure = {}, host::Vec3 at = kStand) {
        return buildHero({.position = at, .configure = [this, configure](HeroCtrl& c) {
                              c.animCtrl.climb = climbAsset;
                              if (configure) configure(c);
                          }});
    }
    // Climb mode with nothing held yet, as right after leaving a hold: the
    // next step only probes.
    void enterClimbMode(HeroCtrl& c) {
        ASSERT_TRUE(HeroCtrlAccess::swap(c, climbAsset, BaseState::Climb, false));
        HeroCtrlAccess::reset(c) = true;
    }
    // E pressed while pushing the "Vertical" axis to `v`; the axis stays.
    void climbWith(float v) {
        axis("Vertical", v);
        press(host::Key::E);
    }

    host::Vec3 localOn(const host::GameObject& object) {
        return object.transform().inverseTransformPoint(position());
    }
    // Held at the hanging height and distance, to the two decimals the hold keeps.
    bool settledOn(const host::GameObject& object, const HeroCtrl& c) {
        const host::Vec3 l = localOn(object);
        return c.climbState == ClimbState::Edge && std::abs(std::abs(l.y) - c.heightOffsetToEdge) < 0.006f &&
               std::abs(std::abs(l.z) - c.climbOffsetToWall) < 0.006f;
    }
    bool stepUntil(const std::function<bool()>& done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 50); ++i) {
            if (done()) return true;
            step();
        }
        return done();
    }
    // The hero climbs onto `object` from the ground and hangs still there.
    HeroCtrl& hangFrom(const host::GameObject& object, std::function<void(HeroCtrl&)> configure = {}) {
        HeroCtrl& c = climber(std::move(configure));
        enterClimbMode(c);
        climbWith(1);
        axis("Vertical", 0);
        EXPECT_TRUE(stepUntil([&] { return settledOn(object, c); }, 4)) << "never settled on the hold";
        return c;
    }

    const host::AnimatorController* climbAsset = nullptr;
};
