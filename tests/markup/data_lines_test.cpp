// The data line list across the lengths where a line's length takes more than one byte.
#include "markup/data_lines.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

using markup::DataLines;

TEST(DataLines, KeepsEveryLineInOrderWhateverItsLength) {
    const std::vector<std::string> model = {"",
                                            "a",
                                            std::string(127, 'b'),
                                            std::string(128, 'c'),
                                            "",
                                            std::string(16384, 'd'),
                                            std::string(3, '\0')};
    DataLines lines;
    lines.reserve(2, 10); // less than needed: the list grows past it
    for (const std::string& line : model)
        lines.push_back(line);
    DataLines copy = lines;
    lines.push_back(*std::next(lines.begin(), 5)); // from a view into the list itself
    ASSERT_EQ(copy.size(), model.size());
    std::vector<std::string> read;
    for (const std::string& line : copy)
        read.push_back(line);
    EXPECT_EQ(read, model);
    EXPECT_EQ(lines.size(), model.size() + 1);
    EXPECT_FALSE(lines == copy);
    copy.push_back(model[5]);
    EXPECT_TRUE(lines == copy);
    lines.clear();
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(lines.begin(), lines.end());
}
