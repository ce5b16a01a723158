#pragma once
// Splits a script line into words: double quotes keep spaces inside a word,
// a parenthesised group such as "(1, 2, 3)" is one word, and '#' outside
// quotes ends the line.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

struct Word {
    std::string text;
    bool quoted = false;
    // Offset just past the word in the line, so a probe can echo what follows its keyword.
    size_t end = 0;
};

struct LexedLine {
    std::vector<Word> words;
    // The line without its comment and trailing blanks.
    std::string text;
};

// Fills `error` and returns nothing for an unterminated quote or bracket.
std::optional<LexedLine> lexLine(std::string_view line, std::string& error);

} // namespace app
