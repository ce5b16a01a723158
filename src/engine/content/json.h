#pragma once
// A JSON reader for content loading. Every value remembers where it starts in
// the text so a loader can point at the exact spot of a bad entry.
#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine::json {

// Arrays and objects nested deeper than this are rejected rather than
// recursed into, so hostile or broken files cannot exhaust the stack.
inline constexpr int kMaxDepth = 512;

enum class Kind : std::uint8_t { Null, Bool, Number, String, Array, Object };

struct Member;

// 32 bytes whatever it holds, so the largest content file, a 32 MiB array of
// zeros, fits in about half a gigabyte. Text and children are views into the
// Document the value came from (or, built in code, into what its maker keeps).
class Value {
public:
    Kind kind = Kind::Null;
    bool boolean = false;
    // 1-based position of the value's first character. Columns count code
    // points, so they match what an editor shows for UTF-8 text.
    int line = 0;
    int column = 0;

private:
    std::uint32_t size_ = 0;
    const void* data_ = nullptr;

public:
    double number = 0;

    Value() = default;
    static Value array(std::span<const Value> items);

    // The decoded text of a string; empty for other kinds.
    std::string_view string() const { return kind == Kind::String ? text() : std::string_view(); }
    // A number's text as the document wrote it, so a writer can keep it;
    // empty for a number made in code.
    std::string_view numberText() const { return kind == Kind::Number ? text() : std::string_view(); }
    std::span<const Value> items() const;
    std::span<const Member> members() const; // in document order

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

private:
    friend class Parser;
    std::string_view text() const { return {static_cast<const char*>(data_), size_}; }
};

struct Member {
    std::string_view first; // the key
    Value second;
};

inline std::span<const Value> Value::items() const {
    if (kind != Kind::Array) return {};
    return {static_cast<const Value*>(data_), size_};
}

inline std::span<const Member> Value::members() const {
    if (kind != Kind::Object) return {};
    return {static_cast<const Member*>(data_), size_};
}

// A parsed document: its root value, and the text and storage every value of
// it points into. Moving it keeps them where they are.
class Document : public Value {
public:
    Document() = default;
    Document(Document&&) = default;
    Document& operator=(Document&&) = default;
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

private:
    friend class Parser;
    // Each container's children sit side by side in one of these chunks; a
    // chunk never grows past the capacity it was made with, so they stay put.
    template <class T> struct Chunks {
        std::vector<std::vector<T>> chunks;
        const T* append(const T* first, size_t n);
    };
    std::unique_ptr<const std::string> source_;
    std::vector<std::unique_ptr<char[]>> decoded_; // strings that had escapes
    Chunks<Value> items_;
    Chunks<Member> members_;
};

struct ParseError : std::runtime_error {
    ParseError(int line, int column, const std::string& message);
    int line;
    int column;
    std::string message; // what is wrong, without the position
};

// Parses one complete RFC 8259 document; a leading UTF-8 byte order mark is
// ignored. Throws ParseError on malformed text, duplicate keys within an
// object, numbers too large for a double and nesting beyond kMaxDepth.
Document parse(std::string text);

// The JSON string literal for s, quotes included. s is expected to be UTF-8.
std::string quote(std::string_view s);

} // namespace engine::json
