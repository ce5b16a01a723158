// A document within the file size cap cannot make the reader hold more than
// kMaxValues values.
#include "engine/content/json.h"

#include <gtest/gtest.h>

#include <string>

namespace json = engine::json;

namespace {

// An array holding `items` zeros: items + 1 values with the array itself.
std::string zeros(int items) {
    std::string text = "[";
    for (int i = 0; i < items; ++i)
        text += i ? ",0" : "0";
    return text + "]";
}

TEST(JsonLimits, ValuesAreCountedUpToTheLimit) {
    EXPECT_EQ(json::parse(zeros(json::kMaxValues - 1)).items.size(),
              static_cast<size_t>(json::kMaxValues - 1));
    try {
        json::parse(zeros(json::kMaxValues));
        FAIL() << "parsed";
    } catch (const json::ParseError& e) {
        EXPECT_EQ(e.message, "more than " + std::to_string(json::kMaxValues) + " values");
        EXPECT_EQ(e.line, 1);
        EXPECT_EQ(e.column, 2 * json::kMaxValues); // the last zero
    }
}

} // namespace
