#pragma once
// A JSON reader for content loading. Every value remembers where it starts in
// the text so a loader can point at the exact spot of a bad entry.
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine::json {

// Arrays and objects nested deeper than this are rejected rather than
// recursed into, so hostile or broken files cannot exhaust the stack.
inline constexpr int kMaxDepth = 512;
// Documents with more values are rejected: each value costs about 140
// bytes, so a file of small values could otherwise need gigabytes.
inline constexpr int kMaxValues = 1'000'000;

enum class Kind { Null, Bool, Number, String, Array, Object };

struct Value {
    Kind kind = Kind::Null;
    bool boolean = false;
    double number = 0;
    std::string string;
    // A number's text as the document wrote it, so a writer can keep it.
    std::string numberText;
    std::vector<Value> items;
    std::vector<std::pair<std::string, Value>> members; // in document order
    // 1-based position of the value's first character. Columns count code
    // points, so they match what an editor shows for UTF-8 text.
    int line = 0;
    int column = 0;

    // Declared so clang with libstdc++ does not try to finish the recursive
    // pair<string, Value> while still checking Value's own constructibility.
    Value() = default;

    // First member with this key, or null when absent or not an object.
    const Value* find(std::string_view key) const;

    bool isNull() const { return kind == Kind::Null; }
    bool isBool() const { return kind == Kind::Bool; }
    bool isNumber() const { return kind == Kind::Number; }
    bool isString() const { return kind == Kind::String; }
    bool isArray() const { return kind == Kind::Array; }
    bool isObject() const { return kind == Kind::Object; }
    // A number with no fractional part that fits in an int64_t.
    bool isInteger() const;
    const char* kindName() const;
};

struct ParseError : std::runtime_error {
    ParseError(int line, int column, const std::string& message);
    int line;
    int column;
    std::string message; // what is wrong, without the position
};

// Parses one complete RFC 8259 document; a leading UTF-8 byte order mark is
// ignored. Throws ParseError on malformed text, duplicate keys within an
// object, numbers too large for a double, nesting beyond kMaxDepth and more
// than kMaxValues values.
Value parse(std::string_view text);

// The JSON string literal for s, quotes included. s is expected to be UTF-8.
std::string quote(std::string_view s);

} // namespace engine::json
