#pragma once
// A scene parsed and checked against the registry, ready to build. Every
// error is found while making the record, never while building it.
#include "engine/content/json.h"
#include "host/math.h"
#include "host/reflect.h"
#include "host/scene.h"

#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace engine {

struct ObjectRecord;
struct NavBake;

// A reference to an object of the same scene, read as the field's kind.
struct RefRecord {
    const ObjectRecord* object = nullptr;
    host::FieldKind kind = host::FieldKind::Object;
    const host::TypeInfo* component = nullptr;
};

struct FieldValue {
    std::variant<std::monostate, bool, int, float, std::string, host::Vec2, host::Vec3, host::Quat,
                 host::Color, RefRecord, const host::Asset*, std::vector<FieldValue>>
        data;
};

struct FieldRecord {
    const host::FieldInfo* field;
    FieldValue value;
};

struct ComponentRecord {
    const host::TypeInfo* type = nullptr;
    bool enabled = true;
    std::vector<FieldRecord> fields;
    const json::Value* source = nullptr;
};

struct ObjectRecord {
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    bool isStatic = false;
    host::Vec3 position;
    host::Quat rotation;
    host::Vec3 scale = host::Vec3::one();
    std::vector<ComponentRecord> components;
    std::vector<ObjectRecord> children;
    const json::Value* source = nullptr; // where it was written, for later checks
};

struct SceneRecord {
    std::string name;
    std::vector<std::string> aliases;
    // The frame rate the scene is played at, set on load; 0: it leaves the rate as it is.
    int targetFrameRate = 0;
    host::PointerUse pointer = host::PointerUse::Touch;
    std::string help; // the controls a front end shows while it is active
    std::string file;
    std::unique_ptr<json::Document> document;
    std::vector<ObjectRecord> roots;
    size_t objectCount = 0;
    std::shared_ptr<const NavBake> navMesh; // baked for this scene, when it has one
    std::vector<std::string> warnings;      // logged the first time the scene loads
};

} // namespace engine
