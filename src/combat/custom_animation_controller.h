#pragma once
// Makes a second animal walk whenever this character walks.
#include "host/animation.h"
#include "host/reflect.h"

class CustomAnimationController : public host::Component {
public:
    host::Ref<host::GameObject> OtherAnimal;

    void start() override;
    void update() override;
    // Also offered to animation events.
    void PlayWalk();
    void PlayIdle();
    void PlayRun();

    static void reflect(host::TypeBuilder<CustomAnimationController>& t);

private:
    void setMove(bool move);
    host::Ref<host::Animator> animator_;
};
