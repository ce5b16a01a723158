#pragma once
// A spawn point, a walker heading somewhere at start, or a destination
// volume that sends what enters it on elsewhere, as the designer chooses.
#include "host/reflect.h"

#include <vector>

class SpawnerMachanism : public host::Component {
public:
    bool destination = false;
    bool Spawner = false;
    std::vector<host::Ref<host::GameObject>> destinations;
    host::Ref<host::GameObject> robot;
    host::Ref<host::GameObject> temp;

    void start() override;
    void spawnRobot();
    void onTriggerEnter(host::Collider& other) override;

    static void reflect(host::TypeBuilder<SpawnerMachanism>& t) {
        t.field("destination", &SpawnerMachanism::destination)
            .field("Spawner", &SpawnerMachanism::Spawner)
            .field("destinations", &SpawnerMachanism::destinations)
            .field("robot", &SpawnerMachanism::robot)
            .field("temp", &SpawnerMachanism::temp)
            .op("spawnRobot", &SpawnerMachanism::spawnRobot);
    }

private:
    void sendOn(host::GameObject& walker);
};
