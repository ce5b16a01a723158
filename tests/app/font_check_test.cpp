// The widgets' font is checked before the TrueType reader, which trusts every
// offset in it, is let near it: a real font passes, and the same font cut or
// altered at each place the reader follows is refused with what is wrong.
#include "font_check.h"

#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

const fs::path kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Font files store numbers with the high byte first: 0x01 0xF4 is 500. The casts keep a byte of
// 0x80 or more from turning negative where char is signed.
std::uint32_t u16(const std::string& f, std::size_t at) {
    return static_cast<unsigned char>(f[at]) << 8 | static_cast<unsigned char>(f[at + 1]);
}
std::uint32_t u32(const std::string& f, std::size_t at) { return u16(f, at) << 16 | u16(f, at + 2); }
// Only the low 16 bits of the value are stored, so larger values are cut off.
void put16(std::string& f, std::size_t at, std::uint32_t v) {
    f[at] = static_cast<char>(v >> 8);
    f[at + 1] = static_cast<char>(v);
}
void put32(std::string& f, std::size_t at, std::uint32_t v) {
    put16(f, at, v >> 16);
    put16(f, at + 2, v & 0xffff);
}
// The directory record of table `tag`.
std::size_t record(const std::string& f, const std::string& tag) {
    // The header takes 12 bytes, with the table count at 4. Records of 16 bytes follow: tag,
    // checksum, offset at 8 and length at 12. The third record thus starts at 12 + 2 * 16 = 44.
    for (std::size_t i = 0, n = u16(f, 4); i < n; ++i)
        if (f.compare(12 + i * 16, 4, tag) == 0) return 12 + i * 16;
    ADD_FAILURE() << "no " << tag;
    return 0;
}
std::size_t tableAt(const std::string& f, const std::string& tag) { return u32(f, record(f, tag) + 8); }

// The offset in glyf of glyph `g` (the font's loca is of the long kind or the short one).
std::size_t glyph(const std::string& f, std::uint32_t g) {
    // The result counts from the start of the file, as the start of glyf is added. The field at 50
    // in head tells the two kinds apart; short entries hold half the offset, so an entry of 100
    // means byte 200.
    const std::size_t loca = tableAt(f, "loca");
    return tableAt(f, "glyf") +
           (u16(f, tableAt(f, "head") + 50) ? u32(f, loca + g * 4) : u16(f, loca + g * 2) * 2);
}
// The first glyph with outlines of the kind asked for.
std::uint32_t firstGlyph(const std::string& f, bool compound) {
    const std::uint32_t glyphs = u16(f, tableAt(f, "maxp") + 4);
    // A glyph ends where the next begins, so equal offsets mean it has no outline, as for a space.
    // The location table has one entry more than there are glyphs, which makes g + 1 valid for the
    // last one. A negative contour count marks a compound glyph; a simple one must have at least
    // one contour, because a change below writes to its last.
    for (std::uint32_t g = 0; g < glyphs; ++g)
        if (glyph(f, g) != glyph(f, g + 1) &&
            (static_cast<std::int16_t>(u16(f, glyph(f, g))) < 0) == compound)
            if (compound || u16(f, glyph(f, g)) > 0) return g;
    ADD_FAILURE() << "no such glyph";
    return 0;
}

class FontCheck : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping in SetUp keeps the test body from running, so a machine without the font
        // reports a skip and not a failure.
        if (!fs::is_regular_file(kFont)) GTEST_SKIP() << kFont << " is not installed (fonts-dejavu-core)";
        font = testing_support::readFile(kFont);
    }
    std::string font;
};

TEST_F(FontCheck, TheInstalledFontsPass) {
    EXPECT_EQ(app::fontFault(font), std::nullopt);
    int checked = 0;
    for (const auto& e : fs::recursive_directory_iterator("/usr/share/fonts/truetype"))
        if (e.path().extension() == ".ttf") {
            EXPECT_EQ(app::fontFault(testing_support::readFile(e.path())), std::nullopt) << e.path();
            ++checked;
        }
    // Guards against a loop that found no font and so proved nothing.
    EXPECT_GT(checked, 0);
}

TEST_F(FontCheck, ACutOrAlteredFontIsRefusedSayingWhatIsWrong) {
    using Change = std::function<void(std::string&)>;
    // The change is made to a fresh copy of the font, and the fault is a part of the expected
    // message. An empty fault matches any message, so such a case asks just for a refusal.
    struct Case {
        const char* what;
        Change change;
        const char* fault;
    };
    // The new length is worked out from the font itself, so a cut can fall one byte short of the
    // end of its table directory whatever the number of tables.
    const auto cut = [](std::function<std::size_t(const std::string&)> at) {
        return [at](std::string& f) { f.resize(at(f)); };
    };
    const Case cases[] = {
        {"empty", cut([](const std::string&) { return 0; }), "the font header runs past the end"},
        {"cut in the header", cut([](const std::string&) { return 11; }), "runs past the end"},
        {"cut in the table directory", cut([](const std::string& f) { return 12 + 16 * u16(f, 4) - 1; }),
         "the table directory runs past the end"},
        {"cut in half", cut([](const std::string& f) { return f.size() / 2; }), "runs past the end"},
        {"last byte cut", cut([](const std::string& f) { return f.size() - 1; }), "runs past the end"},
        {"not a font", [](std::string& f) { put32(f, 0, 0x12345678); }, "is not a TrueType font"},
        {"tables raised", [](std::string& f) { put16(f, 4, 0xffff); },
         "the table directory runs past the end"},
        {"a table longer than the file",
         [](std::string& f) { put32(f, record(f, "hmtx") + 12, static_cast<std::uint32_t>(f.size())); },
         "table hmtx runs past the end"},
        {"a table placed past the file", [](std::string& f) { put32(f, record(f, "cmap") + 8, 0xfffffff0); },
         "table cmap runs past the end"},
        {"glyf missing", [](std::string& f) { f[record(f, "glyf") + 3] = 'x'; }, "has no glyf table"},
        {"head too short", [](std::string& f) { put32(f, record(f, "head") + 12, 20); },
         "head table of 20 bytes"},
        {"no horizontal metrics", [](std::string& f) { put16(f, tableAt(f, "hhea") + 34, 0); },
         "no horizontal metrics"},
        {"more glyphs than their locations", [](std::string& f) { put16(f, tableAt(f, "maxp") + 4, 0xffff); },
         "bytes, shorter than"},
        {"an unknown location format", [](std::string& f) { put16(f, tableAt(f, "head") + 50, 7); },
         "glyph locations of format 7"},
        {"a glyph past glyf",
         [](std::string& f) {
             // Entry number glyphs is the extra one that closes the last glyph, so this moves just
             // that glyph's end.
             const std::uint32_t glyphs = u16(f, tableAt(f, "maxp") + 4);
             const std::size_t loca = tableAt(f, "loca");
             if (u16(f, tableAt(f, "head") + 50))
                 put32(f, loca + glyphs * 4, 0xfffffff0);
             else
                 put16(f, loca + glyphs * 2, 0xfff0);
         },
         "outside its glyf table"},
        {"a character map placed past the file",
         [](std::string& f) {
             // The map records are 8 bytes long and start at 4, with the offset in their last four
             // bytes. They are all changed, so it doesn't matter which map the reader would
             // choose.
             const std::size_t cmap = tableAt(f, "cmap");
             for (std::size_t i = 0; i < u16(f, cmap + 2); ++i)
                 put32(f, cmap + 4 + i * 8 + 4, 0x7ffffff0);
         },
         "runs past the end"},
        {"a character map of another format",
         [](std::string& f) {
             // Offset 8 in cmap is where the first record keeps its map's offset, counted from the
             // start of cmap. A map begins with its format number.
             const std::size_t cmap = tableAt(f, "cmap");
             put16(f, cmap + u32(f, cmap + 8), 2);
         },
         "character map of format 2"},
        {"a segment search that leads out",
         [](std::string& f) {
             const std::size_t cmap = tableAt(f, "cmap");
             for (std::size_t i = 0; i < u16(f, cmap + 2); ++i) {
                 // Only maps of format 4 have a rangeShift at 12. It is a distance in bytes within
                 // the segment table, so 0xfffe sends a search far beyond it.
                 const std::size_t map = cmap + u32(f, cmap + 4 + i * 8 + 4);
                 if (u16(f, map) == 4) put16(f, map + 12, 0xfffe); // rangeShift
             }
         },
         ""},
        {"a compound glyph made of itself",
         [](std::string& f) {
             // A glyph header is 10 bytes, followed by the first component's flags and, at 12, the
             // number of the glyph it uses. Pointing that at g itself would make a reader that
             // follows components go round without end.
             const std::uint32_t g = firstGlyph(f, true);
             put16(f, glyph(f, g) + 12, g);
         },
         "made of itself"},
        {"a compound glyph made of no glyph",
         [](std::string& f) { put16(f, glyph(f, firstGlyph(f, true)) + 12, 0xfff0); }, "made of glyph -16"},
        {"a simple glyph with more points than bytes",
         [](std::string& f) {
             // After the 10 byte header comes the last point number of each contour, two bytes
             // apiece. With 3 contours the final one is at 10 + 2 * 2 = 14, and it sets the point
             // count: 0xfff0 claims 65521 points.
             const std::size_t at = glyph(f, firstGlyph(f, false));
             put16(f, at + 10 + (u16(f, at) - 1) * 2, 0xfff0);
         },
         "running past its end"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string f = font;
        c.change(f);
        const auto fault = app::fontFault(f);
        ASSERT_TRUE(fault.has_value());
        EXPECT_NE(fault->find(c.fault), std::string::npos) << *fault;
    }
}

TEST_F(FontCheck, RandomBytesInTheTableDirectoryAreRefused) {
    // The fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 random(20);
    for (int round = 0; round < 200; ++round) {
        std::string f = font;
        // The end is taken before any byte changes, because the table count at 4 is itself among
        // the bytes that may be hit. The first four bytes are spared, so the font still presents
        // itself as TrueType.
        const std::size_t end = 12 + 16 * u16(f, 4);
        for (int k = 0; k < 8; ++k)
            f[4 + random() % (end - 4)] = static_cast<char>(random());
        // Whatever it says, it says it instead of crashing; most such fonts do not add up.
        (void)app::fontFault(f);
    }
    std::string f = font;
    // Here the count is left alone and the whole directory after it is overwritten, which must be
    // refused.
    for (std::size_t at = 12; at < 12 + 16 * u16(f, 4); ++at)
        f[at] = static_cast<char>(random());
    EXPECT_TRUE(app::fontFault(f).has_value());
}

TEST_F(FontCheck, AFontFileSaysWhatIsWrongWithIt) {
    testing_support::ScratchFolder scratch;
    std::string cutFont = font.substr(0, font.size() / 3);
    testing_support::writeFile(scratch / "cut.ttf", cutFont);
    // Opening a pipe for reading waits for a writer, so a check that opened it before looking at
    // the kind of file would hang the test.
    ASSERT_EQ(::mkfifo((scratch / "pipe.ttf").c_str(), 0600), 0);
    EXPECT_EQ(app::fontFileProblem(kFont), std::nullopt);
    EXPECT_EQ(app::fontFileProblem(scratch / "none.ttf"), "is missing");
    EXPECT_EQ(app::fontFileProblem(scratch.path()), "is a folder");
    EXPECT_EQ(app::fontFileProblem(scratch / "pipe.ttf"), "is not a regular file");
    const auto cut = app::fontFileProblem(scratch / "cut.ttf");
    ASSERT_TRUE(cut.has_value());
    // The start alone is compared, as the rest depends on where the cut fell.
    EXPECT_EQ(cut->rfind("is damaged: ", 0), 0u) << *cut;
}

} // namespace
