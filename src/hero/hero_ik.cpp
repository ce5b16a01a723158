/*
 * Adds IK to the animated pose: the feet are set on uneven ground while the hero stands, and the
 * look follows the camera in combat. Both methods write to the animator's IK record, which is
 * cleared before each pass, so an early return leaves the plain animation.
 */
#include "hero/hero_ctrl.h"
#include "host/world.h"

#include <cmath>

using host::AvatarIKGoal;
using host::Vec3;

namespace {

constexpr int kFeetLayer = 1;
// The feet probes sit a 4.5th of the right axis to either side.
constexpr float kStanceDivisor = 4.5f;
constexpr float kProbeLength = 2;
// Ground steps smaller than this are left to the animation.
constexpr float kMinStep = 0.05f;
constexpr float kFootLift = 0.09f;
constexpr float kLookDistance = 22;

} // namespace

void HeroCtrl::FeetPlacementIK() {
    if (!useIdleFeetPlacement) {
        if (a->layerWeight(kFeetLayer) != 0) a->setLayerWeight(kFeetLayer, 0);
        return;
    }
    if (!grounded || !st.isTag("MoveTree")) return;
    // The rest of the call uses the weight from before this fade step. With dt 0.02, movement
    // lowers the layer by 0.22 a call and standing still raises it by 0.12; setLayerWeight clamps
    // the overshoot.
    const float w = a->layerWeight(kFeetLayer);
    const float dt = world().time().deltaTime();
    if (h != 0 || v != 0) {
        if (w > 0) a->setLayerWeight(kFeetLayer, w - (dt + 0.2f));
    } else if (w < 1) {
        a->setLayerWeight(kFeetLayer, w + (dt + 0.1f));
    }
    if (w <= 0.1f) return;

    const Vec3 above = hero->position() + hero->up();
    const Vec3 side = hero->right() / kStanceDivisor;
    host::RaycastHit left, right;
    host::Physics& physics = world().physics();
    if (!physics.raycast(above - side, Vec3::down(), left, kProbeLength, groundLayers)) return;
    if (!physics.raycast(above + side, Vec3::down(), right, kProbeLength, groundLayers)) return;
    const float step = std::abs(left.distance - right.distance);
    if (step < kMinStep) return;
    a->setIKPositionWeight(AvatarIKGoal::LeftFoot, w);
    a->setIKPositionWeight(AvatarIKGoal::RightFoot, w);
    // The body sinks so the lower foot can reach its ground: probe distances 1.0 and 1.2 give step
    // 0.2, and w 0.5 lowers it by 0.1.
    a->setBodyPosition(a->bodyPosition() - Vec3{0, step, 0} * w);
    a->setIKPosition(AvatarIKGoal::LeftFoot, left.point + Vec3{0, kFootLift, 0});
    a->setIKPosition(AvatarIKGoal::RightFoot, right.point + Vec3{0, kFootLift, 0});
}

void HeroCtrl::AimLookIK() {
    if (baseState != BaseState::Combat || st.isTag("Evade_F") || !cam) return;
    const host::Transform& view = cam->transform();
    a->setLookAtPosition(view.position() + view.forward() * kLookDistance);
    a->setLookAtWeight(1, 0.5f, 0.7f, 0, 0.5f);
}
