/*
 * Plays the clip once per enabling, on a source found by object name.
 */
#include "forms/play_trasnformation_sounds.h"

#include "host/world.h"

void PlayTrasnformationSounds::onEnable() {
    A = world().find("Transfromation Source");
    if (!A) return;
    if (auto* source = A->getComponent<host::AudioSource>()) source->playOneShot(C);
}

TRIFORM_COMPONENT(PlayTrasnformationSounds)
