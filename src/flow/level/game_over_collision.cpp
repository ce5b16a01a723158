/*
 * Sets the time scale to 0 when the other object in a collision carries the tag "Untagged"; a
 * collision without an object leaves time running. It also logs its own object's name every frame.
 */
#include "flow/level/game_over_collision.h"

#include "host/log.h"
#include "host/physics.h"
#include "host/world.h"

void GameOverCollision::update() { host::logInfo(gameObject().name()); }

void GameOverCollision::onCollisionEnter(const host::Collision& collision) {
    host::logInfo("hello");
    const std::string tag = collision.gameObject ? collision.gameObject->tag() : std::string();
    host::logInfo(tag);
    if (tag == "Untagged") world().time().setTimeScale(0);
}

TRIFORM_COMPONENT(GameOverCollision)
