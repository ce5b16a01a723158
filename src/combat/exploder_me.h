#pragma once
// A destructible enemy (or, with IAmBody, its breaking dead body): dying
// leaves a body, respawns a replacement, pays the reward and may complete
// the level.
#include "host/audio.h"
#include "host/reflect.h"

#include <vector>

class ExploderMe : public host::Component {
public:
    bool IAmBody = false;
    host::Ref<host::GameObject> DeadBody;
    host::Ref<host::GameObject> MyAim;
    host::Ref<host::GameObject> GameManager;
    host::Ref<host::GameObject> Spawner;
    std::vector<host::Ref<host::GameObject>> Spawners;
    int MyReward = 0;
    const host::AudioClip* Clip = nullptr;
    host::Ref<host::GameObject> Source;

    void start() override;
    void Death();
    void onTriggerEnter(host::Collider& other) override;
    void onTriggerExit(host::Collider& other) override;

    static void reflect(host::TypeBuilder<ExploderMe>& t);
};
