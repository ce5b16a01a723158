#pragma once
// Freezes the game when its object collides with something untagged.
#include "host/reflect.h"

class GameOverCollision : public host::Component {
public:
    void update() override;
    void onCollisionEnter(const host::Collision& collision) override;
};
