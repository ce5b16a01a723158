/*
 * Cuts a line into words in one left-to-right pass and gives up at the first malformed one, so the
 * caller gets a whole line or an error.
 */
#include "script_lexer.h"

namespace app {

namespace {

bool blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

} // namespace

std::optional<LexedLine> lexLine(std::string_view line, std::string& error) {
    LexedLine out;
    size_t i = 0;
    size_t textEnd = 0;
    while (i < line.size()) {
        if (blank(line[i])) {
            ++i;
            continue;
        }
        if (line[i] == '#') break;
        Word w;
        if (line[i] == '"') {
            const size_t close = line.find('"', i + 1);
            if (close == std::string_view::npos) {
                error = "missing closing quote";
                return std::nullopt;
            }
            w.text = std::string(line.substr(i + 1, close - i - 1));
            w.quoted = true;
            i = close + 1;
        } else if (line[i] == '(') {
            const size_t close = line.find(')', i + 1);
            if (close == std::string_view::npos) {
                error = "missing closing bracket";
                return std::nullopt;
            }
            w.text = std::string(line.substr(i, close - i + 1));
            i = close + 1;
        } else {
            const size_t start = i;
            // A bare word also stops at a quote, so a"b" fails the spacing check below. A bracket
            // does not stop it: f(1, 2) gives the words "f(1," and "2)".
            while (i < line.size() && !blank(line[i]) && line[i] != '#' && line[i] != '"')
                ++i;
            w.text = std::string(line.substr(start, i - start));
        }
        // Quoted and bracketed words stop at their closing mark, so what follows is checked here.
        // A comment may follow directly.
        if (i < line.size() && !blank(line[i]) && line[i] != '#') {
            error = "expected a space after \"" + w.text + "\"";
            return std::nullopt;
        }
        // For probe "a b" the two ends are 5 and 11, closing quote included.
        w.end = i;
        textEnd = i;
        out.words.push_back(std::move(w));
    }
    out.text = std::string(line.substr(0, textEnd));
    return out;
}

} // namespace app
