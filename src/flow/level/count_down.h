#pragma once
// The level's fail timer: 0.02 off every frame, a warning once at 20, the
// failure panel at the first negative value.
#include "host/audio.h"
#include "host/reflect.h"
#include "host/ui.h"

class CountDown : public host::Component {
public:
    float totalTime = 0;
    float Imagefill = 0;
    host::Ref<host::Text> Timer;
    host::Ref<host::Image> border;
    host::Ref<host::Image> Circle;
    host::Ref<host::AudioSource> Tick;
    const host::AudioClip* Siren = nullptr;
    bool warning = false;
    host::Ref<host::GameObject> failPAnel;

    void start() override;
    static void reflect(host::TypeBuilder<CountDown>& t);

private:
    host::Routine countdown();
    void warn();
};
