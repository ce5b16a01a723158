/*
 * Turns a content folder into settings, assets and a list of scenes. Content::open reads the
 * manifest, then the optional input and asset files, and parses every scene with the context those
 * steps filled, so layers and assets must be in place before the first scene. It keeps just a
 * scene's names and path; Content::parse reads the file again when the scene is wanted and adds
 * its navigation mesh. Reader holds the file name, so a faulty value is thrown as a ContentError
 * with file, line and column, and the first fault ends the opening.
 */
#include "engine/content.h"

#include "engine/animation/controller_loader.h"
#include "engine/content_error.h"
#include "engine/json.h"
#include "engine/navigation/nav_bake.h"
#include "host/animation.h"
#include "host/audio.h"
#include "host/ui.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace engine {

namespace fs = std::filesystem;
using json::Kind;

namespace {

struct Reader {
    std::string file;
    [[noreturn]] void fail(const json::Value& at, const std::string& what) const {
        throw ContentError(file, at.line, at.column, what);
    }
    json::Value parse(std::string_view text) const { return parseContentJson(text, file); }
    // An absent key gives null and leaves the default to the caller, but a value of the wrong kind
    // throws, so it is never taken for a missing one.
    const json::Value* optional(const json::Value& o, std::string_view key, Kind kind) const {
        const json::Value* v = o.find(key);
        if (v && v->kind != kind) fail(*v, "\"" + std::string(key) + "\" has the wrong type");
        return v;
    }
    const json::Value& required(const json::Value& o, std::string_view key, Kind kind) const {
        const json::Value* v = optional(o, key, kind);
        // A missing key has no place of its own, so the fault points at the object that should
        // hold it.
        if (!v) fail(o, "missing \"" + std::string(key) + "\"");
        return *v;
    }
    // Catches misspelt keys, which the optional look-ups would pass over: "sensitivty" on an axis
    // fails at its value instead of leaving the default in force.
    void onlyKeys(const json::Value& o, std::initializer_list<std::string_view> keys) const {
        if (!o.isObject()) fail(o, "expected a JSON object");
        for (const auto& [key, v] : o.members)
            if (std::find(keys.begin(), keys.end(), key) == keys.end())
                fail(v, "unknown key \"" + key + "\"");
    }
    std::string string(const json::Value& o, std::string_view key) const {
        const json::Value* v = optional(o, key, Kind::String);
        return v ? v->string : std::string();
    }
    host::Key key(const json::Value& v) const {
        if (!v.isString()) fail(v, "a key must be a key name");
        auto k = host::keyFromName(v.string);
        if (!k) fail(v, "unknown key \"" + v.string + "\"");
        return *k;
    }
};

// Fields the file leaves out keep the values AxisConfig and ButtonConfig start with, since those
// are assigned only when their key is found.
host::InputConfig readInput(const fs::path& file) {
    Reader r{file.string()};
    const json::Value doc = r.parse(readContentFile(file));
    r.onlyKeys(doc, {"axes", "buttons"});
    host::InputConfig config;
    if (const json::Value* axes = r.optional(doc, "axes", Kind::Array))
        for (const json::Value& a : axes->items) {
            r.onlyKeys(a, {"name", "positive", "negative", "altPositive", "altNegative", "gravity",
                           "sensitivity", "snap"});
            host::AxisConfig axis;
            axis.name = r.required(a, "name", Kind::String).string;
            auto key = [&](std::string_view k, host::Key& out) {
                if (const json::Value* v = a.find(k)) out = r.key(*v);
            };
            key("positive", axis.positive);
            key("negative", axis.negative);
            key("altPositive", axis.altPositive);
            key("altNegative", axis.altNegative);
            if (auto g = r.optional(a, "gravity", Kind::Number)) axis.gravity = static_cast<float>(g->number);
            if (auto s = r.optional(a, "sensitivity", Kind::Number))
                axis.sensitivity = static_cast<float>(s->number);
            if (auto s = r.optional(a, "snap", Kind::Bool)) axis.snap = s->boolean;
            config.axes.push_back(std::move(axis));
        }
    if (const json::Value* buttons = r.optional(doc, "buttons", Kind::Array))
        for (const json::Value& b : buttons->items) {
            r.onlyKeys(b, {"name", "keys", "mouse"});
            host::ButtonConfig button;
            button.name = r.required(b, "name", Kind::String).string;
            if (auto keys = r.optional(b, "keys", Kind::Array))
                for (const json::Value& k : keys->items)
                    button.keys.push_back(r.key(k));
            if (auto m = r.optional(b, "mouse", Kind::Number)) {
                // Tested before the cast to int below, so 1.5 and 3 are refused; 0, 1 and 2 get
                // through.
                if (!m->isInteger() || m->number < 0 || m->number > 2)
                    r.fail(*m, "a mouse button is 0, 1 or 2");
                button.mouseButton = static_cast<int>(m->number);
            }
            config.buttons.push_back(std::move(button));
        }
    return config;
}

void readAssets(const fs::path& file, host::Assets& assets) {
    Reader r{file.string()};
    const json::Value doc = r.parse(readContentFile(file));
    r.onlyKeys(doc, {"audioClips", "sprites", "animatorControllers"});
    // Shared walk over one list: it takes the entry's name, refuses one already in assets, then
    // hands name and entry to add, which creates the asset. An absent list is skipped.
    auto names = [&](std::string_view key, auto add) {
        if (const json::Value* list = r.optional(doc, key, Kind::Array))
            for (const json::Value& e : list->items) {
                const std::string name = e.isString() ? e.string : r.required(e, "name", Kind::String).string;
                if (assets.find(name)) r.fail(e, "asset \"" + name + "\" is defined twice");
                add(name, e);
            }
    };
    names("audioClips", [&](const std::string& name, const json::Value& e) {
        // A bare string passes the walk above but stops here, since it is not an object and a clip
        // needs its length.
        r.onlyKeys(e, {"name", "length"});
        const json::Value& length = r.required(e, "length", Kind::Number);
        if (length.number < 0) r.fail(length, "a clip length must not be negative");
        assets.add<host::AudioClip>(name, static_cast<float>(length.number));
    });
    names("sprites", [&](const std::string& name, const json::Value&) { assets.add<host::Sprite>(name); });
    names("animatorControllers", [&](const std::string& name, const json::Value& e) {
        addAnimatorController(assets, name, e, r.file);
    });
}

} // namespace

std::string readContentFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    // Line and column 0 stand for a fault with no place in the text.
    if (!in) throw ContentError(file.string(), 0, 0, "cannot be read");
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

fs::path Content::locate(const fs::path& executable) {
    std::error_code ec;
    // Looks beside the executable, then in the folders above it: for /a/bin/game it tries
    // /a/bin/content, /a/content and /content. If the path cannot be resolved, weakly_canonical
    // returns an empty path, the loop does not run and the fallback is used.
    for (fs::path dir = fs::weakly_canonical(executable, ec).parent_path(); !dir.empty();
         dir = dir.parent_path()) {
        if (fs::is_regular_file(dir / "content" / "content.json", ec)) return dir / "content";
        // The parent of a root is the root itself, so without this stop the loop would never end.
        if (dir == dir.root_path()) break;
    }
    return fs::path(TRIFORM_CONTENT_FALLBACK);
}

std::unique_ptr<Content> Content::open(const fs::path& root) {
    auto c = std::unique_ptr<Content>(new Content());
    c->root_ = root;
    const fs::path manifest = root / "content.json";
    Reader r{manifest.string()};
    const json::Value doc = r.parse(readContentFile(manifest));
    r.onlyKeys(doc, {"bootstrap", "application", "layers"});
    c->bootstrap_ = r.required(doc, "bootstrap", Kind::String).string;
    if (const json::Value* app = r.optional(doc, "application", Kind::Object)) {
        r.onlyKeys(*app, {"identifier", "storeLinkPrefix", "rateUsIdentifier"});
        c->application_ = {r.string(*app, "identifier"), r.string(*app, "storeLinkPrefix"),
                           r.string(*app, "rateUsIdentifier")};
    }
    if (const json::Value* layers = r.optional(doc, "layers", Kind::Array)) {
        // The names keep their order, so a layer's position in the file is its index in
        // context_.layers. 32 names pass and 33 fail.
        if (layers->items.size() > 32) r.fail(*layers, "there are at most 32 layers");
        for (const json::Value& l : layers->items) {
            if (!l.isString()) r.fail(l, "a layer name must be a string");
            c->context_.layers.push_back(l.string);
        }
    }
    if (fs::exists(root / "input.json")) c->input_ = readInput(root / "input.json");
    if (fs::exists(root / "assets.json")) readAssets(root / "assets.json", *c->assets_);
    c->context_.assets = c->assets_.get();

    std::vector<fs::path> files;
    std::error_code ec;
    // With an error code, a folder that cannot be opened gives an empty range; no scene is then
    // listed and the bootstrap check below throws.
    for (const auto& e : fs::directory_iterator(root / "scenes", ec))
        if (e.path().extension() == ".json") files.push_back(e.path());
    // Directory order is unspecified; sorting fixes which of two clashing scenes counts as the
    // first and which is reported.
    std::sort(files.begin(), files.end());
    for (const fs::path& f : files) {
        auto scene = parseScene(readContentFile(f), f.string(), c->context_);
        for (const std::string& n : scene->aliases) {
            if (c->findScene(n))
                throw ContentError(f.string(), 0, 0, "scene name \"" + n + "\" is used twice");
        }
        if (c->findScene(scene->name))
            throw ContentError(f.string(), 0, 0, "scene name \"" + scene->name + "\" is used twice");
        c->scenes_.push_back({scene->name, scene->aliases, f});
    }
    if (!c->findScene(c->bootstrap_))
        throw ContentError(manifest.string(), 0, 0,
                           "bootstrap scene \"" + c->bootstrap_ + "\" does not exist");
    return c;
}

// The result points into scenes_, so it holds only until that vector next grows; open does its
// adding before it returns.
const SceneEntry* Content::findScene(std::string_view name) const {
    for (const SceneEntry& s : scenes_) {
        if (s.name == name) return &s;
        for (const std::string& a : s.aliases)
            if (a == name) return &s;
    }
    return nullptr;
}

// Reads the file anew on each call, so an edit made after open shows up here, and a fault in it
// throws here.
std::unique_ptr<SceneRecord> Content::parse(const SceneEntry& entry) const {
    auto scene = parseScene(readContentFile(entry.file), entry.file.string(), context_);
    scene->navMesh = loadSceneNavBake(*scene, entry.file);
    return scene;
}

} // namespace engine
