#include "engine/content/json_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace json = engine::json;

namespace {

struct Case {
    const char* name;
    std::string text;
    std::string canonical;
};

TEST(JsonWriter, WritesTheCanonicalLayoutAndIsItsOwnFixedPoint) {
    const Case cases[] = {
        // Two spaces a level, one entry a line, empty containers kept short.
        {"nesting", R"({"a": [1, [], {}, {"b": null}], "c": {"d": true, "e": false}})",
         "{\n"
         "  \"a\": [\n"
         "    1,\n"
         "    [],\n"
         "    {},\n"
         "    {\n"
         "      \"b\": null\n"
         "    }\n"
         "  ],\n"
         "  \"c\": {\n"
         "    \"d\": true,\n"
         "    \"e\": false\n"
         "  }\n"
         "}\n"},
        // Members stay in the order written, never sorted.
        {"key order", R"({"z": 1, "a": 2, "m": 3})", "{\n  \"z\": 1,\n  \"a\": 2,\n  \"m\": 3\n}\n"},
        // Each number keeps its text, even where a double would print it otherwise.
        {"numbers", "[0.10, 1e-3, -0, 1E+5, 2.0, 0.1, 12345678901234567890, -1.5e300]",
         "[\n  0.10,\n  1e-3,\n  -0,\n  1E+5,\n  2.0,\n  0.1,\n  12345678901234567890,\n  -1.5e300\n]\n"},
        // UTF-8 and DEL stay as they are, "\/" and "\u00e9" become plain text, controls are escaped.
        {"strings",
         "[\"\xC3\xA9 \xE6\x97\xA5\", \"a\\/b\", \"\\u00e9\\ud83d\\ude00\", \"\\t\\n\\\"\\\\\", "
         "\"\\u0001\\u001f\", \"\x7F\"]",
         "[\n  \"\xC3\xA9 \xE6\x97\xA5\",\n  \"a/b\",\n  \"\xC3\xA9\xF0\x9F\x98\x80\",\n  "
         "\"\\t\\n\\\"\\\\\",\n"
         "  \"\\u0001\\u001f\",\n  \"\x7F\"\n]\n"},
        {"keys are strings too", "{\"tab\\there\": \"\"}", "{\n  \"tab\\there\": \"\"\n}\n"},
        // A byte-order mark, CR LF line ends and stray blanks go.
        {"line ends", "\xEF\xBB\xBF{\r\n\t\"a\" :[ 1 ,2 ]}\r\n", "{\n  \"a\": [\n    1,\n    2\n  ]\n}\n"},
        {"a lone value", "  \"x\"  ", "\"x\"\n"},
        {"empty object", "{ }", "{}\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string written = json::write(json::parse(c.text));
        EXPECT_EQ(written, c.canonical);
        EXPECT_EQ(json::write(json::parse(written)), written);
    }
}

TEST(JsonWriter, NumbersMadeInCodeAreWrittenShortestAndNonFiniteOnesAsNull) {
    std::vector<json::Value> items;
    for (double n : {0.1, -2.0, 1e21, std::nan(""), HUGE_VAL}) {
        json::Value& v = items.emplace_back();
        v.kind = json::Kind::Number;
        v.number = n;
    }
    EXPECT_EQ(json::write(json::Value::array(items)), "[\n  0.1,\n  -2,\n  1e+21,\n  null,\n  null\n]\n");
}

} // namespace
