#pragma once
// The checked reader every content file goes through (content.json,
// input.json, assets.json, scenes, animator controllers): each fault is a
// ContentError at the faulty value, worded the same in every file.
#include "engine/content/json.h"

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class ContentReader {
public:
    explicit ContentReader(std::string file) : file_(std::move(file)) {}

    const std::string& file() const { return file_; }

    // Syntax faults keep the position the JSON reader found.
    json::Document parse(std::string text) const;

    [[noreturn]] void fail(const json::Value& at, const std::string& what) const;

    // "WHAT must be an array, not a string" unless `v` is of `kind`.
    const json::Value& expect(const json::Value& v, json::Kind kind, const std::string& what) const;
    // `object` must be an object (named `what`) holding only these keys.
    void onlyKeys(const json::Value& object, std::initializer_list<std::string_view> keys,
                  const std::string& what) const;
    // The member `key` if present, checked against `kind`.
    const json::Value* optional(const json::Value& object, std::string_view key, json::Kind kind) const;
    const json::Value& required(const json::Value& object, std::string_view key, json::Kind kind) const;
    // A number that fits a float.
    float number(const json::Value& v, const std::string& what) const;

    // What a value of `kind` is called when one is wanted: "a number", "true or false", ...
    static const char* wanted(json::Kind kind);
    // What `v` is called when it is the wrong one: "a number", "a boolean", ...
    static const char* found(const json::Value& v);

private:
    std::string file_;
};

// The text of a content file under `root`. A file that is missing, a folder,
// not regular, too large or reached through a link out of `root` is a
// ContentError naming it; nothing outside `root` is ever read.
std::string readContentFile(const std::filesystem::path& root, const std::filesystem::path& file);

} // namespace engine
