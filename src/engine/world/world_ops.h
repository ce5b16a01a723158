#pragma once
// Object bookkeeping shared by the world, the scene builder and template copies.
#include "host/world.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

// A new object under `parent` (a root when null). With `live` false it stays
// out of the activation pass until `goLive` (scene building).
host::GameObject& newObject(host::World& world, std::string name, host::Transform* parent, bool live);
void goLive(const std::vector<host::GameObject*>& roots);
// Adds a component; on a live active object it is woken at once.
host::Component& attach(host::GameObject& object, std::unique_ptr<host::Component> component,
                        const host::TypeInfo& type);
// The enable and disable hooks, each delivered once per change.
void deliverEnable(host::Component& c);
void deliverDisable(host::Component& c);
// Brings activeInHierarchy in line with the flags, delivering hooks.
void refreshActivation(host::GameObject& object);
// Frees everything marked for destruction.
void flushDestroyed(host::World& world);
// Destroys all objects not kept across scenes.
void clearScene(host::World& world);

} // namespace engine
