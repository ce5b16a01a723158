/*
 * Starts an NPC's spawn and turn routines under fixed names, so that a new turn can replace the
 * running one, and works out its eye point.
 */
#include "kits/shooter_npc/shooter_npc.h"

#include "host/reflect.h"

void ShooterNpc::startSpawn() { startRoutine(SpawnNPC(), "SpawnNPC"); }

void ShooterNpc::startRotateTowards(host::Vec3 position, float rotationSpeed, float turnTimer,
                                    bool attacking) {
    stopRoutine("RotateTowards");
    startRoutine(RotateTowards(position, rotationSpeed, turnTimer, attacking), "RotateTowards");
}

host::Vec3 ShooterNpc::eyePoint() const { return transform().position() + host::Vec3::up() * eyeHeight; }

TRIFORM_COMPONENT(ShooterNpc)
