#pragma once
// Types the story on its own text widget, one 16-bit text unit every 0.125 s
// of game time with a typing sound, then loads "GamePlay" 2 s after the last.
// A story of n units thus leaves n x 0.125 + 2 s after the start; an empty
// one never leaves.
#include "host/audio.h"
#include "host/reflect.h"
#include "host/ui.h"

#include <string>

class UITextTypeWriter : public host::Component {
public:
    host::Ref<host::Text> txt;
    std::string story;
    const host::AudioClip* C = nullptr;
    int i = 0;

    static constexpr double kUnitSeconds = 0.125;

    void awake() override;
    void LoadGamePlay();

    static void reflect(host::TypeBuilder<UITextTypeWriter>& t);

private:
    host::Routine type(std::u16string units);
};
