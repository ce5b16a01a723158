// The content file size cap is the only bound a document meets: values are
// small enough that the densest file within it still fits in memory.
#include "engine/content/json.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace json = engine::json;

namespace {

// An array holding `items` zeros: items + 1 values with the array itself.
std::string zeros(int items) {
    std::string text = "[";
    for (int i = 0; i < items; ++i)
        text += i ? ",0" : "0";
    return text + "]";
}

TEST(JsonLimits, DocumentsOfMoreThanAMillionValuesAreRead) {
    constexpr int kItems = 1'200'000;
    const json::Document doc = json::parse(zeros(kItems));
    ASSERT_EQ(doc.items().size(), static_cast<size_t>(kItems));
    EXPECT_EQ(doc.items().back().column, 2 * kItems);
    EXPECT_EQ(doc.items().back().numberText(), "0");
}

// Values point into their document: they must stay good when the text it was
// read from is gone and when the document moves, short texts included.
TEST(JsonLimits, ValuesOutliveTheTextAndMovesOfTheirDocument) {
    std::string text = R"({"plain": "abc", "escaped": "a\nb\u00e9", "n": 1.50, "list": [[2], {"k": "v"}]})";
    json::Document doc = json::parse(text);
    text.assign(text.size(), 'x');
    const json::Document moved = std::move(doc);
    EXPECT_EQ(moved.find("plain")->string(), "abc");
    EXPECT_EQ(moved.find("escaped")->string(), "a\nb\xC3\xA9");
    EXPECT_EQ(moved.find("n")->numberText(), "1.50");
    const auto list = moved.find("list")->items();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].items()[0].number, 2);
    EXPECT_EQ(list[1].find("k")->string(), "v");

    json::Document lone = json::parse("\"s\"");
    const json::Document movedLone = std::move(lone);
    EXPECT_EQ(movedLone.string(), "s");
}

} // namespace
