// The field store against a plain model, across the size where it starts indexing.
#include "markup/field_map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

using markup::FieldMap;

namespace {
using Model = std::vector<std::pair<std::string, std::string>>;

// Order counts as well as content. The four-iterator form of std::equal also compares lengths, so
// a map with one field too many or too few gives false instead of reading past the shorter side.
bool sameFields(const FieldMap& map, const Model& model) {
    return std::equal(
        map.begin(), map.end(), model.begin(), model.end(),
        [](FieldMap::Field f, const auto& m) { return f.name == m.first && f.value == m.second; });
}
} // namespace

TEST(FieldMap, KeepsDefinitionOrderAndFindsEveryFieldAtAnySize) {
    FieldMap map;
    Model model;
    // A fixed seed gives the same sequence on every run, so a failure at some step can be
    // reproduced.
    std::mt19937 rng(12345);
    for (int step = 0; step < 20000; ++step) {
        const std::string name = "f" + std::to_string(rng() % 300);
        // One step in four removes. A name is present if its last step was a set, so the store
        // settles near three quarters of the 300 names, about 225 fields.
        const bool removing = rng() % 4 == 0;
        auto it = std::find_if(model.begin(), model.end(), [&](const auto& e) { return e.first == name; });
        if (removing) {
            // The result of remove must say whether the name was there. The model was searched
            // before either side changed, so it still holds the old answer.
            EXPECT_EQ(map.remove(name), it != model.end());
            if (it != model.end()) model.erase(it);
        } else {
            // Texts of changing length exercise replacing in place, moving and compacting.
            const std::string value(rng() % 40, static_cast<char>('a' + step % 26));
            // Replacing must leave a field in its place, because the model overwrites its entry
            // where it stands. Only a new name goes to the end.
            map.set(name, value);
            if (it != model.end())
                it->second = value;
            else
                model.emplace_back(name, value);
        }
        // Comparing everything is slow, so it happens every 997 steps and on each of the last
        // nine, 19991 to 19999.
        if (step % 997 == 0 || step > 19990) {
            ASSERT_EQ(map.size(), model.size());
            ASSERT_TRUE(sameFields(map, model));
            for (const auto& [n, v] : model) {
                const auto found = map.find(n);
                ASSERT_TRUE(found) << n;
                EXPECT_EQ(*found, v);
            }
            EXPECT_FALSE(map.find("absent"));
        }
    }
    // Shrinking back through the indexing threshold.
    while (!model.empty()) {
        // Fields go from the back one at a time, and every remaining name is looked up after each
        // removal, so a slip at any size on the way down shows at once.
        ASSERT_TRUE(map.remove(model.back().first));
        model.pop_back();
        for (const auto& [n, v] : model)
            ASSERT_TRUE(map.find(n)) << n;
        ASSERT_TRUE(sameFields(map, model));
    }
    EXPECT_TRUE(map.empty());
}

TEST(FieldMap, SettingFromItsOwnTextsIsSafe) {
    FieldMap map;
    map.set("a", "short");
    map.set("b", std::string(300, 'x'));
    map.set("a", *map.find("b")); // grows "a" from a view into the map's own buffer
    map.set("c", *map.find("a"));
    // Here the new text is a view into "a" while "b" shrinks from 300 characters to 2.
    map.set("b", map.find("a")->substr(0, 2));
    EXPECT_EQ(*map.find("a"), std::string(300, 'x'));
    EXPECT_EQ(*map.find("c"), std::string(300, 'x'));
    EXPECT_EQ(*map.find("b"), "xx");
    // This time the name is the view into the map. "a" is still the first field, since replacing
    // its text kept its place.
    map.set((*map.begin()).name, "renamed through its own name");
    EXPECT_EQ(*map.find("a"), "renamed through its own name");
}

TEST(FieldMap, LongNamesAndTextsKeepOrderAndCopiesStandAlone) {
    FieldMap map;
    map.set("id", "1");
    map.set(std::string(300, 'n'), "v");
    map.set("id", std::string(70000, 'x')); // longer than a packed block can hold
    map.set("after", "");
    FieldMap copy = map;
    // The copy must keep its 70000 characters after this change to the original.
    map.set("id", "2");
    ASSERT_EQ(copy.size(), 3u);
    auto it = copy.begin();
    EXPECT_EQ((*it).name, "id");
    EXPECT_EQ((*it).value.size(), 70000u);
    EXPECT_EQ((*++it).name, std::string(300, 'n'));
    EXPECT_EQ((*++it).name, "after");
    EXPECT_EQ(*map.find("id"), "2");
    EXPECT_FALSE(map == copy);
    // Equality goes by the fields and their order, so two maps edited separately become equal
    // again.
    copy.set("id", "2");
    EXPECT_TRUE(map == copy);
}
