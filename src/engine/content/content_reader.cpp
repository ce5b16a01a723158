/*
 * Turns syntax errors, wrong kinds, unknown or missing keys and unreadable files into
 * ContentError. A loader parses the text first, then passes the resulting values back to the
 * checks, which take the position from the value and the file name from the reader. The checks
 * build on each other: a required member goes through the optional lookup, which goes through the
 * kind check, and a mismatch ends in fail, which does not return.
 */
#include "engine/content/content_reader.h"

#include "engine/content/content_error.h"
#include "host/file_read.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

using json::Kind;

json::Document ContentReader::parse(std::string text) const {
    try {
        return json::parse(std::move(text));
    } catch (const json::ParseError& e) {
        throw ContentError(file_, e.line, e.column, e.message);
    }
}

void ContentReader::fail(const json::Value& at, const std::string& what) const {
    throw ContentError(file_, at.line, at.column, what);
}

const char* ContentReader::wanted(Kind kind) {
    switch (kind) {
    case Kind::Null:
        return "null";
    case Kind::Bool:
        return "true or false";
    case Kind::Number:
        return "a number";
    case Kind::String:
        return "a string";
    case Kind::Array:
        return "an array";
    case Kind::Object:
        return "an object";
    }
    return "unknown";
}

const char* ContentReader::found(const json::Value& v) { return v.isBool() ? "a boolean" : wanted(v.kind); }

const json::Value& ContentReader::expect(const json::Value& v, Kind kind, const std::string& what) const {
    if (v.kind != kind) fail(v, what + " must be " + wanted(kind) + ", not " + found(v));
    return v;
}

void ContentReader::onlyKeys(const json::Value& object, std::initializer_list<std::string_view> keys,
                             const std::string& what) const {
    expect(object, Kind::Object, what);
    for (const auto& [key, v] : object.members())
        if (std::find(keys.begin(), keys.end(), key) == keys.end())
            fail(v, "unknown key " + json::quote(key));
}

const json::Value* ContentReader::optional(const json::Value& object, std::string_view key, Kind kind) const {
    const json::Value* v = object.find(key);
    // Only an absent key gives null. A member that is present with the wrong kind, an explicit
    // null included, is an error unless that kind was asked for.
    if (v) expect(*v, kind, json::quote(key));
    return v;
}

const json::Value& ContentReader::required(const json::Value& object, std::string_view key, Kind kind) const {
    const json::Value* v = optional(object, key, kind);
    // An absent member has no position of its own, so the error points at the object that lacks
    // it.
    if (!v) fail(object, "missing " + json::quote(key));
    return *v;
}

float ContentReader::number(const json::Value& v, const std::string& what) const {
    expect(v, Kind::Number, what);
    // Checked while still a double, because converting a value beyond the float range is
    // undefined. For example 1e39 fails here, as the largest float is about 3.4e38.
    if (std::abs(v.number) > std::numeric_limits<float>::max()) fail(v, what + " is out of range");
    return static_cast<float>(v.number);
}

std::string readContentFile(const std::filesystem::path& root, const std::filesystem::path& file) {
    try {
        return host::readFileInside(root, file);
    } catch (const host::FileReadError& e) {
        throw ContentError(file.string(), 0, 0, e.reason());
    }
}

} // namespace engine
