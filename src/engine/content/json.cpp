/*
 * Parses JSON text into a tree of small values that view the text instead of copying it, and
 * quotes strings back into JSON. One cursor walks the source by recursive descent while line and
 * column are kept up for error positions. Children of open containers wait on shared stacks and
 * move into the document's storage when their container closes, so siblings end up side by side.
 * Strings without escapes point into the source, the others at decoded copies the document owns. A
 * parsed value is therefore valid only while its Document lives.
 */
#include "engine/content/json.h"

#include "host/number_text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_set>

namespace engine::json {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Length of the well-formed UTF-8 sequence at p, or 0. Overlong forms,
// encoded surrogates and code points past U+10FFFF are ill-formed.
int utf8SequenceLength(const char* p, const char* end) {
    auto byte = [&](int i) { return static_cast<unsigned char>(p[i]); };
    const unsigned char lead = byte(0);
    int length;
    // Bounds for the second byte, narrowed for four lead bytes. After E0 it starts at A0, so the
    // smallest result is U+0800 and overlong forms drop out; after ED it ends at 9F, which stops
    // at U+D7FF before the surrogates. F0 and F4 likewise pin the range to U+10000 through
    // U+10FFFF.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    // Must come before the continuation bytes are read, or a sequence cut off by the end of the
    // text would be read past its end.
    if (end - p < length) return 0;
    if (byte(1) < low || byte(1) > high) return 0;
    for (int i = 2; i < length; ++i)
        if (!isContinuation(byte(i))) return 0;
    return length;
}

// Spreads the code point over six-bit groups, highest first. U+20AC takes the three-byte branch:
// 0xE0 | 2, 0x80 | 0x02 and 0x80 | 0x2C give E2 82 AC.
void appendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        const char bytes[] = {static_cast<char>(0xC0 | (cp >> 6)), static_cast<char>(0x80 | (cp & 0x3F))};
        out.append(bytes, 2);
    } else if (cp < 0x10000) {
        const char bytes[] = {static_cast<char>(0xE0 | (cp >> 12)),
                              static_cast<char>(0x80 | ((cp >> 6) & 0x3F)),
                              static_cast<char>(0x80 | (cp & 0x3F))};
        out.append(bytes, 3);
    } else {
        const char bytes[] = {
            static_cast<char>(0xF0 | (cp >> 18)), static_cast<char>(0x80 | ((cp >> 12) & 0x3F)),
            static_cast<char>(0x80 | ((cp >> 6) & 0x3F)), static_cast<char>(0x80 | (cp & 0x3F))};
        out.append(bytes, 4);
    }
}

std::string describe(char c) {
    const auto byte = static_cast<unsigned char>(c);
    // Space and everything outside printable ASCII are shown in hex, so a newline reads as byte
    // 0x0A and the message stays on one line.
    if (byte > 0x20 && byte < 0x7F) return std::string("character '") + c + "'";
    static constexpr char kHex[] = "0123456789ABCDEF";
    return std::string("byte 0x") + kHex[byte >> 4] + kHex[byte & 0xF];
}

} // namespace

// On a 64-bit target the kind, flag and padding take 4 bytes, line, column and size 12, the
// pointer and the number 8 each. There is no slack for another field of four bytes.
static_assert(sizeof(Value) == 32, "a value stays small: the largest file holds 16 million of them");

template <class T> const T* Document::Chunks<T>::append(const T* first, size_t n) {
    constexpr size_t kChunk = 4096;
    // A chunk without room for all n is left as it is and a new one begun, since growing it would
    // move elements that values already point to. A group larger than kChunk gets a chunk of
    // exactly its own size or more.
    if (chunks.empty() || chunks.back().capacity() - chunks.back().size() < n) {
        chunks.emplace_back().reserve(std::max(n, kChunk));
    }
    std::vector<T>& chunk = chunks.back();
    const size_t at = chunk.size();
    chunk.insert(chunk.end(), first, first + n);
    return chunk.data() + at;
}

class Parser {
public:
    explicit Parser(std::string text) {
        // The text lives in its own heap string so that its characters keep their address when the
        // Document is moved. A plain string member could hold short text inside itself, and every
        // view would dangle after the move.
        doc_.source_ = std::make_unique<const std::string>(std::move(text));
        const std::string& source = *doc_.source_;
        p_ = lineStart_ = source.data();
        end_ = p_ + source.size();
        // The line start moves along with the cursor, so the first character after the mark is
        // still column 1.
        if (source.starts_with("\xEF\xBB\xBF")) p_ = lineStart_ = p_ + 3;
        // Every value but the last takes at least two bytes of text. Only the
        // pages a document fills are ever touched.
        items_.reserve(source.size() / 2 + 2);
    }

    Document document() {
        // The document is itself the root value, and depth 0 is used for it alone; parseArray
        // relies on that.
        parseValue(doc_, 0);
        skipWhitespace();
        if (p_ != end_) fail("unexpected " + describe(*p_) + " after the document");
        return std::move(doc_);
    }

private:
    Document doc_;
    const char* p_;
    const char* end_;
    const char* lineStart_;
    int line_ = 1;
    // Continuation bytes passed on this line, so columns count code points.
    int extraBytes_ = 0;
    // Children of the containers being read, innermost last; a container that
    // closes moves its own into the document.
    std::vector<Value> items_;
    std::vector<Member> members_;
    std::string unescaped_;

    // 1-based, counted in code points. After a two-byte character at the start of a line the
    // cursor is 2 bytes in with 1 extra byte, which gives column 2.
    int column() const { return static_cast<int>(p_ - lineStart_) - extraBytes_ + 1; }

    [[noreturn]] void fail(const std::string& message) const { throw ParseError(line_, column(), message); }
    [[noreturn]] void failAt(int column, const std::string& message) const {
        throw ParseError(line_, column, message);
    }

    bool at(char c) const { return p_ != end_ && *p_ == c; }

    void newLine() {
        ++line_;
        lineStart_ = p_;
        extraBytes_ = 0;
    }

    void skipWhitespace() {
        while (p_ != end_) {
            switch (*p_) {
            case ' ':
            case '\t':
                ++p_;
                break;
            case '\n':
                ++p_;
                newLine();
                break;
            // CR, LF and CR LF each end one line, so the LF of a pair is swallowed here before the
            // line is counted.
            case '\r':
                ++p_;
                if (at('\n')) ++p_;
                newLine();
                break;
            default:
                return;
            }
        }
    }

    static void setText(Value& value, std::string_view text) {
        // Stores a view, so the text must lie in the source or in the document's decoded strings,
        // never in a scratch buffer.
        value.data_ = text.data();
        value.size_ = static_cast<std::uint32_t>(text.size());
    }

    void parseValue(Value& value, int depth) {
        skipWhitespace();
        // Taken after the whitespace and before anything is consumed, so it marks the value's
        // first character, such as the opening bracket of an array.
        value.line = line_;
        value.column = column();
        if (p_ == end_) fail("unexpected end of input, expected a value");
        switch (*p_) {
        case '{':
            parseObject(value, depth);
            return;
        case '[':
            parseArray(value, depth);
            return;
        case '"':
            value.kind = Kind::String;
            setText(value, parseString());
            return;
        case 't':
            parseLiteral("true");
            value.kind = Kind::Bool;
            value.boolean = true;
            return;
        case 'f':
            parseLiteral("false");
            value.kind = Kind::Bool;
            return;
        case 'n':
            parseLiteral("null");
            return;
        default:
            if (*p_ == '-' || isDigit(*p_)) {
                parseNumber(value);
                return;
            }
            fail("unexpected " + describe(*p_) + ", expected a value");
        }
    }

    void parseLiteral(std::string_view word) {
        // Only the prefix is compared. In "truex" the literal is accepted and the x is then
        // rejected by whoever called for the value, which expects a separator or the end.
        if (std::string_view(p_, end_ - p_).substr(0, word.size()) != word)
            fail("invalid literal, expected '" + std::string(word) + "'");
        p_ += word.size();
    }

    void enter(int depth) const {
        // The root container is at depth 0, so depths 0 to 511 pass and the 513th nested level
        // fails.
        if (depth >= kMaxDepth) fail("nesting deeper than " + std::to_string(kMaxDepth) + " levels");
    }

    void parseArray(Value& value, int depth) {
        enter(depth);
        value.kind = Kind::Array;
        ++p_;
        skipWhitespace();
        if (at(']')) {
            ++p_;
            return;
        }
        // An index rather than a pointer, because nested arrays push onto the same stack and may
        // reallocate it.
        const size_t base = items_.size();
        for (;;) {
            // Parsed into a local and pushed only when complete. A nested array uses the stack
            // above this point meanwhile, and a reference into the stack could be left dangling.
            Value item;
            parseValue(item, depth + 1);
            items_.push_back(item);
            skipWhitespace();
            // Another value must follow the comma, so "[1,]" fails in parseValue at the closing
            // bracket.
            if (at(',')) {
                ++p_;
            } else if (at(']')) {
                ++p_;
                break;
            } else {
                fail("expected ',' or ']' after array element");
            }
        }
        const size_t n = items_.size() - base;
        value.size_ = static_cast<std::uint32_t>(n);
        if (depth == 0) {
            // The root's children are all there is: keep them where they are.
            value.data_ = items_.data();
            // Moving the vector hands over its buffer, so the address just stored stays good. This
            // is only possible because no outer array still needs the stack.
            doc_.items_.chunks.push_back(std::move(items_));
            return;
        }
        // Copies this array's children out, then cuts the stack back to what the outer arrays own.
        // In [1,[2,3]] the stack holds 1, 2, 3 when the inner array closes with base 1; 2 and 3 go
        // to the document, 1 stays, and the inner array is pushed after it.
        value.data_ = doc_.items_.append(items_.data() + base, n);
        items_.resize(base);
    }

    void parseObject(Value& value, int depth) {
        enter(depth);
        value.kind = Kind::Object;
        ++p_;
        skipWhitespace();
        if (at('}')) {
            ++p_;
            return;
        }
        const size_t base = members_.size();
        std::unordered_set<std::string_view> keys; // filled only for large objects
        for (;;) {
            skipWhitespace();
            if (!at('"')) fail("expected a string key");
            // Remembered because reading the key moves the cursor, and a duplicate is reported at
            // its opening quote. The line needs no such care, as a string cannot contain a raw
            // line break.
            const int keyColumn = column();
            const std::string_view key = parseString();
            if (isDuplicate(key, base, keys)) failAt(keyColumn, "duplicate key " + quote(key));
            skipWhitespace();
            if (!at(':')) fail("expected ':' after object key");
            ++p_;
            Member member{key, {}};
            parseValue(member.second, depth + 1);
            members_.push_back(member);
            skipWhitespace();
            if (at(',')) {
                ++p_;
            } else if (at('}')) {
                ++p_;
                break;
            } else {
                fail("expected ',' or '}' after object member");
            }
        }
        const size_t n = members_.size() - base;
        value.size_ = static_cast<std::uint32_t>(n);
        value.data_ = doc_.members_.append(members_.data() + base, n);
        members_.resize(base);
    }

    // Small objects are searched in place; past that a set of the keys so far.
    bool isDuplicate(std::string_view key, size_t base, std::unordered_set<std::string_view>& keys) const {
        // Up to 15 earlier members are compared one by one. The 17th key finds 16 members and an
        // empty set, so the set is first filled with those 16; later calls only insert their own
        // key. A failed insert means the key was there already.
        constexpr size_t kScan = 16;
        const size_t n = members_.size() - base;
        if (n < kScan) {
            for (size_t i = base; i < members_.size(); ++i)
                if (members_[i].first == key) return true;
            return false;
        }
        if (keys.empty())
            for (size_t i = base; i < members_.size(); ++i)
                keys.insert(members_[i].first);
        return !keys.insert(key).second;
    }

    // The string's text: a view into the source unless it holds escapes.
    std::string_view parseString() {
        // An unterminated string is reported where it opened, since the end of the text says
        // little about which quote is missing.
        const int openColumn = column();
        ++p_;
        const char* start = p_;
        bool escaped = false;
        for (;;) {
            if (p_ == end_) failAt(openColumn, "unterminated string");
            const auto c = static_cast<unsigned char>(*p_);
            if (c == '"') break;
            if (c == '\\') {
                // The first escape copies the plain text before it; from then on each character is
                // appended too. Assigning also clears what the previous escaped string left in the
                // shared buffer.
                if (!escaped) unescaped_.assign(start, p_);
                escaped = true;
                parseEscape(unescaped_, openColumn);
            } else if (c < 0x20) {
                fail("unescaped control character in string");
            } else if (c < 0x80) {
                if (escaped) unescaped_ += *p_;
                ++p_;
            } else {
                const int length = utf8SequenceLength(p_, end_);
                if (length == 0) fail("invalid UTF-8 in string");
                if (escaped) unescaped_.append(p_, length);
                p_ += length;
                // A three-byte character adds 2 here, so it advances the column by 1.
                extraBytes_ += length - 1;
            }
        }
        const std::string_view raw(start, p_ - start);
        ++p_;
        if (!escaped) return raw;
        // The scratch buffer is reused by the next escaped string, so the result gets a heap block
        // of its own. The block keeps its address when decoded_ grows, because only the owning
        // pointers move.
        auto& copy = doc_.decoded_.emplace_back(std::make_unique<char[]>(unescaped_.size()));
        std::copy(unescaped_.begin(), unescaped_.end(), copy.get());
        return {copy.get(), unescaped_.size()};
    }

    void parseEscape(std::string& out, int openColumn) {
        if (end_ - p_ < 2) failAt(openColumn, "unterminated string");
        char decoded;
        switch (p_[1]) {
        case '"':
            decoded = '"';
            break;
        case '\\':
            decoded = '\\';
            break;
        case '/':
            decoded = '/';
            break;
        case 'b':
            decoded = '\b';
            break;
        case 'f':
            decoded = '\f';
            break;
        case 'n':
            decoded = '\n';
            break;
        case 'r':
            decoded = '\r';
            break;
        case 't':
            decoded = '\t';
            break;
        case 'u':
            // parseUnicodeEscape moves the cursor itself, past 6 or 12 characters, so the
            // two-character step at the end must be skipped.
            appendUtf8(out, parseUnicodeEscape());
            return;
        default:
            fail("invalid escape sequence");
        }
        out += decoded;
        p_ += 2;
    }

    // p_ is at a backslash-u; a high surrogate must be followed by its low half.
    std::uint32_t parseUnicodeEscape() {
        const std::uint32_t first = parseHex4();
        // A low half cannot come first; one that belongs to a pair is consumed together with its
        // high half below.
        if (first >= 0xDC00 && first <= 0xDFFF) fail("unpaired surrogate in \\u escape");
        if (first < 0xD800 || first > 0xDBFF) {
            p_ += 6;
            return first;
        }
        const char* highStart = p_;
        p_ += 6;
        if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') {
            // Step back so the error points at the high half, not at whatever follows it.
            p_ = highStart;
            fail("unpaired surrogate in \\u escape");
        }
        const std::uint32_t second = parseHex4();
        if (second < 0xDC00 || second > 0xDFFF) {
            p_ = highStart;
            fail("unpaired surrogate in \\u escape");
        }
        p_ += 6;
        // Each half carries ten bits above 0x10000. For D83D and DE00 that is 0x10000 + (0x3D <<
        // 10) + 0x200 = 0x1F600.
        return 0x10000 + ((first - 0xD800) << 10) + (second - 0xDC00);
    }

    std::uint32_t parseHex4() const {
        // Six counts the backslash and the u, which is why the digits are at offsets 2 to 5. The
        // cursor does not move here; callers step over the escape.
        if (end_ - p_ < 6) fail("\\u escape needs four hex digits");
        std::uint32_t code = 0;
        for (int i = 2; i < 6; ++i) {
            const char c = p_[i];
            std::uint32_t digit;
            if (isDigit(c)) {
                digit = c - '0';
            } else if (c >= 'a' && c <= 'f') {
                digit = c - 'a' + 10;
            } else if (c >= 'A' && c <= 'F') {
                digit = c - 'A' + 10;
            } else {
                fail("\\u escape needs four hex digits");
            }
            code = code * 16 + digit;
        }
        return code;
    }

    void parseNumber(Value& value) {
        const char* start = p_;
        const bool negative = at('-');
        if (negative) ++p_;
        if (p_ == end_ || !isDigit(*p_)) fail("expected a digit after '-'");
        const char* intStart = p_;
        if (*p_ == '0') {
            ++p_;
            if (p_ != end_ && isDigit(*p_)) {
                // Puts the error at the start of the number, sign included.
                p_ = start;
                fail("leading zeros are not allowed");
            }
        } else {
            while (p_ != end_ && isDigit(*p_))
                ++p_;
        }
        const char* intEnd = p_;
        // Without a decimal point this and fracEnd are equal, an empty run of digits.
        const char* fracStart = p_;
        if (at('.')) {
            fracStart = ++p_;
            if (p_ == end_ || !isDigit(*p_)) fail("expected a digit after the decimal point");
            while (p_ != end_ && isDigit(*p_))
                ++p_;
        }
        const char* fracEnd = p_;
        // Digits stop being added once the value reaches a million, so it stays below ten million
        // and fits even a 32-bit long.
        long exponent = 0;
        if (at('e') || at('E')) {
            ++p_;
            bool negativeExponent = false;
            if (at('+') || at('-')) negativeExponent = *p_++ == '-';
            if (p_ == end_ || !isDigit(*p_)) fail("expected a digit in the exponent");
            // Clamped: past this only the overflow-or-underflow decision matters.
            for (; p_ != end_ && isDigit(*p_); ++p_)
                if (exponent < 1'000'000) exponent = exponent * 10 + (*p_ - '0');
            if (negativeExponent) exponent = -exponent;
        }
        value.kind = Kind::Number;
        // Keeps the spelling beside the converted value, so the JSON writer can put back 1.50 as
        // 1.50.
        setText(value, std::string_view(start, p_ - start));
        const auto result = host::readNumber(start, p_, value.number);
        if (result.error != std::errc::result_out_of_range) return;

        // Out of range either way: find the decimal exponent of the leading
        // digit to tell an overflow (an error) from an underflow (zero).
        long leading;
        if (*intStart != '0') {
            // 1234e400 has four integer digits, so its leading digit stands at exponent 3, and 3 +
            // 400 is positive: an overflow. 0.001e-400 has two zeros after the point, giving -3,
            // and -3 - 400 is negative: an underflow.
            leading = static_cast<long>(intEnd - intStart) - 1;
        } else {
            const char* d = fracStart;
            while (d != fracEnd && *d == '0')
                ++d;
            leading = -static_cast<long>(d - fracStart) - 1;
        }
        if (leading + exponent > 0) {
            p_ = start;
            fail("number out of range");
        }
        // An underflow keeps its sign as negative zero.
        value.number = negative ? -0.0 : 0.0;
    }
};

ParseError::ParseError(int line, int column, const std::string& message)
    : std::runtime_error("line " + std::to_string(line) + ", column " + std::to_string(column) + ": " +
                         message),
      line(line), column(column), message(message) {}

// A linear scan on each call. Parsed objects have no duplicate keys, so there the first match is
// the only one.
const Value* Value::find(std::string_view key) const {
    for (const auto& [name, value] : members())
        if (name == key) return &value;
    return nullptr;
}

// Judged by value and not by spelling: 2.0 and 1e3 count as integers, 2.5 does not.
bool Value::isInteger() const {
    // 2^63 itself is out of range; -2^63 is the smallest int64_t.
    return kind == Kind::Number && number >= -0x1p63 && number < 0x1p63 && std::trunc(number) == number;
}

const char* Value::kindName() const {
    switch (kind) {
    case Kind::Null:
        return "null";
    case Kind::Bool:
        return "boolean";
    case Kind::Number:
        return "number";
    case Kind::String:
        return "string";
    case Kind::Array:
        return "array";
    case Kind::Object:
        return "object";
    }
    return "unknown";
}

// Only views the items, so the caller must keep them alive and in place as long as the result is
// used. Line and column stay 0, as there is no text to point at.
Value Value::array(std::span<const Value> items) {
    Value v;
    v.kind = Kind::Array;
    v.data_ = items.data();
    v.size_ = static_cast<std::uint32_t>(items.size());
    return v;
}

Document parse(std::string text) { return Parser(std::move(text)).document(); }

// Copies stretches of ordinary bytes in one go and breaks them only at a quote, a backslash or a
// control character. Bytes from 0x80 up pass through unchanged, so UTF-8 input stays UTF-8.
std::string quote(std::string_view s) {
    std::string out;
    out.reserve(s.size() + 2);
    out += '"';
    const char* run = s.data();
    const char* end = s.data() + s.size();
    for (const char* p = run; p != end; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        if (c >= 0x20 && c != '"' && c != '\\') continue;
        // Flush the text before this character, then start the next run behind it, so the
        // character appears only in its escaped form.
        out.append(run, p);
        run = p + 1;
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default: {
            static constexpr char kHex[] = "0123456789abcdef";
            const char escape[] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 0xF]};
            out.append(escape, sizeof escape);
        }
        }
    }
    // The text after the last escape, or the whole string if nothing was escaped.
    out.append(run, end);
    out += '"';
    return out;
}

} // namespace engine::json
