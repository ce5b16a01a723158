/*
 * Loads a content folder in two depths: manifest, input and assets in full, but scenes mostly by
 * name. Content::open fills the scene context with layers and assets, lists the scene files with
 * names skimmed from their text, and fully parses just the start scene and those that cannot be
 * skimmed. The start record waits in startRecord_ for take; other loads go through parse, which
 * reads the file again and adds navigation mesh and warnings. Context, bake setting and scene list
 * must be complete before the start scene is parsed, as parse reads the first two and start_
 * points into the list.
 */
#include "engine/content/content.h"

#include "engine/animation/controller_loader.h"
#include "engine/content/content_error.h"
#include "engine/content/content_reader.h"
#include "engine/content/json.h"
#include "engine/content/scene_names.h"
#include "engine/content/unseen_colliders.h"
#include "engine/navigation/nav_bake.h"
#include "host/animation.h"
#include "host/audio.h"
#include "host/file_read.h"
#include "host/log.h"
#include "host/material.h"
#include "host/ui.h"

#include <algorithm>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;
using json::Kind;

namespace {

host::Key keyName(const ContentReader& r, const json::Value& v) {
    r.expect(v, Kind::String, "a keyboard key");
    auto k = host::keyFromName(v.string());
    if (!k) r.fail(v, "unknown keyboard key " + json::quote(v.string()));
    return *k;
}

// [r, g, b] or [r, g, b, a]; not clamped, as a material's colour may exceed 1.
host::Color colour(const ContentReader& r, const json::Value& v, const std::string& what) {
    r.expect(v, Kind::Array, what);
    if (v.items().size() != 3 && v.items().size() != 4) r.fail(v, what + " must have 3 or 4 numbers");
    // Alpha starts at 1, so [0.2, 0.4, 0.6] becomes 0.2, 0.4, 0.6, 1. The size check above keeps
    // the loop within these four places.
    float n[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < v.items().size(); ++i)
        n[i] = r.number(v.items()[i], what);
    return {n[0], n[1], n[2], n[3]};
}

std::string soundKindList() {
    std::string list;
    for (std::string_view k : host::AudioClip::kSoundKinds)
        list += (list.empty() ? "" : ", ") + json::quote(std::string(k));
    return list;
}

// Absent is fine for the optional files; anything else there must read.
bool present(const fs::path& file) {
    // symlink_status does not follow links, so a link to nowhere counts as present, as does a file
    // whose status cannot be read; the read that follows then meets the fault instead of the file
    // being passed over.
    std::error_code ec;
    return fs::symlink_status(file, ec).type() != fs::file_type::not_found;
}

// An axis or button name, refused when an earlier one of the same list has it: a look-up would only
// ever find the first.
template <class Named>
std::string uniqueName(const ContentReader& r, const json::Value& entry, const char* what,
                       const std::vector<Named>& earlier) {
    // Callers pass the list before adding the new entry, so it is never compared with itself. Axes
    // and buttons are separate lists, so an axis and a button may share a name.
    const json::Value& name = r.required(entry, "name", Kind::String);
    for (const Named& e : earlier)
        if (e.name == name.string())
            r.fail(name, std::string(what) + " " + json::quote(name.string()) + " is defined twice");
    return std::string(name.string());
}

host::InputConfig readInput(const fs::path& root, const fs::path& file) {
    const ContentReader r(file.string());
    const json::Document doc = r.parse(readContentFile(root, file));
    r.onlyKeys(doc, {"axes", "buttons"}, "the input configuration");
    host::InputConfig config;
    if (const json::Value* axes = r.optional(doc, "axes", Kind::Array))
        for (const json::Value& a : axes->items()) {
            r.onlyKeys(a,
                       {"name", "positive", "negative", "altPositive", "altNegative", "gravity",
                        "sensitivity", "snap"},
                       "an axis");
            host::AxisConfig axis;
            axis.name = uniqueName(r, a, "axis", config.axes);
            // Only a key that is there overwrites out, so an unbound direction keeps AxisConfig's
            // own value. keyName checks the kind, which is why plain find is enough.
            auto key = [&](std::string_view k, host::Key& out) {
                if (const json::Value* v = a.find(k)) out = keyName(r, *v);
            };
            key("positive", axis.positive);
            key("negative", axis.negative);
            key("altPositive", axis.altPositive);
            key("altNegative", axis.altNegative);
            if (auto g = a.find("gravity")) axis.gravity = r.number(*g, "\"gravity\"");
            if (auto s = a.find("sensitivity")) axis.sensitivity = r.number(*s, "\"sensitivity\"");
            if (auto s = r.optional(a, "snap", Kind::Bool)) axis.snap = s->boolean;
            config.axes.push_back(std::move(axis));
        }
    if (const json::Value* buttons = r.optional(doc, "buttons", Kind::Array))
        for (const json::Value& b : buttons->items()) {
            r.onlyKeys(b, {"name", "keys", "mouse"}, "a button");
            host::ButtonConfig button;
            button.name = uniqueName(r, b, "button", config.buttons);
            if (auto keys = r.optional(b, "keys", Kind::Array))
                for (const json::Value& k : keys->items())
                    button.keys.push_back(keyName(r, k));
            if (auto m = r.optional(b, "mouse", Kind::Number)) {
                if (!m->isInteger() || m->number < 0 || m->number > 2)
                    r.fail(*m, "a mouse button is 0, 1 or 2");
                button.mouseButton = static_cast<int>(m->number);
            }
            config.buttons.push_back(std::move(button));
        }
    return config;
}

void readAssets(const fs::path& root, const fs::path& file, host::Assets& assets) {
    const ContentReader r(file.string());
    const json::Document doc = r.parse(readContentFile(root, file));
    r.onlyKeys(doc, {"audioClips", "sprites", "textures", "materials", "animatorControllers"},
               "the asset list");
    // Walks one list for any asset kind. The name is looked up before add runs, so of two entries
    // with one name the second is reported. The calls below fix the order in which the lists are
    // read, whatever their order in the file.
    auto names = [&](std::string_view key, auto add) {
        if (const json::Value* list = r.optional(doc, key, Kind::Array))
            for (const json::Value& e : list->items()) {
                if (!e.isString() && !e.isObject())
                    r.fail(e, std::string("an asset must be a name or an object, not ") +
                                  ContentReader::found(e));
                const std::string name(e.isString() ? e.string()
                                                    : r.required(e, "name", Kind::String).string());
                if (assets.find(name)) r.fail(e, "asset " + json::quote(name) + " is defined twice");
                add(name, e);
            }
    };
    names("audioClips", [&](const std::string& name, const json::Value& e) {
        r.onlyKeys(e, {"name", "length", "kind"}, "an audio clip");
        const json::Value& length = r.required(e, "length", Kind::Number);
        if (length.number < 0) r.fail(length, "a clip length must not be negative");
        // Stays empty when the clip names no kind; a given kind must match an entry of kSoundKinds
        // exactly.
        std::string kind;
        if (const json::Value* k = r.optional(e, "kind", Kind::String)) {
            const auto& kinds = host::AudioClip::kSoundKinds;
            if (std::find(kinds.begin(), kinds.end(), k->string()) == kinds.end())
                r.fail(*k, "an audio clip's kind must be one of " + soundKindList());
            kind = std::string(k->string());
        }
        assets.add<host::AudioClip>(name, r.number(length, "\"length\""), std::move(kind));
    });
    names("sprites", [&](const std::string& name, const json::Value&) { assets.add<host::Sprite>(name); });
    // Textures first: materials name them.
    names("textures", [&](const std::string& name, const json::Value& e) {
        if (e.isString()) return void(assets.add<host::Texture>(name));
        r.onlyKeys(e, {"name", "color"}, "a texture");
        const json::Value* c = e.find("color");
        assets.add<host::Texture>(name, c ? colour(r, *c, "\"color\"") : host::Color::white());
    });
    names("materials", [&](const std::string& name, const json::Value& e) {
        if (e.isString()) return void(assets.add<host::Material>(name));
        r.onlyKeys(e, {"name", "color", "textures"}, "a material");
        const json::Value* c = e.find("color");
        const host::Material& added =
            assets.add<host::Material>(name, c ? colour(r, *c, "\"color\"") : host::Color::white());
        // add gives a const reference, but the slots still have to be set, so the material is
        // fetched again in mutable form. There is no null check because it was added just above.
        host::Material& material = *assets.findMutable<host::Material>(added.name());
        if (const json::Value* slots = r.optional(e, "textures", Kind::Object))
            for (const auto& [slot, value] : slots->members()) {
                r.expect(value, Kind::String, "texture slot " + json::quote(slot));
                // Only textures already in assets are found. The "textures" list has been read by
                // now, so a material can name its entries even if that list stands later in the
                // file.
                const auto* texture = assets.find<host::Texture>(value.string());
                if (!texture)
                    r.fail(value,
                           "no texture " + json::quote(value.string()) + " for slot " + json::quote(slot));
                material.setTexture(slot, texture);
            }
    });
    names("animatorControllers", [&](const std::string& name, const json::Value& e) {
        addAnimatorController(assets, name, e, r.file());
    });
}

// The scene files of the folder, in name order; a folder that is missing or
// cannot be listed is a fault of its own.
std::vector<fs::path> sceneFiles(const fs::path& folder) {
    std::error_code ec;
    const fs::file_status status = fs::status(folder, ec);
    if (status.type() == fs::file_type::not_found)
        throw ContentError(folder.string(), 0, 0, "does not exist");
    if (!ec && !fs::is_directory(status)) throw ContentError(folder.string(), 0, 0, "is not a folder");
    std::vector<fs::path> files;
    ec = host::fileFault(folder);
    // A failed step sets ec and ends the loop, so the check after it throws rather than letting a
    // shortened list through.
    if (!ec)
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
            if (it->path().extension() == ".json") files.push_back(it->path());
    if (ec) throw ContentError(folder.string(), 0, 0, "cannot be listed: " + ec.message());
    // Folder order is not specified; name order settles which of two scenes with one name counts
    // as the repeat.
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

fs::path Content::locate(const fs::path& executable) {
    std::error_code ec;
    // Climbs from the executable's folder: for /g/build/run it tries /g/build/content, /g/content,
    // then /content, and takes the nearest that holds content.json. A path that cannot be resolved
    // comes back empty, which skips the loop.
    for (fs::path dir = fs::weakly_canonical(executable, ec).parent_path(); !dir.empty();
         dir = dir.parent_path()) {
        if (fs::is_regular_file(dir / "content" / "content.json", ec)) return dir / "content";
        // A root is its own parent, so the climb has to be ended here.
        if (dir == dir.root_path()) break;
    }
    return fs::path(TRIFORM_CONTENT_FALLBACK);
}

std::unique_ptr<Content> Content::open(const fs::path& root, NavBakes bakes,
                                       const std::optional<std::string>& start) {
    auto c = std::unique_ptr<Content>(new Content());
    c->root_ = root;
    const fs::path manifest = root / "content.json";
    const ContentReader r(manifest.string());
    const json::Document doc = r.parse(readContentFile(root, manifest));
    r.onlyKeys(doc, {"bootstrap", "application", "layers"}, "the content manifest");
    // Kept as a reference into doc, so that a bootstrap name with no scene can be reported at its
    // place once the scenes are listed.
    const json::Value& bootstrap = r.required(doc, "bootstrap", Kind::String);
    c->bootstrap_ = bootstrap.string();
    if (const json::Value* app = r.optional(doc, "application", Kind::Object)) {
        r.onlyKeys(*app, {"identifier", "rateUsIdentifier"}, "\"application\"");
        auto text = [&](std::string_view key) {
            const json::Value* v = r.optional(*app, key, Kind::String);
            return v ? std::string(v->string()) : std::string();
        };
        c->application_ = {text("identifier"), text("rateUsIdentifier")};
    }
    if (const json::Value* layers = r.optional(doc, "layers", Kind::Array)) {
        // A layer's position in this list is its index in context_.layers, so the order matters.
        if (layers->items().size() > 32) r.fail(*layers, "there are at most 32 layers");
        for (const json::Value& l : layers->items())
            c->context_.layers.emplace_back(r.expect(l, Kind::String, "a layer name").string());
    }
    if (present(root / "input.json")) c->input_ = readInput(root, root / "input.json");
    if (present(root / "assets.json")) readAssets(root, root / "assets.json", *c->assets_);
    c->context_.assets = c->assets_.get();

    c->bakes_ = bakes;
    for (const fs::path& f : sceneFiles(root / "scenes")) {
        std::string text = readContentFile(root, f);
        // If the skim gives nothing, text is moved into parseScene, so code after that block must
        // not use it.
        std::optional<SceneNames> names = skimSceneNames(text);
        if (!names) {
            // Not plain: the whole parse finds the names, or the fault.
            auto scene = parseScene(std::move(text), f.string(), c->context_);
            names = SceneNames{scene->name, scene->aliases};
        }
        const SceneNames& n = *names;
        // alias counts from 1, with 0 for the scene's own name: twice(2) blames aliases[1]. fail
        // throws, so a clashing scene never reaches push_back below.
        auto twice = [&](size_t alias) {
            // Found again, for the place: a fault is rare, and costs the one parse.
            const ContentReader sr(f.string());
            const json::Document sceneDoc = sr.parse(readContentFile(root, f));
            const json::Value& at =
                alias == 0 ? *sceneDoc.find("name") : sceneDoc.find("aliases")->items()[alias - 1];
            sr.fail(at, "scene name " + json::quote(alias == 0 ? n.name : n.aliases[alias - 1]) +
                            " is defined twice");
        };
        if (c->findScene(n.name)) twice(0);
        for (size_t i = 0; i < n.aliases.size(); ++i)
            if (c->findScene(n.aliases[i])) twice(i + 1);
        c->scenes_.push_back({n.name, n.aliases, f});
    }
    // Required even when start names another scene.
    if (!c->findScene(c->bootstrap_))
        r.fail(bootstrap, "bootstrap scene " + json::quote(c->bootstrap_) + " does not exist");
    // Taken after the loop, because adding to scenes_ may move its entries and leave start_
    // dangling. An alias works as well as a name.
    c->start_ = c->findScene(start ? *start : c->bootstrap_);
    // Only a given start can fail here, since the bootstrap scene was found above; so *start holds
    // a value.
    if (!c->start_) throw ContentError(root.string(), 0, 0, "scene \"" + *start + "\" does not exist");
    c->startRecord_ = c->parse(*c->start_);
    for (const std::string& w : c->startRecord_->warnings)
        host::logWarning(w);
    // Moved out so that warnings() keeps them and the record carries none into its load, where
    // they would be logged a second time.
    c->warnings_ = std::move(c->startRecord_->warnings);
    // A moved-from vector has no promised content, hence the explicit clear.
    c->startRecord_->warnings.clear();
    return c;
}

// Searches in file order. The returned pointer stays valid while scenes_ is unchanged, and open is
// the only function here that adds to it.
const SceneEntry* Content::findScene(std::string_view name) const {
    for (const SceneEntry& s : scenes_) {
        if (s.name == name) return &s;
        for (const std::string& a : s.aliases)
            if (a == name) return &s;
    }
    return nullptr;
}

std::unique_ptr<SceneRecord> Content::parse(const SceneEntry& entry) const {
    auto scene = parseScene(readContentFile(root_, entry.file), entry.file.string(), context_);
    // With Skip the bake is not read at all, so its state cannot stop the scene from being parsed.
    if (bakes_ == NavBakes::Check) scene->navMesh = loadSceneNavBake(*scene, root_, entry.file);
    scene->warnings = unseenColliders(*scene);
    return scene;
}

std::unique_ptr<SceneRecord> Content::take(const SceneEntry& entry) {
    // Compares addresses, so entry has to be the object in scenes_, as findScene and startScene
    // give it; an equal copy leads to a new parse. Moving the record out leaves startRecord_ null,
    // so a second call for the start scene parses again.
    if (&entry == start_ && startRecord_) return std::move(startRecord_);
    return parse(entry);
}

// Parses the start scene again rather than using its stored record, whose warnings open has taken
// out, so the list covers that scene too. Bakes are included only if the content was opened with
// Check.
std::vector<std::string> Content::checkAll() const {
    std::vector<std::string> warnings;
    for (const SceneEntry& entry : scenes_) {
        auto scene = parse(entry);
        warnings.insert(warnings.end(), scene->warnings.begin(), scene->warnings.end());
    }
    return warnings;
}

} // namespace engine
