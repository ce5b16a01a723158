/*
 * Writes a value tree as indented JSON text ending in a newline. One recursive function picks the
 * form for each kind, and arrays and objects share a layout helper that calls back for each entry
 * one level deeper. All of it appends to a single string.
 */
#include "engine/content/json_writer.h"

#include "host/number_text.h"

#include <cmath>

namespace engine::json {

namespace {

void indent(std::string& out, int level) { out.append(2 * static_cast<size_t>(level), ' '); }

void number(std::string& out, const Value& v) {
    // A parsed number goes out as it was spelled, so 1e3 does not turn into 1000; only numbers
    // made in code are formatted.
    if (!v.numberText().empty()) {
        out += v.numberText();
        return;
    }
    // JSON has no spelling for infinity or NaN.
    if (!std::isfinite(v.number)) {
        out += "null";
        return;
    }
    out += host::shortestText(v.number);
}

void value(std::string& out, const Value& v, int level);

// `brackets` are the opening and closing character; `entry(i)` writes the i-th entry.
template <class Entry>
void container(std::string& out, const char (&brackets)[3], size_t count, int level, const Entry& entry) {
    out += brackets[0];
    // Empty containers stay on one line as [] or {}.
    if (count == 0) {
        out += brackets[1];
        return;
    }
    out += '\n';
    for (size_t i = 0; i < count; ++i) {
        indent(out, level + 1);
        entry(i);
        // The comma follows every entry but the last, as JSON allows no trailing one.
        out += i + 1 < count ? ",\n" : "\n";
    }
    indent(out, level);
    out += brackets[1];
}

void value(std::string& out, const Value& v, int level) {
    switch (v.kind) {
    case Kind::Null:
        out += "null";
        return;
    case Kind::Bool:
        out += v.boolean ? "true" : "false";
        return;
    case Kind::Number:
        number(out, v);
        return;
    case Kind::String:
        out += quote(v.string());
        return;
    case Kind::Array:
        container(out, "[]", v.items().size(), level, [&](size_t i) { value(out, v.items()[i], level + 1); });
        return;
    case Kind::Object:
        container(out, "{}", v.members().size(), level, [&](size_t i) {
            out += quote(v.members()[i].first);
            out += ": ";
            // A nested container opens on the key's line, so the level affects only its entries
            // and closing bracket.
            value(out, v.members()[i].second, level + 1);
        });
        return;
    }
}

} // namespace

std::string write(const Value& document) {
    std::string out;
    value(out, document, 0);
    out += '\n';
    return out;
}

} // namespace engine::json
