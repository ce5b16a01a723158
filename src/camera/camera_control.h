#pragma once
// The rig camera, on the main camera below its pivot (the object carrying the
// mouse look and the camera-and-weapon animations). In first person it sits
// at the player's smoothed head and composes bob, camera animations, lean,
// strafe and look roll; in third person it orbits a point above the player
// at a zoomable distance, over the shoulder, pulled in when the `clipMask`
// layers block the view. A tap of the camera toggle switches views, holding
// it orbits freely with scroll zoom; every frame the gun dips after a landing.
#include "host/animation.h"
#include "host/clip_animation.h"
#include "host/physics.h"
#include "host/reflect.h"
#include "host/transform.h"

class CamAndWeaponAnims;
class FirstPersonController;
class GunSway;
class MouseLook;
class PlayerState;
class PlayerWeapon;
class PlayerWeapons;
class RigInput;
class SightsAndBob;
class ThirdPersonBody;
class WorldRecenter;

class CameraControl : public host::Component {
public:
    using Vec2 = host::Vec2;
    using Vec3 = host::Vec3;
    using Quat = host::Quat;

    // Collaborators.
    host::Ref<host::GameObject> gun;
    host::Ref<host::GameObject> playerObj;
    host::Ref<host::GameObject> weaponObj;
    host::Ref<host::Transform> myTransform;
    host::Ref<FirstPersonController> FPSWalkerComponent;
    host::Ref<SightsAndBob> IronsightsComponent;
    host::Ref<MouseLook> MouseLookComponent;
    host::Ref<WorldRecenter> WorldRecenterComponent;
    host::Ref<PlayerState> FPSPlayerComponent;
    host::Ref<RigInput> InputComponent;
    host::Ref<GunSway> GunSwayComponent;
    host::Ref<CamAndWeaponAnims> CamAndWeapAnimsComponent;
    host::Ref<host::ClipAnimation> AnimationComponent;
    host::Ref<host::Animator> AnimatorComponent;
    host::Ref<PlayerWeapons> PlayerWeaponsComponent;
    host::Ref<PlayerWeapon> CurrentWeaponBehaviorComponent;
    host::Ref<host::GameObject> PlayerCharacterObj;
    host::Ref<ThirdPersonBody> PlayerCharacterComponent;
    bool constantLooking = false;

    // First-person view angles and landing.
    Vec3 CameraAnglesAnim;
    Vec3 bobAngles;
    Quat tempCamAngles;
    float deltaAmt = 0;
    float returnSpeedAmt = 4.0f;
    bool landState = false;
    float landStartTime = 0;
    float landTime = 0.35f;
    float landAmt = 1.0f;
    float landValue = 0;
    float gunDown = 0;
    float dampOriginX = 0;
    float dampOriginY = 0;

    // Modes and follow smoothing.
    bool allowThirdPerson = true;
    bool allowFirstPerson = true;
    bool thirdPersonActive = false;
    Vec3 dampVel;
    float camSmoothSpeed = 0.075f;
    float lerpSpeedAmt = 0;
    host::Ref<host::Transform> playerObjTransform;
    host::Ref<host::Transform> mainCameraTransform;
    float movingTime = 0;
    Vec3 targetPos{1, 1, 1};
    Vec3 targetPos2;
    Vec3 camPos;
    Vec3 tempLerpPos{1, 1, 1};
    float rollAmt = 0;
    float lookRollAmt = 0;
    float horizontalRotateSpeed = 5;
    float verticalRotateSpeed = 5;

    // Third-person orbit.
    Vec2 offset;
    Vec2 offsetAmt;
    float minZoom = 1.45f;
    float maxZoom = 10;
    float vertical = 0;
    float horizontal = 0;
    float verticalMin = -25;
    float verticalMax = 85;
    bool angleState = false;
    bool tpState = false;
    float tpPressTime = 0;
    bool tpPressState = true;
    bool rotating = false;
    bool idleRotating = false;
    bool rotated = false;
    float zoomDistance = 0;
    float previousZoomDist = 0;
    bool zoomState = false;
    float sphereSizeTpCol = 0.3f;
    float rayTestPadding = -0.5f;
    float smoothedDistance = 0;
    float targetDistance = 0;
    float currentDistance = 0;
    host::RaycastHit hit;
    Vec3 direction;
    Quat camRotation{0, 0, 0, 0};
    bool tpSwitching = false;
    bool tpScopeState = false;
    float fpZoomHeadHeight = 1.27f;
    float tpModeSwitchZoomDist = 0.65f;
    float distanceVelocity = 0;
    float dampVelocity = 0;
    float dampOrg = 0;
    float stancePos = 0;
    float stancePosAmt = 0;
    bool viewUnderwater = false;
    int clipMask = 0;

    // The remainder of `angle` by 360 (sign of `angle`), clamped to [min, max].
    static float ClampAngle(float angle, float min, float max);
    // How far the view must come in (0 or negative) for a clear line from `target` along `direction`.
    float AdjustLineOfSight(Vec3 target, Vec3 direction);

    void start() override;
    void lateUpdate() override;

    static void reflect(host::TypeBuilder<CameraControl>& t);

private:
    bool wired() const;
    float now() const;
    bool aiming() const;
    void toggleView(float dt);
    void scopeView();
    void follow(float dt, float smoothDt);
    void thirdPersonStep(float smoothDt);
    void zoom();
    bool playerActs() const;
    void placeOrbit();
    void firstPersonStep(float dt);
    void landingDip(float dt);

    float smoothDt_ = 0;
    float loadedTime_ = 0;
};
