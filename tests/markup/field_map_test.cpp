// The field store against a plain model, across the size where it starts indexing.
#include "markup/field_map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

using markup::FieldMap;

TEST(FieldMap, KeepsDefinitionOrderAndFindsEveryFieldAtAnySize) {
    FieldMap map;
    std::vector<std::pair<std::string, std::string>> model;
    std::mt19937 rng(12345);
    for (int step = 0; step < 20000; ++step) {
        const std::string name = "f" + std::to_string(rng() % 300);
        const bool removing = rng() % 4 == 0;
        auto it = std::find_if(model.begin(), model.end(), [&](const auto& e) { return e.first == name; });
        if (removing) {
            EXPECT_EQ(map.remove(name), it != model.end());
            if (it != model.end()) model.erase(it);
        } else {
            const std::string value = std::to_string(step);
            map.set(name, value);
            if (it != model.end())
                it->second = value;
            else
                model.emplace_back(name, value);
        }
        if (step % 997 == 0 || step > 19990) {
            ASSERT_EQ(map.size(), model.size());
            ASSERT_TRUE(std::equal(map.begin(), map.end(), model.begin(), model.end()));
            for (const auto& [n, v] : model) {
                const std::string* found = map.find(n);
                ASSERT_NE(found, nullptr) << n;
                EXPECT_EQ(*found, v);
            }
            EXPECT_EQ(map.find("absent"), nullptr);
        }
    }
    // Shrinking back through the indexing threshold.
    while (!model.empty()) {
        ASSERT_TRUE(map.remove(model.back().first));
        model.pop_back();
        for (const auto& [n, v] : model) ASSERT_NE(map.find(n), nullptr) << n;
        ASSERT_TRUE(std::equal(map.begin(), map.end(), model.begin(), model.end()));
    }
    EXPECT_TRUE(map.empty());
}
