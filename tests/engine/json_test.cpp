/*
 * Pins down the JSON reader and its quoting: which texts are accepted, what tree they become, and
 * where and why the others are refused. Most tests are tables run through parse, with render
 * turning a tree back into compact text and parseError turning the thrown error into a value to
 * compare. Since render relies on quote for strings and keys, quote has its own table and a round
 * trip through parse.
 */
#include "engine/content/json.h"
#include "host/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace json = engine::json;

namespace {

// Compact canonical text for a parsed tree, so whole documents can be compared
// at once, member order included.
std::string render(const json::Value& v) {
    switch (v.kind) {
    case json::Kind::Null:
        return "null";
    case json::Kind::Bool:
        return v.boolean ? "true" : "false";
    case json::Kind::Number:
        // Keeps the sign of zero and drops the original spelling: -0 stays "-0", while 1E2 and
        // 1e+2 both become "100".
        return host::shortestText(v.number);
    case json::Kind::String:
        return json::quote(v.string());
    case json::Kind::Array: {
        std::string out = "[";
        for (const auto& item : v.items()) {
            // More than the opening bracket in the text means an item came before, since no item
            // renders as empty text.
            if (out.size() > 1) out += ',';
            out += render(item);
        }
        return out + "]";
    }
    case json::Kind::Object: {
        std::string out = "{";
        for (const auto& [key, value] : v.members()) {
            if (out.size() > 1) out += ',';
            out += json::quote(key) + ":" + render(value);
        }
        return out + "}";
    }
    }
    return "?";
}

// Returns the error by value so that tests can inspect it after the catch. If the text parses, the
// failure is recorded here and the returned position 0, 0 matches no real error, as lines and
// columns start at 1.
json::ParseError parseError(const std::string& text) {
    try {
        json::parse(text);
    } catch (const json::ParseError& error) {
        return error;
    }
    ADD_FAILURE() << "parsed without error: " << text;
    return json::ParseError(0, 0, "");
}

// For example, depth 2 with "[", "]" and "7" gives "[[7]]".
std::string nested(int depth, const std::string& open, const std::string& close, const std::string& inner) {
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += open;
    text += inner;
    for (int i = 0; i < depth; ++i)
        text += close;
    return text;
}

TEST(JsonParse, ValidDocuments) {
    struct Case {
        std::string text;
        std::string rendered;
    };
    // Includes texts that are easy to refuse by mistake: a leading byte order mark, keys that
    // differ only in case, and the same key in two sibling objects. Member order must survive, so
    // "b" stays before "a".
    const std::vector<Case> cases = {
        {"null", "null"},
        {" \t\r\n true \n", "true"},
        {"false", "false"},
        {"\"\"", "\"\""},
        {"\"hi there\"", "\"hi there\""},
        {"[1,-1,0,-0,0.5,-2.5e-3,1E2,1e+2,10,1.25e1]", "[1,-1,0,-0,0.5,-0.0025,100,100,10,12.5]"},
        {"[]", "[]"},
        {"{}", "{}"},
        {"[ [ ] , { } , [ [ ] ] ]", "[[],{},[[]]]"},
        {"{\"b\":1,\"a\":2,\"c\":{\"z\":[],\"y\":null}}", "{\"b\":1,\"a\":2,\"c\":{\"z\":[],\"y\":null}}"},
        {"{\"a\":1,\"A\":2}", "{\"a\":1,\"A\":2}"},
        {"[{\"a\":1},{\"a\":2}]", "[{\"a\":1},{\"a\":2}]"},
        {"{ \"k\" : [ true , false , null ] }", "{\"k\":[true,false,null]}"},
        {"\xEF\xBB\xBF{\"a\":1}", "{\"a\":1}"},
        {"\"caf\xC3\xA9 \xF0\x9F\x98\x80\"", "\"caf\xC3\xA9 \xF0\x9F\x98\x80\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(render(json::parse(c.text)), c.rendered);
    }
}

TEST(JsonParse, NumbersConvertExactly) {
    struct Case {
        std::string text;
        double expected;
    };
    // 9007199254740993 is 2^53 + 1, which no double holds, so it rounds to the even neighbour
    // ending in 2. 4e-320 must survive as a subnormal, while 1e-400 underflows to zero without an
    // error. A zero mantissa stays zero however large its exponent, even one too big for an int.
    const std::vector<Case> cases = {
        {"0", 0.0},
        {"-0", -0.0},
        {"123456789012345", 123456789012345.0},
        {"-999999999999999", -999999999999999.0},
        {"999999999999999999", 1e18},
        {"-123456789012345678", -123456789012345678.0},
        {"1234567890123456789", 1234567890123456789.0},
        {"9007199254740993", 9007199254740992.0},
        {"0.1", 0.1},
        {"100e-2", 1.0},
        {"1.7976931348623157e308", 1.7976931348623157e308},
        {"2.2250738585072014e-308", 2.2250738585072014e-308},
        {"4e-320", 4e-320},
        {"1e-400", 0.0},
        {"-1e-400", -0.0},
        {"0.0000000000e99999999999", 0.0},
        {"1000000000000000000000e-400", 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto v = json::parse(c.text);
        ASSERT_TRUE(v.isNumber());
        EXPECT_EQ(v.number, c.expected);
        // -0.0 == 0.0 is true, so the comparison above cannot tell them apart; the sign bit can.
        EXPECT_EQ(std::signbit(v.number), std::signbit(c.expected));
    }
}

// The position is chosen per fault. Input that ends early is reported just past its last
// character, so "[1,2" gives column 5. A missing digit is reported where it should stand, but
// leading zeros and out-of-range numbers at the start of the number. An unterminated string points
// to its opening quote, and a bad escape to its backslash.
TEST(JsonParse, InvalidDocumentsReportWhereAndWhy) {
    struct Case {
        std::string text;
        int line;
        int column;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"", 1, 1, "unexpected end of input"},
        {"   ", 1, 4, "unexpected end of input"},
        {"[", 1, 2, "unexpected end of input"},
        {"[1,2", 1, 5, "expected ',' or ']' after array element"},
        {"[1 2]", 1, 4, "expected ',' or ']' after array element"},
        {"[1,]", 1, 4, "expected a value"},
        {"[,1]", 1, 2, "unexpected character ','"},
        {"{\"a\":1,}", 1, 8, "expected a string key"},
        {"{1:2}", 1, 2, "expected a string key"},
        {"{'a':1}", 1, 2, "expected a string key"},
        {"{\"a\" 1}", 1, 6, "expected ':' after object key"},
        {"{\"a\":1 \"b\":2}", 1, 8, "expected ',' or '}' after object member"},
        {"{\"a\":}", 1, 6, "expected a value"},
        {"01", 1, 1, "leading zeros"},
        {"[-012]", 1, 2, "leading zeros"},
        {"+1", 1, 1, "unexpected character '+'"},
        {"1.", 1, 3, "digit after the decimal point"},
        {"1.e5", 1, 3, "digit after the decimal point"},
        {".5", 1, 1, "unexpected character '.'"},
        {"1e", 1, 3, "digit in the exponent"},
        {"1e+", 1, 4, "digit in the exponent"},
        {"-", 1, 2, "digit after '-'"},
        {"-Infinity", 1, 2, "digit after '-'"},
        {"NaN", 1, 1, "unexpected character 'N'"},
        {"[1e400]", 1, 2, "number out of range"},
        {"-2e308", 1, 1, "number out of range"},
        {"0.001e312", 1, 1, "number out of range"},
        {"tru", 1, 1, "invalid literal, expected 'true'"},
        {"[nul]", 1, 2, "invalid literal, expected 'null'"},
        {"[True]", 1, 2, "unexpected character 'T'"},
        {"1 2", 1, 3, "unexpected character '2' after the document"},
        {"[]]", 1, 3, "after the document"},
        {"{}\n\nx", 3, 1, "after the document"},
        {"\x01", 1, 1, "unexpected byte 0x01"},
        {"\"abc", 1, 1, "unterminated string"},
        {"[\"ab\\", 1, 2, "unterminated string"},
        {"\"a\nb\"", 1, 3, "unescaped control character"},
        {"\"a\tb\"", 1, 3, "unescaped control character"},
        {"\"\\x\"", 1, 2, "invalid escape"},
        {"\"\\u12\"", 1, 2, "four hex digits"},
        {"\"\\u12G4\"", 1, 2, "four hex digits"},
        {"\"\\uD800\"", 1, 2, "unpaired surrogate"},
        {"\"\\uDC00\"", 1, 2, "unpaired surrogate"},
        {"\"ab\\uD83D\\u0041\"", 1, 4, "unpaired surrogate"},
        {"\"\\uD83D\\uD83D\"", 1, 2, "unpaired surrogate"},
        {"\"\xC3\"", 1, 2, "invalid UTF-8"},
        {"\"\x80\"", 1, 2, "invalid UTF-8"},
        {"\"\xC0\xAF\"", 1, 2, "invalid UTF-8"},
        {"\"\xE0\x80\xAF\"", 1, 2, "invalid UTF-8"},
        {"\"\xED\xA0\x80\"", 1, 2, "invalid UTF-8"},
        {"\"\xF4\x90\x80\x80\"", 1, 2, "invalid UTF-8"},
        {"\"\xC3\xA9\xC3\xA9\xFF\"", 1, 4, "invalid UTF-8"},
        {"[\xEF\xBB\xBF]", 1, 2, "unexpected byte 0xEF"},
        {"\xEF\xBB\xBF x", 1, 2, "unexpected character 'x'"},
        // Columns count code points, not bytes.
        {"[\"\xC3\xA9\xE2\x82\xAC\", x]", 1, 8, "unexpected character 'x'"},
        {"{\"\xC3\xA9\":1,\"\xC3\xA9\":2}", 1, 8, "duplicate key \"\xC3\xA9\""},
        {"[\r1,\r\nx]", 3, 1, "unexpected character 'x'"},
        {"{\"a\":1,\"b\":2,\"a\":3}", 1, 14, "duplicate key \"a\""},
        {"{\"a\":1,\"\\u0061\":2}", 1, 8, "duplicate key \"a\""},
        {"{\r\n  \"id\": 1,\r\n  \"id\": 2\r\n}", 3, 3, "duplicate key \"id\""},
        {"{\"a\":{\"b\":1,\"b\":1}}", 1, 13, "duplicate key \"b\""},
        {"{\"a\":1,\"a\":2,]", 1, 8, "duplicate key \"a\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto error = parseError(c.text);
        EXPECT_EQ(error.line, c.line);
        EXPECT_EQ(error.column, c.column);
        const std::string prefix =
            "line " + std::to_string(c.line) + ", column " + std::to_string(c.column) + ": ";
        const std::string what = error.what();
        EXPECT_EQ(what.substr(0, prefix.size()), prefix);
        // The search starts after the position prefix and accepts a part of the message, so the
        // table can hold just the telling words.
        EXPECT_NE(what.find(c.message, prefix.size()), std::string::npos) << what;
    }
}

TEST(JsonParse, ErrorMessageNamesLineAndColumn) {
    const auto error = parseError("{\n  \"name\": \"crate\",\n  \"speed\": 4 5\n}");
    // The full text is pinned once here. The column is that of the stray 5, where a comma or brace
    // was expected, not that of the 4 before it.
    EXPECT_STREQ(error.what(), "line 3, column 14: expected ',' or '}' after object member");
}

TEST(JsonParse, NestedValuesKnowTheirPositions) {
    // Mixes \r\n line ends, a tab and a two-byte character. The tab counts as one column, and so
    // does the é, which puts the 3 after it at column 23 rather than 24.
    const std::string text = "{\r\n"
                             "  \"name\": \"crate\",\r\n"
                             "  \"tags\": [\"a\", \"b\xC3\xA9\", 3],\r\n"
                             "  \"pos\": {\"x\": 1.5, \"y\": -2},\r\n"
                             "\t\"empty\": {}\r\n"
                             "}\r\n";
    const auto root = json::parse(text);
    const auto& tags = root.find("tags")->items();
    const auto* pos = root.find("pos");
    // Checked before the table is built, because its initialisers index tags and dereference pos.
    ASSERT_EQ(tags.size(), 3u);
    ASSERT_NE(pos, nullptr);
    struct Case {
        const char* what;
        const json::Value* value;
        int line;
        int column;
    };
    const Case cases[] = {
        {"root", &root, 1, 1},
        {"name", root.find("name"), 2, 11},
        {"tags", root.find("tags"), 3, 11},
        {"tags[0]", &tags[0], 3, 12},
        {"tags[1]", &tags[1], 3, 17},
        {"tags[2]", &tags[2], 3, 23},
        {"pos", pos, 4, 10},
        {"pos.x", pos->find("x"), 4, 16},
        {"pos.y", pos->find("y"), 4, 26},
        {"empty", root.find("empty"), 5, 11},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(c.value, nullptr);
        EXPECT_EQ(c.value->line, c.line);
        EXPECT_EQ(c.value->column, c.column);
    }
}

TEST(JsonParse, DecodesEscapes) {
    struct Case {
        std::string text;
        std::string decoded;
    };
    const std::vector<Case> cases = {
        {R"("\"\\\/\b\f\n\r\t")", "\"\\/\b\f\n\r\t"},
        {R"("a\u0062c\n")", "abc\n"},
        {R"("\u00e9\u00E9")", "\xC3\xA9\xC3\xA9"},
        {R"("\u07FF\u0800")", "\xDF\xBF\xE0\xA0\x80"},
        {R"("\u20AC")", "\xE2\x82\xAC"},
        {R"("\uFFFF")", "\xEF\xBF\xBF"},
        {R"("\uD83D\uDE00")", "\xF0\x9F\x98\x80"},
        {R"("\uDBFF\uDFFF")", "\xF4\x8F\xBF\xBF"},
        {R"("x\u0000y")", std::string("x\0y", 3)},
        {"\"\xE6\x97\xA5\xE6\x9C\xAC\\n\"", "\xE6\x97\xA5\xE6\x9C\xAC\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto v = json::parse(c.text);
        ASSERT_TRUE(v.isString());
        EXPECT_EQ(v.string(), c.decoded);
    }
}

// Exactly kMaxDepth levels are accepted and one more is refused, for arrays and objects alike.
TEST(JsonParse, NestingIsLimited) {
    for (const auto& [open, close] : {std::pair{"[", "]"}, std::pair{"{\"k\":", "}"}}) {
        SCOPED_TRACE(open);
        const auto v = json::parse(nested(json::kMaxDepth, open, close, "7"));
        int depth = 0;
        const json::Value* p = &v;
        // Walks down through the single child of each level, counting containers until it reaches
        // the 7. The size check comes before the indexing it protects.
        for (; p->isArray() || p->isObject(); ++depth) {
            ASSERT_EQ(p->isArray() ? p->items().size() : p->members().size(), 1u);
            p = p->isArray() ? &p->items()[0] : &p->members()[0].second;
        }
        EXPECT_EQ(depth, json::kMaxDepth);
        EXPECT_EQ(p->number, 7);
    }

    const auto arrays = parseError(nested(json::kMaxDepth + 1, "[", "]", ""));
    EXPECT_EQ(arrays.line, 1);
    // The error belongs to the first bracket past the limit, not to the end of the text.
    EXPECT_EQ(arrays.column, json::kMaxDepth + 1);
    EXPECT_NE(std::string(arrays.what()).find("nesting"), std::string::npos);

    const auto objects = parseError(nested(json::kMaxDepth + 1, "{\"k\":", "}", "7"));
    // Each level's opening text {"k": is five characters long, so the brace one level too deep
    // starts right after kMaxDepth * 5 of them.
    EXPECT_EQ(objects.column, json::kMaxDepth * 5 + 1);

    // Far past the limit must fail cleanly rather than exhaust the stack.
    EXPECT_THROW(json::parse(std::string(1'000'000, '[')), json::ParseError);
}

// Large objects check keys through a different path than small ones.
TEST(JsonParse, DuplicateKeysInLargeObjects) {
    // Builds an object text whose members all have the value 0, in the given order and with any
    // repeats kept.
    auto object = [](const std::vector<std::string>& keys) {
        std::string text = "{";
        for (const auto& key : keys) {
            if (text.size() > 1) text += ',';
            text += json::quote(key) + ":0";
        }
        return text + "}";
    };
    std::vector<std::string> keys;
    for (int i = 0; i < 40; ++i)
        keys.push_back("key" + std::to_string(i));

    // The unique keys are parsed first, to show that a large object is not refused for its size
    // and keeps its order.
    const auto unique = json::parse(object(keys));
    ASSERT_EQ(unique.members().size(), 40u);
    EXPECT_EQ(unique.members()[39].first, "key39");

    // Repeats an early, a middle and the last key, so a duplicate must be found wherever its first
    // use stands.
    for (const int repeated : {3, 25, 39}) {
        SCOPED_TRACE(repeated);
        auto withDuplicate = keys;
        withDuplicate.push_back("key" + std::to_string(repeated));
        const std::string text = object(withDuplicate);
        const auto lastMember = json::quote(withDuplicate.back()) + ":0}";
        const auto error = parseError(text);
        // The repeated key starts where the last member does. For "key3" that member with the
        // closing brace is 9 characters, so the column is the text's size minus 9, plus 1.
        EXPECT_EQ(error.column, static_cast<int>(text.size() - lastMember.size()) + 1);
        EXPECT_NE(std::string(error.what()).find("duplicate key \"" + withDuplicate.back() + "\""),
                  std::string::npos);
    }
}

TEST(JsonValue, KindsAndHelpers) {
    struct Case {
        std::string text;
        json::Kind kind;
        const char* name;
    };
    const std::vector<Case> cases = {
        {"null", json::Kind::Null, "null"},  {"true", json::Kind::Bool, "boolean"},
        {"1", json::Kind::Number, "number"}, {"\"s\"", json::Kind::String, "string"},
        {"[]", json::Kind::Array, "array"},  {"{}", json::Kind::Object, "object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto v = json::parse(c.text);
        EXPECT_EQ(v.kind, c.kind);
        EXPECT_STREQ(v.kindName(), c.name);
        // Comparing each predicate with the kind also proves that the other five are false for it.
        EXPECT_EQ(v.isNull(), c.kind == json::Kind::Null);
        EXPECT_EQ(v.isBool(), c.kind == json::Kind::Bool);
        EXPECT_EQ(v.isNumber(), c.kind == json::Kind::Number);
        EXPECT_EQ(v.isString(), c.kind == json::Kind::String);
        EXPECT_EQ(v.isArray(), c.kind == json::Kind::Array);
        EXPECT_EQ(v.isObject(), c.kind == json::Kind::Object);
    }
}

TEST(JsonValue, IsInteger) {
    struct Case {
        std::string text;
        bool integer;
    };
    // The value decides, not the spelling, so 3.0 and 1e3 count. The limits are those of a signed
    // 64-bit integer: -2^63 is a double and fits, 2^63 does not, and 9223372036854774784, which is
    // 2^63 - 1024, is the largest double below it. Strings and booleans give false rather than an
    // error.
    const std::vector<Case> cases = {
        {"0", true},
        {"-7", true},
        {"3.0", true},
        {"1e3", true},
        {"-9223372036854775808", true},
        {"9223372036854774784", true},
        {"9223372036854775808", false},
        {"1e19", false},
        {"-1e19", false},
        {"1.5", false},
        {"-0.25", false},
        {"\"1\"", false},
        {"true", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(json::parse(c.text).isInteger(), c.integer);
    }
}

TEST(JsonValue, FindLooksUpMembers) {
    const auto v = json::parse(R"({"a": 1, "b": {"c": "deep"}, "": 3})");
    ASSERT_NE(v.find("b"), nullptr);
    EXPECT_EQ(v.find("a")->number, 1);
    EXPECT_EQ(v.find("b")->find("c")->string(), "deep");
    EXPECT_EQ(v.find("")->number, 3);
    // "c" exists only inside "b": the lookup does not descend, and it is case-sensitive. On a
    // value that is not an object it finds nothing instead of failing.
    EXPECT_EQ(v.find("c"), nullptr);
    EXPECT_EQ(v.find("A"), nullptr);
    EXPECT_EQ(json::parse("[1]").find("0"), nullptr);
}

TEST(JsonQuote, EscapesWhatJsonRequires) {
    struct Case {
        std::string raw;
        std::string quoted;
    };
    const std::vector<Case> cases = {
        {"", R"("")"},
        {"plain text / slash", R"("plain text / slash")"},
        {"a\"b\\c", R"("a\"b\\c")"},
        {"\b\f\n\r\t", R"("\b\f\n\r\t")"},
        {"\x01\x1f\x7f", "\"\\u0001\\u001f\x7f\""},
        {std::string("\0", 1), R"("\u0000")"},
        {"caf\xC3\xA9 \xF0\x9F\x98\x80", "\"caf\xC3\xA9 \xF0\x9F\x98\x80\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.quoted);
        EXPECT_EQ(json::quote(c.raw), c.quoted);
    }
}

// Covers each ASCII character, the zero byte included, then one character each of two, three and
// four UTF-8 bytes. It would fail if quote left unescaped something that parse refuses inside a
// string.
TEST(JsonQuote, RoundTripsThroughParse) {
    std::string raw;
    for (int c = 0; c < 0x80; ++c)
        raw += static_cast<char>(c);
    raw += "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";
    EXPECT_EQ(json::parse(json::quote(raw)).string(), raw);
}

} // namespace
