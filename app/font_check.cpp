/*
 * Walks a TrueType font's tables and outlines and names the first fault that could lead a font
 * library outside the data. fontFileProblem reads the file, fontFault runs a FontCheck over the
 * bytes, and a fault found at any depth is thrown as Bad and comes back as text. The check goes
 * from the outside in: table directory, table sizes, glyph count and location format, metrics,
 * glyph locations, character maps, then the outlines. Later steps build on what earlier ones
 * proved, so the order has to stay.
 */
#include "font_check.h"

#include "host/file_read.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <vector>

namespace app {

namespace {

// Carries the first fault up to fontFault. The text follows a lead-in there: a glyph count of 0
// ends as `is damaged: has no glyphs`.
struct Bad {
    std::string what;
};

// Big-endian reads that refuse to leave the file.
class Bytes {
public:
    explicit Bytes(std::string_view data) : data_(data) {}
    std::uint64_t size() const { return data_.size(); }
    std::uint32_t u8(std::uint64_t at) const { return byte(at, 1); }
    std::uint32_t u16(std::uint64_t at) const { return (byte(at, 2) << 8) | byte(at + 1, 1); }
    std::int32_t s16(std::uint64_t at) const { return static_cast<std::int16_t>(u16(at)); }
    std::uint32_t u32(std::uint64_t at) const { return (u16(at) << 16) | u16(at + 2); }
    void need(std::uint64_t at, std::uint64_t length, const char* what) const {
        // Subtracting from the size avoids a sum that could wrap. In a file of 100 bytes, 8 bytes
        // at 96 fail as 8 > 4; the first test keeps `size() - at` from going below zero.
        if (at > size() || length > size() - at)
            throw Bad{std::string(what) + " runs past the end of the file"};
    }
    void need(std::uint64_t at, std::uint64_t length, const std::string& what) const {
        need(at, length, what.c_str());
    }

private:
    std::uint32_t byte(std::uint64_t at, std::uint64_t length) const {
        need(at, length, "a table");
        return static_cast<unsigned char>(data_[at]);
    }
    std::string_view data_;
};

struct Table {
    std::uint64_t at = 0, length = 0;
};

class FontCheck {
public:
    explicit FontCheck(std::string_view data) : b_(data) {}

    void run() {
        const std::uint64_t start = fontStart();
        readDirectory(start);
        // table() uses at(), whose exception fontFault does not catch, so each tag looked up later
        // has to be in this list.
        for (const char* tag : {"cmap", "head", "hhea", "hmtx", "loca", "glyf", "maxp"})
            if (!tables_.count(tag)) throw Bad{std::string("has no ") + tag + " table"};
        // Long enough for the fixed fields read later: the location format at byte 50 of head, the
        // count of long metrics at 34 of hhea, the glyph count at 4 of maxp.
        sized("head", 54);
        sized("hhea", 36);
        sized("maxp", 6);
        glyphs_ = b_.u16(table("maxp").at + 4);
        if (glyphs_ < 1) throw Bad{"has no glyphs"};
        locaLong_ = b_.u16(table("head").at + 50);
        if (locaLong_ > 1) throw Bad{"has glyph locations of format " + std::to_string(locaLong_)};
        checkMetrics();
        checkLocations();
        checkCharacterMaps();
        height_.assign(glyphs_, kUnchecked);
        for (std::uint32_t g = 0; g < glyphs_; ++g)
            checkGlyph(g);
    }

private:
    // A collection holds fonts; the widgets use its first one.
    std::uint64_t fontStart() const {
        b_.need(0, 12, "the font header");
        const std::uint32_t tag = b_.u32(0);
        if (tag == 0x74746366) { // "ttcf"
            if (b_.u32(4) != 0x00010000 && b_.u32(4) != 0x00020000)
                throw Bad{"is a font collection of an unknown version"};
            if (b_.u32(8) < 1) throw Bad{"is a font collection without fonts"};
            const std::uint64_t start = b_.u32(12);
            b_.need(start, 12, "the first font of the collection");
            return start;
        }
        return 0;
    }

    void readDirectory(std::uint64_t start) {
        const std::uint32_t version = b_.u32(start);
        if (version != 0x00010000 && version != 0x74727565) // 1.0, "true"
            throw Bad{"is not a TrueType font"};
        const std::uint32_t count = b_.u16(start + 4);
        b_.need(start + 12, std::uint64_t{count} * 16, "the table directory");
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::uint64_t record = start + 12 + std::uint64_t{i} * 16;
            std::string tag;
            for (int k = 0; k < 4; ++k)
                tag += static_cast<char>(b_.u8(record + k));
            // Offsets count from the start of the file, not from `start`, also for a font inside a
            // collection.
            const Table t{b_.u32(record + 8), b_.u32(record + 12)};
            b_.need(t.at, t.length, "table " + tag);
            tables_.emplace(tag, t); // the first of a tag is the one read
        }
    }

    const Table& table(const char* tag) const { return tables_.at(tag); }
    void sized(const char* tag, std::uint64_t length) const {
        if (table(tag).length < length)
            throw Bad{std::string("has a ") + tag + " table of " + std::to_string(table(tag).length) +
                      " bytes, shorter than " + std::to_string(length)};
    }

    void checkMetrics() const {
        const std::uint32_t longMetrics = b_.u16(table("hhea").at + 34);
        if (longMetrics < 1) throw Bad{"has no horizontal metrics"};
        // Glyphs beyond the long metrics have only 2 bytes each: 100 glyphs with 3 long metrics
        // need 3 * 4 + 97 * 2 = 206 bytes.
        const std::uint64_t shortOnes = glyphs_ > longMetrics ? glyphs_ - longMetrics : 0;
        sized("hmtx", std::uint64_t{longMetrics} * 4 + shortOnes * 2);
    }

    std::uint64_t location(std::uint32_t glyph) const {
        const Table& loca = table("loca");
        // The short format stores half the offset, so 50 means byte 100. `glyph` may equal
        // glyphs_, as the table holds one entry more than there are glyphs.
        return locaLong_ ? b_.u32(loca.at + glyph * 4ull) : b_.u16(loca.at + glyph * 2ull) * 2ull;
    }

    // Offsets must not fall, and the last must lie within glyf. glyphHeight relies on this when it
    // takes a glyph's end from the next entry and subtracts.
    void checkLocations() const {
        sized("loca", (std::uint64_t{glyphs_} + 1) * (locaLong_ ? 4 : 2));
        std::uint64_t previous = 0;
        for (std::uint32_t g = 0; g <= glyphs_; ++g) {
            const std::uint64_t at = location(g);
            if (at < previous || at > table("glyf").length)
                throw Bad{"has glyph " + std::to_string(g) + " outside its glyf table"};
            previous = at;
        }
    }

    // Every glyph a code point maps to must exist, as the library looks its metrics up unchecked.
    void mapsTo(std::uint64_t glyph) const {
        if (glyph >= glyphs_)
            throw Bad{"maps a character to glyph " + std::to_string(glyph) + " of " +
                      std::to_string(glyphs_)};
    }

    void checkCharacterMaps() const {
        const Table& cmap = table("cmap");
        const std::uint32_t count = b_.u16(cmap.at + 2);
        bool unicode = false;
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::uint64_t record = cmap.at + 4 + std::uint64_t{i} * 8;
            const std::uint32_t platform = b_.u16(record), encoding = b_.u16(record + 2);
            // The maps the library may choose: Unicode, and Microsoft's Unicode ones.
            if (platform != 0 && !(platform == 3 && (encoding == 1 || encoding == 10))) continue;
            unicode = true;
            checkMap(cmap.at + b_.u32(record + 4));
        }
        if (!unicode) throw Bad{"has no Unicode character map"};
    }

    void checkMap(std::uint64_t map) const {
        const std::uint32_t format = b_.u16(map);
        if (format == 0) {
            const std::uint32_t bytes = b_.u16(map + 2);
            // `bytes` is the length of the map with its 6-byte header, so 262 gives 256 entries;
            // adding on the left keeps a length under 6 from wrapping.
            for (std::uint64_t c = 0; c + 6 < bytes; ++c)
                mapsTo(b_.u8(map + 6 + c));
        } else if (format == 6) {
            const std::uint32_t entries = b_.u16(map + 8);
            for (std::uint64_t c = 0; c < entries; ++c)
                mapsTo(b_.u16(map + 10 + c * 2));
        } else if (format == 4) {
            // Tries every 16-bit code point, as the search fields decide which segment is found
            // and a walk over the segments would not show that.
            for (std::uint32_t c = 0; c <= 0xffff; ++c)
                mapsTo(segmentGlyph(map, c));
        } else if (format == 12 || format == 13) {
            const std::uint32_t groups = b_.u32(map + 12);
            b_.need(map + 16, std::uint64_t{groups} * 12, "a character map");
            for (std::uint64_t g = 0; g < groups; ++g) {
                const std::uint64_t at = map + 16 + g * 12;
                const std::uint64_t first = b_.u32(at), last = b_.u32(at + 4), glyph = b_.u32(at + 8);
                // In format 12 glyphs rise with the characters, so the last is the highest: 65 to
                // 90 from glyph 10 ends at 35. In format 13 the group shares one glyph. The 64-bit
                // sum cannot wrap.
                if (first <= last) mapsTo(format == 12 ? glyph + (last - first) : glyph);
            }
        } else {
            throw Bad{"has a character map of format " + std::to_string(format)};
        }
    }

    // The library's own search of a segment map, every read checked: the
    // search fields are taken as they are, so they must lead nowhere outside.
    std::uint64_t segmentGlyph(std::uint64_t map, std::uint32_t c) const {
        const std::uint32_t segments = b_.u16(map + 6) >> 1;
        std::uint32_t range = b_.u16(map + 8) >> 1;
        std::uint32_t selector = b_.u16(map + 10);
        const std::uint32_t shift = b_.u16(map + 12) >> 1;
        const std::uint64_t ends = map + 14;
        std::uint64_t search = ends;
        if (c >= b_.u16(search + shift * 2)) search += shift * 2;
        // Steps one entry back so that each probe looks `range` entries ahead. Take 4 segments,
        // search fields 8, 2 and 0, and a code between the second and third end: range 2 passes
        // the second end and moves on two, range 1 stops at the third, and the final step lands on
        // item 2, the third segment.
        search -= 2;
        for (; selector; --selector) {
            range >>= 1;
            if (c > b_.u16(search + range * 2)) search += range * 2;
        }
        search += 2;
        const std::uint64_t item = static_cast<std::uint16_t>((search - ends) >> 1);
        const std::uint32_t first = b_.u16(ends + segments * 2 + 2 + 2 * item);
        const std::uint32_t last = b_.u16(ends + 2 * item);
        if (c < first || c > last) return 0;
        const std::uint64_t offsetAt = ends + segments * 6 + 2 + 2 * item;
        const std::uint32_t offset = b_.u16(offsetAt);
        // Without an offset the glyph is code plus delta, modulo 65536: code 65 with delta -55
        // gives 10.
        if (offset == 0) return static_cast<std::uint16_t>(c + b_.s16(ends + segments * 4 + 2 + 2 * item));
        // The offset counts from its own place in the file, so code 67 in a segment from 65 reads
        // 4 bytes past `offsetAt + offset`.
        return b_.u16(offsetAt + offset + (c - first) * 2);
    }

    // Outlines as the library walks them: a simple glyph's flags and
    // coordinates, a compound glyph's parts, all within the glyph. The
    // library draws a compound glyph's parts by recursion, so a glyph made
    // of itself, or nested deeper than fonts go, is refused. Returns how
    // deep the glyph's parts nest.
    int checkGlyph(std::uint32_t g, int depth = 0) {
        if (depth > kMaxNesting) throw Bad{"has glyph " + std::to_string(g) + " nested too deep"};
        if (height_[g] == kInProgress) throw Bad{"has glyph " + std::to_string(g) + " made of itself"};
        if (height_[g] != kUnchecked) return height_[g];
        // Marked before descending, so a part that leads back here finds the mark instead of
        // recursing.
        height_[g] = kInProgress;
        height_[g] = glyphHeight(g, depth);
        return height_[g];
    }

    int glyphHeight(std::uint32_t g, int depth) {
        const std::uint64_t at = location(g), end = location(g + 1);
        // An empty glyph, such as a space, has equal offsets and no header to read.
        if (at == end) return 0;
        const std::string name = "glyph " + std::to_string(g);
        if (end - at < 10) throw Bad{"has " + name + " shorter than its header"};
        const std::uint64_t glyf = table("glyf").at;
        const std::int32_t contours = b_.s16(glyf + at);
        std::uint64_t p = glyf + at + 10;
        const std::uint64_t stop = glyf + end;
        auto within = [&](std::uint64_t to) {
            if (to > stop) throw Bad{"has " + name + " running past its end"};
        };
        if (contours > 0) {
            within(p + contours * 2ull + 2);
            // The last contour's end point is a point number counted from 0, so 11 means 12
            // points.
            const std::uint32_t points = b_.u16(p + (contours - 1) * 2ull) + 1;
            p += contours * 2ull;
            // Skips the length field and the instructions. The flag loop tests the new place
            // before it reads, and there is at least one point.
            p += 2 + b_.u16(p);
            std::vector<std::uint32_t> flags(points);
            std::uint32_t repeat = 0, flag = 0;
            for (std::uint32_t i = 0; i < points; ++i) {
                if (repeat == 0) {
                    within(p + 1);
                    flag = b_.u8(p++);
                    if (flag & 8) {
                        within(p + 1);
                        repeat = b_.u8(p++);
                    }
                } else {
                    --repeat;
                }
                flags[i] = flag;
            }
            // Adds up the x coordinates, then the y ones: 1 byte when the short bit is set, none
            // when the value repeats, else 2. `p` only grows, so one test after both is enough.
            for (std::uint32_t f : flags)
                p += f & 2 ? 1 : (f & 16 ? 0 : 2);
            for (std::uint32_t f : flags)
                p += f & 4 ? 1 : (f & 32 ? 0 : 2);
            within(p);
            return 0;
        }
        int height = 0;
        if (contours < 0) {
            for (bool more = true; more;) {
                within(p + 4);
                const std::uint32_t flag = b_.u16(p);
                const std::int32_t part = b_.s16(p + 2);
                p += 4;
                if (!(flag & 2)) throw Bad{"has " + name + " placing a part by its points"};
                p += flag & 1 ? 4 : 2;
                // The part's scale: one factor, one per axis, or a 2 by 2 matrix, at 2 bytes a
                // number.
                p += flag & 8 ? 2 : flag & 64 ? 4 : flag & 128 ? 8 : 0;
                within(p);
                if (part < 0 || static_cast<std::uint32_t>(part) >= glyphs_)
                    throw Bad{"has " + name + " made of glyph " + std::to_string(part)};
                height = std::max(height, 1 + checkGlyph(static_cast<std::uint32_t>(part), depth + 1));
                // The depth test in checkGlyph cannot see this case, as a part measured earlier
                // returns its stored height at once. A part of height 16 would make this glyph 17.
                if (height > kMaxNesting) throw Bad{"has " + name + " nested too deep"};
                more = flag & 32;
            }
        }
        return height;
    }

    // Negative, so they cannot be mistaken for a height, which starts at 0.
    static constexpr int kUnchecked = -1, kInProgress = -2;
    static constexpr int kMaxNesting = 16;

    Bytes b_;
    std::map<std::string, Table> tables_;
    std::uint32_t glyphs_ = 0;
    std::uint32_t locaLong_ = 0;
    std::vector<int> height_; // per glyph: how deep its parts nest, or a mark above
};

} // namespace

std::optional<std::string> fontFault(std::string_view bytes) {
    try {
        FontCheck(bytes).run();
    } catch (const Bad& bad) {
        return bad.what;
    }
    return std::nullopt;
}

std::optional<std::string> fontFileProblem(const std::filesystem::path& file) {
    std::string bytes;
    try {
        bytes = host::readFile(file);
    } catch (const host::FileReadError& e) {
        // Matched by its text, so a new wording in FileReadError would miss this case and return
        // the reason as it stands.
        if (e.reason() == "does not exist") return "is missing";
        return e.reason();
    }
    if (auto fault = fontFault(bytes)) return "is damaged: " + *fault;
    return std::nullopt;
}

} // namespace app
