// Feeds arbitrary bytes to the JSON reader and checks what must hold for
// every input:
//  - nothing but ParseError escapes, and it points at a place in the text;
//  - every value read has a position inside the text;
//  - no object keeps two members with one key;
//  - the document written back out reads as the same document, numbers with
//    the same text, and writing that again changes nothing.
#include "engine/content/json.h"
#include "engine/content/json_writer.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

namespace {

using engine::json::Kind;
using engine::json::Value;

// Parses the input, checks positions and keys over the whole tree, writes the tree back to text,
// parses that and compares the two trees. A broken property aborts, which the fuzzer records as a
// crash, while a rejected input that carries a proper error is a normal result.
void require(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "json property broken: %s\n", what);
    std::abort();
}

bool same(const Value& a, const Value& b) {
    if (a.kind != b.kind) return false;
    switch (a.kind) {
    case Kind::Null:
        return true;
    case Kind::Bool:
        return a.boolean == b.boolean;
    case Kind::Number:
        return a.numberText() == b.numberText() && a.number == b.number;
    case Kind::String:
        return a.string() == b.string();
    case Kind::Array:
        if (a.items().size() != b.items().size()) return false;
        for (size_t i = 0; i < a.items().size(); ++i)
            if (!same(a.items()[i], b.items()[i])) return false;
        return true;
    case Kind::Object:
        if (a.members().size() != b.members().size()) return false;
        for (size_t i = 0; i < a.members().size(); ++i)
            if (a.members()[i].first != b.members()[i].first ||
                !same(a.members()[i].second, b.members()[i].second))
                return false;
        return true;
    }
    return false;
}

void checkTree(const Value& v, int lines) {
    require(v.line >= 1 && v.line <= lines && v.column >= 1, "a value's position lies in the text");
    for (const Value& item : v.items())
        checkTree(item, lines);
    std::set<std::string_view> keys;
    for (const auto& [key, member] : v.members()) {
        require(keys.insert(key).second, "keys of an object are unique");
        checkTree(member, lines);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    int lines = 1;
    for (size_t i = 0; i < size; ++i)
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == size || text[i + 1] != '\n'))) ++lines;
    engine::json::Document doc;
    try {
        doc = engine::json::parse(std::string(text));
    } catch (const engine::json::ParseError& e) {
        require(e.line >= 1 && e.line <= lines && e.column >= 1, "an error's position lies in the text");
        require(!e.message.empty(), "an error says what is wrong");
        return 0;
    }
    checkTree(doc, lines);
    const std::string written = engine::json::write(doc);
    engine::json::Document again;
    try {
        again = engine::json::parse(written);
    } catch (const engine::json::ParseError&) {
        require(false, "a written document reads back");
    }
    require(same(doc, again), "a written document reads back as the same document");
    require(engine::json::write(again) == written, "a written document is its own canonical form");
    return 0;
}
