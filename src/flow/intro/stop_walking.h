#pragma once
// The intro cut-scene's steps. Entering its trigger stops the walkers and
// brings the ship; the rays, the firing and the ray line are bound by the
// level design, and the line leads to the walkers' reaction. It keeps the
// intro at 60 frames per second. In the built-in intro `camera` is the drawn
// camera, whose shots carry the ShowRays, ShowFiring and drawLine events; as an
// event reaches only the animator's own object, that camera carries a second
// StopWalking (with no trigger) to take them.
#include "host/reflect.h"

class StopWalking : public host::Component {
public:
    host::Ref<host::GameObject> Male;
    host::Ref<host::GameObject> Lion;
    host::Ref<host::GameObject> camera;
    host::Ref<host::GameObject> SpaceShip;
    // Carries the ray line's LineDrawer, disabled until `drawLine`.
    host::Ref<host::GameObject> LineDrawer;

    static constexpr int kFrameRate = 60;

    void update() override;
    // Any collider: the scene is laid out so that only the walkers enter.
    void onTriggerEnter(host::Collider& other) override;

    void stopWalking();
    void StartShip();
    void ShowRays();
    void ShowFiring();
    void drawLine();
    void StartCrying();

    static void reflect(host::TypeBuilder<StopWalking>& t);

private:
    static void playState(const host::Ref<host::GameObject>& object, const char* state);
    static void playClip(const host::Ref<host::GameObject>& object, const char* clip);
};
