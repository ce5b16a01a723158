/*
 * Runs the hero as a state machine over baseState. start finds the components and quietens the
 * skeleton's physics; from then on each fixedUpdate samples input, probes the ground, feeds the
 * animator and calls the current state's handler, which thus works with values from its own step.
 * Root motion moves the hero in Base and Combat, while lateUpdate turns it in Swim and Fly.
 * swapController changes the animator's controller and the state together. onDisable and onEnable
 * deal with routines cut off when the object goes inactive.
 */
#include "hero/hero_ctrl.h"

#include "host/world.h"

// Dotted names reach into the nested weapons and animCtrl structs through a pair of member
// pointers. A range call applies to the field just before it; smoothDistanceSpeed has to stay
// above 0 because MatchP divides by it.
void HeroCtrl::reflect(host::TypeBuilder<HeroCtrl>& t) {
    t.field("groundLayers", &HeroCtrl::groundLayers)
        .field("wallRunLayers", &HeroCtrl::wallRunLayers)
        .field("canRotate", &HeroCtrl::canRotate)
        .field("rotSpeed", &HeroCtrl::rotSpeed)
        .field("baseDrag", &HeroCtrl::baseDrag)
        .field("animSpeed", &HeroCtrl::animSpeed)
        .range(0, 100)
        .field("moveSpeed", &HeroCtrl::moveSpeed)
        .range(0, 100)
        .field("canJump", &HeroCtrl::canJump)
        .field("jumpHeight", &HeroCtrl::jumpHeight)
        .field("groundedDistance", &HeroCtrl::groundedDistance)
        .field("setFloatDampTime", &HeroCtrl::setFloatDampTime)
        .field("canEvade", &HeroCtrl::canEvade)
        .field("doubleTapSpeed", &HeroCtrl::doubleTapSpeed)
        .field("canWallRun", &HeroCtrl::canWallRun)
        .field("baseState", &HeroCtrl::baseState)
        .field("weaponState", &HeroCtrl::weaponState)
        .field("weapons.sword_Hand", &HeroCtrl::weapons, &Weapons::sword_Hand)
        .field("weapons.sword_Holster", &HeroCtrl::weapons, &Weapons::sword_Holster)
        .field("weapons.bow_Hand", &HeroCtrl::weapons, &Weapons::bow_Hand)
        .field("weapons.bow_Holster", &HeroCtrl::weapons, &Weapons::bow_Holster)
        .field("weapons.bow_Quiver", &HeroCtrl::weapons, &Weapons::bow_Quiver)
        .field("weapons.rifle_Hand", &HeroCtrl::weapons, &Weapons::rifle_Hand)
        .field("weapons.rifle_Holster", &HeroCtrl::weapons, &Weapons::rifle_Holster)
        .field("weapons.pistol_Hand", &HeroCtrl::weapons, &Weapons::pistol_Hand)
        .field("weapons.pistol_Holster", &HeroCtrl::weapons, &Weapons::pistol_Holster)
        .field("coolDownSec_WallRun", &HeroCtrl::coolDownSec_WallRun)
        .field("coolDownSec_DrawHolster", &HeroCtrl::coolDownSec_DrawHolster)
        .field("coolDownSec_NextWeapon", &HeroCtrl::coolDownSec_NextWeapon)
        .field("coolDownSec_Evade", &HeroCtrl::coolDownSec_Evade)
        .field("h", &HeroCtrl::h)
        .field("v", &HeroCtrl::v)
        .field("mX", &HeroCtrl::mX)
        .field("animCtrl.baseC", &HeroCtrl::animCtrl, &AnimControllers::baseC)
        .field("animCtrl.climb", &HeroCtrl::animCtrl, &AnimControllers::climb)
        .field("animCtrl.swim", &HeroCtrl::animCtrl, &AnimControllers::swim)
        .field("animCtrl.fly", &HeroCtrl::animCtrl, &AnimControllers::fly)
        .field("canClimb", &HeroCtrl::canClimb)
        .field("climbLayers", &HeroCtrl::climbLayers)
        .field("climbSpeed", &HeroCtrl::climbSpeed)
        .field("climbCheckRadius", &HeroCtrl::climbCheckRadius)
        .field("climbCheckDistance", &HeroCtrl::climbCheckDistance)
        .field("climbOffsetToWall", &HeroCtrl::climbOffsetToWall)
        .field("heightOffsetToEdge", &HeroCtrl::heightOffsetToEdge)
        .field("smoothDistanceSpeed", &HeroCtrl::smoothDistanceSpeed)
        .rangeAbove(0, 1000)
        .field("cornerSideOffset", &HeroCtrl::cornerSideOffset)
        .field("climbState", &HeroCtrl::climbState)
        .field("canSwim", &HeroCtrl::canSwim)
        .field("swimSpeed", &HeroCtrl::swimSpeed)
        .field("diveRotSpeed", &HeroCtrl::diveRotSpeed)
        .field("waterDrag", &HeroCtrl::waterDrag)
        .field("offsetToSurf", &HeroCtrl::offsetToSurf)
        .field("liftVector", &HeroCtrl::liftVector)
        .field("canFly", &HeroCtrl::canFly)
        .field("flySpeed", &HeroCtrl::flySpeed)
        .field("flyRotSpeed", &HeroCtrl::flyRotSpeed)
        .field("flyDrag", &HeroCtrl::flyDrag)
        .field("canRagdoll", &HeroCtrl::canRagdoll)
        .field("startRagTime", &HeroCtrl::startRagTime)
        .field("endRagForce", &HeroCtrl::endRagForce)
        .field("startRagdoll", &HeroCtrl::startRagdoll)
        .field("endRagdoll", &HeroCtrl::endRagdoll)
        .field("useIdleFeetPlacement", &HeroCtrl::useIdleFeetPlacement);
}

namespace {

// Depth first, parents before children, as the hierarchy is laid out.
void collectActive(host::Transform& t, std::vector<host::Ref<host::Transform>>& out) {
    // An inactive object drops its whole branch, so parts activated after start are not in the
    // list.
    if (!t.gameObject().activeInHierarchy()) return;
    out.emplace_back(&t);
    for (host::Transform* child : t.children())
        collectActive(*child, out);
}

} // namespace

void HeroCtrl::start() {
    host::GameObject& self = gameObject();
    a = self.getComponent<host::Animator>();
    col = self.getComponent<host::CapsuleCollider>();
    hero = &transform();
    rb = self.getComponent<host::Rigidbody>();

    if (a) {
        a->speed = animSpeed;
        // Layer 1 exists only with two layers or more; it is also the layer on which onAnimatorIK
        // places the feet.
        if (a->layerCount() >= 2) a->setLayerWeight(1, 1);
    }
    if (col) {
        // An upright capsule of height 2 centred at 1 spans 0 to 2, which puts the hero's origin
        // at its feet. probeGround starts its ray from this centre.
        col->center = {0, 1, 0};
        col->height = 2;
    }
    if (rb) {
        rb->mass = 3;
        // Keeps collisions from tipping the hero over; its heading is set by code instead.
        rb->setFreezeRotation(true);
    }
    world().physics().ignoreLayerCollision(8, 9);
    cacheDist = climbCheckDistance;
    cam = world().findWithTag("MainCamera");

    bones.clear();
    collectActive(transform(), bones);
    const std::vector<host::Collider*> own = self.getComponents<host::Collider>();
    // The first collider on the hero's own object stays solid. The list of bones starts with the
    // hero itself, so any further colliders there become triggers along with the skeleton's.
    const host::Collider* firstOwn = own.empty() ? nullptr : own.front();
    for (const host::Ref<host::Transform>& bone : bones) {
        host::GameObject& o = bone->gameObject();
        if (o.name() == "root") rootB = bone;
        // Carried by the animation, the bones' bodies cost the physics nothing until the ragdoll starts.
        if (auto* body = o.getComponent<host::Rigidbody>(); body && body != rb.get()) {
            body->isKinematic = true;
            body->detectCollisions = false;
        }
        for (host::Collider* c : o.getComponents<host::Collider>())
            if (c != firstOwn) c->isTrigger = true;
    }

    liftVector = {0, 2, 0};
    // Saved before the first routine starts, so that onEnable can restore the configured value
    // later.
    designerCanWallRun = canWallRun;
    setUpDone = true;
    startRoutine(NextWeapon());
}

// Tells the object going inactive, which abandons its routines, from this component alone being
// switched off, which does not.
void HeroCtrl::onDisable() { routinesAbandoned = !gameObject().activeInHierarchy(); }

// Puts the flags back to their resting values, since the abandoned routines can no longer do it.
// The enable that comes before start is skipped: designerCanWallRun is not yet saved then.
void HeroCtrl::onEnable() {
    if (!setUpDone || !routinesAbandoned) return;
    routinesAbandoned = false;
    canNextWeapon = true;
    canDrawHolster = true;
    canWallRun = designerCanWallRun;
    isDoubleTap = false;
    is2Fwd = is2Back = is2Left = is2Right = false;
}

void HeroCtrl::fixedUpdate() {
    sampleInput();
    // Without its animator, body or capsule the hero only listens.
    if (!a || !rb || !col) return;
    probeGround();
    feedParameters();
    dispatch();
}

void HeroCtrl::sampleInput() {
    const host::Input& in = world().input();
    using host::Key;
    doLShift = in.getKey(Key::LeftShift);
    // Holding left Shift suppresses mouse turning, so doLShift has to be read first.
    mX = doLShift ? 0.0f : in.getAxis("Mouse X");
    h = in.getAxis("Horizontal");
    v = in.getAxis("Vertical");
    doJumpDown = in.getButtonDown("Jump");
    // The Down readings mark the press alone; doAtk1 and doAtk2 stay true for as long as the
    // button is held.
    doAtk1Down = in.getMouseButtonDown(0);
    doAtk1 = in.getMouseButton(0);
    doAtk2Down = in.getMouseButtonDown(1);
    doAtk2 = in.getMouseButton(1);
    doFwd = in.getKeyDown(Key::W);
    doBack = in.getKeyDown(Key::S);
    doLeft = in.getKeyDown(Key::A);
    doRight = in.getKeyDown(Key::D);
    doNextWeapon = in.getKeyDown(Key::Q);
    doCombat = in.getKeyDown(Key::C);
    doFly = in.getKeyDown(Key::Z);
    doClimb = in.getKeyDown(Key::E);
    doWalk = in.getKeyDown(Key::X);
    doSprint = in.getKeyDown(Key::LeftShift);
    doSneak = in.getKeyDown(Key::V);
    doDance1 = in.getKeyDown(Key::H);
    doDance2 = in.getKeyDown(Key::J);
    doDance3 = in.getKeyDown(Key::K);
    doPullLever = in.getKeyDown(Key::L);
    doPushButton = in.getKeyDown(Key::P);
    doThrow = in.getKeyDown(Key::G);
}

// groundedDistance counts from the capsule's centre, not from the feet. With the centre at 1, a
// distance of 1.2 reaches 0.2 below the hero's origin, and anything under 1 would not reach the
// feet.
void HeroCtrl::probeGround() {
    const host::Vec3 up = hero->up();
    // Trigger volumes (water, the skeleton's riding colliders) are not ground.
    grounded = world().physics().raycast(hero->position() + up * col->center.y, -up, groundHit,
                                         groundedDistance, groundLayers, host::QueryTriggers::Ignore);
}

// Relies on fixedUpdate having checked the animator, and uses the fixed step because it runs once
// per step. MouseX is damped four times as long as the axes: 0.15 s for them means 0.6 s for it.
void HeroCtrl::feedParameters() {
    const float dt = world().time().fixedDeltaTime();
    a->setFloat("AxisY", v, setFloatDampTime, dt);
    a->setFloat("MouseX", mX, setFloatDampTime * 4, dt);
    a->setFloat("AxisX", h, setFloatDampTime, dt);
    a->setBool("Grounded", grounded);
}

void HeroCtrl::dispatch() {
    // The state is read once per step, so when a handler changes it, as ExitClimb does on
    // returning to Base, the new state's handler first runs on the next step.
    switch (baseState) {
    case BaseState::Base:
        _Base();
        break;
    case BaseState::Climb:
        _Climb();
        break;
    case BaseState::Swim:
        _Swim();
        break;
    case BaseState::Fly:
        _Fly();
        break;
    case BaseState::Combat:
        _Combat();
        break;
    case BaseState::PhysX:
        _PhysX();
        break;
    }
}

void HeroCtrl::onAnimatorMove() {
    if (baseState != BaseState::Base && baseState != BaseState::Combat) return;
    if (!a || !rb) return;
    // moveSpeed scales the animation's travel but not its turn: a clip step of 0.05 at speed 2
    // moves the hero 0.1 and rotates it as animated.
    moveSolid(a->deltaPosition() * moveSpeed);
    hero->setRotation(hero->rotation() * a->deltaRotation());
}

// Covers the two modes whose turning onAnimatorMove leaves out. Switching canSwim or canFly off
// stops the turning even if the state remains.
void HeroCtrl::lateUpdate() {
    if (canSwim && baseState == BaseState::Swim)
        DiveRotation(diveRotSpeed);
    else if (canFly && baseState == BaseState::Fly)
        DiveRotation(flyRotSpeed);
}

// Each pass belongs to a fixed layer index, so reordering the controller's layers would break this
// mapping.
void HeroCtrl::onAnimatorIK(int layer) {
    if (layer == 2)
        AimLookIK();
    else if (layer == 1)
        FeetPlacementIK();
}

// Without an asset or an animator it returns false and changes nothing, so a missing controller
// keeps the hero in its present mode. Callers should do their own entry work only on true. With
// holster set, the holstering routine is started before baseState changes.
bool HeroCtrl::swapController(const host::AnimatorController* asset, BaseState mode, bool holster) {
    if (!asset || !a) return false;
    a->setController(asset);
    if (holster) startRoutine(JustHolster());
    baseState = mode;
    return true;
}

TRIFORM_COMPONENT(HeroCtrl)
