/*
 * Reads a scene's top-level name and aliases in one forward pass over the text. run walks the
 * members of the outer object, copies the two it wants and steps over other values with skipValue,
 * which only matches brackets and strings. The helpers share the cursor p_ and move it past what
 * they accept; a parsing helper that returns false may leave it midway, so run then gives up and
 * returns nothing.
 */
#include "engine/content/scene_names.h"

#include <cstring>

namespace engine {

namespace {

class Skimmer {
public:
    // Keeps pointers into text, so text must outlive the skimmer; the result owns its strings.
    explicit Skimmer(const std::string& text) : p_(text.c_str()), end_(text.c_str() + text.size()) {}

    std::optional<SceneNames> run() {
        SceneNames names;
        bool named = false, aliased = false;
        space();
        if (!take('{')) return std::nullopt;
        space();
        if (take('}')) return std::nullopt; // no name: the parse says so
        for (;;) {
            space();
            std::string_view key;
            if (!plain(key)) return std::nullopt;
            space();
            if (!take(':')) return std::nullopt;
            space();
            if (key == "name") {
                std::string_view name;
                if (named || !plain(name)) return std::nullopt;
                names.name = name;
                named = true;
            } else if (key == "aliases") {
                if (aliased || !aliases(names.aliases)) return std::nullopt;
                aliased = true;
            } else if (!skipValue()) {
                return std::nullopt;
            }
            space();
            if (take('}')) break;
            if (!take(',')) return std::nullopt;
        }
        space();
        // Refuses text after the closing brace and an object without a name; missing aliases are
        // fine and leave the list empty.
        if (p_ != end_ || !named) return std::nullopt;
        return names;
    }

private:
    void space() {
        while (p_ < end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t'))
            ++p_;
    }
    bool take(char c) {
        if (p_ >= end_ || *p_ != c) return false;
        ++p_;
        return true;
    }
    // A string of printable ASCII without escapes.
    bool plain(std::string_view& out) {
        if (!take('"')) return false;
        const char* start = p_;
        while (p_ < end_ && *p_ != '"') {
            if (*p_ == '\\' || static_cast<unsigned char>(*p_) < 0x20 ||
                static_cast<unsigned char>(*p_) > 0x7e)
                return false;
            ++p_;
        }
        if (p_ >= end_) return false;
        out = std::string_view(start, static_cast<size_t>(p_ - start));
        ++p_;
        return true;
    }
    // An empty list passes; a trailing comma fails, because plain then meets ']' instead of a
    // quote.
    bool aliases(std::vector<std::string>& out) {
        if (!take('[')) return false;
        space();
        if (take(']')) return true;
        for (;;) {
            space();
            std::string_view alias;
            if (!plain(alias)) return false;
            out.emplace_back(alias);
            space();
            if (take(']')) return true;
            if (!take(',')) return false;
        }
    }
    // Past the closing quote of the string that starts at p_.
    bool skipString() {
        ++p_;
        for (;;) {
            const void* quote = std::memchr(p_, '"', static_cast<size_t>(end_ - p_));
            if (!quote) return false;
            const char* q = static_cast<const char*>(quote);
            // A quote closes the string only after an even run of backslashes. In "a\"b" the inner
            // quote follows one, so it is escaped and the search goes on; in "a\\" the last quote
            // follows two, an escaped backslash, and ends the string.
            size_t backslashes = 0;
            while (q - backslashes > p_ && q[-1 - static_cast<std::ptrdiff_t>(backslashes)] == '\\')
                ++backslashes;
            p_ = q + 1;
            if (backslashes % 2 == 0) return true;
        }
    }
    bool skipValue() {
        if (p_ >= end_) return false;
        if (*p_ == '"') return skipString();
        // A number, true, false or null runs to the next delimiter; strchr also matches a NUL, so
        // one stops it too.
        if (*p_ != '{' && *p_ != '[') {
            while (p_ < end_ && !std::strchr(",}] \n\r\t", *p_))
                ++p_;
            return true;
        }
        std::string open; // the closing bracket of each container entered, innermost last
        while (p_ < end_) {
            // The text ends in a NUL; one inside it ends the skim early, and the parse refuses it.
            p_ = std::strpbrk(p_, "\"{}[]");
            if (!p_ || p_ >= end_) return false;
            if (*p_ == '"') {
                if (!skipString()) return false;
                continue;
            }
            if (*p_ == '{' || *p_ == '[') {
                open.push_back(*p_ == '{' ? '}' : ']');
            } else {
                // open is never empty here: the first round pushes the bracket the value starts
                // with, and emptying it returns below.
                if (open.back() != *p_) return false;
                open.pop_back();
            }
            ++p_;
            if (open.empty()) return true;
        }
        return false;
    }

    const char* p_;
    const char* end_;
};

} // namespace

std::optional<SceneNames> skimSceneNames(const std::string& text) { return Skimmer(text).run(); }

} // namespace engine
