#pragma once
// On a transition object: the transformation sound starts with the switch.
#include "host/audio.h"
#include "host/reflect.h"

class PlayTrasnformationSounds : public host::Component {
public:
    const host::AudioClip* C = nullptr;
    host::Ref<host::GameObject> A;

    void onEnable() override;

    static void reflect(host::TypeBuilder<PlayTrasnformationSounds>& t) {
        t.field("C", &PlayTrasnformationSounds::C).field("A", &PlayTrasnformationSounds::A);
    }
};
