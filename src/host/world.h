#pragma once
// The world: the scene objects of the running scenes and the services the
// game reaches. Built and stepped by the engine; the game holds references.
#include "host/audio.h"
#include "host/game_object.h"
#include "host/input.h"
#include "host/random.h"
#include "host/scene.h"
#include "host/settings.h"
#include "host/time.h"

#include <memory>
#include <string_view>
#include <vector>

namespace engine {
struct HostAccess;
}

namespace host {

// Reached through the world by few files, which include their headers themselves.
class AdvertService;
class Application;
class VideoAdService;

class Component;
class Assets;
class DebugDraw;
class Physics;
class Navigation;

class World {
public:
    struct Impl;
    explicit World(std::unique_ptr<Impl> impl);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Objects.
    GameObject& createObject(std::string name, Transform* parent = nullptr);
    // An active object by name, or by a path of names from a scene root.
    GameObject* find(std::string_view nameOrPath) const;
    // A path of names from a scene root, inactive objects included.
    GameObject* findPath(std::string_view path) const;
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    template <class T> T* findComponent() const;
    const std::vector<GameObject*>& roots() const;

    // A deep copy of `original`'s hierarchy; references inside it are remapped into the copy.
    GameObject& instantiate(const GameObject& original, Transform* parent = nullptr);
    GameObject& instantiate(const GameObject& original, Vec3 position, Quat rotation,
                            Transform* parent = nullptr);
    // Takes effect at the end of the frame (or after `delay` game seconds).
    void destroy(GameObject& object, float delay = 0);
    void destroy(Component& component);
    // Keeps a root object alive across scene changes.
    void keepAcrossScenes(GameObject& object);

    // Services.
    Time& time();
    Random& random();
    Input& input();
    Audio& audio();
    Application& app();
    AdvertService& adverts();
    VideoAdService& videoAdverts();
    Scenes& scenes();
    const Scenes& scenes() const;
    Settings& settings();
    const Assets& assets() const;
    // Present once the engine's physics and navigation parts are installed.
    Physics& physics();
    Navigation& navigation();
    DebugDraw& debugDraw();

private:
    // The host classes the engine implements reach the engine's side directly.
    friend class Component;
    friend class GameObject;
    friend class Transform;
    friend struct engine::HostAccess;
    Impl& impl() { return *impl_; }

    std::unique_ptr<Impl> impl_;
    std::vector<GameObject*> allObjects() const;
};

template <class T> T* World::findComponent() const {
    for (GameObject* o : allObjects())
        if (o->activeInHierarchy())
            if (T* c = o->getComponent<T>()) return c;
    return nullptr;
}

} // namespace host
