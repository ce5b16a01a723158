/*
 * Checks the conversion between UTF-8 and UTF-16 in both directions, one table row at a time.
 * Malformed UTF-8 gives one U+FFFD per bad byte in these rows, so such text does not come back as
 * it went in, and each row lists the expected return text separately.
 */
#include "host/utf16.h"

#include <gtest/gtest.h>

namespace {

TEST(Utf16, CountsTextAsSixteenBitUnitsAndNeverMakesBadUtf8) {
    // The pair row by hand: U+1F600 less 0x10000 is 0xF600; its top ten bits 0x3D give D83D, its
    // low ten bits 0x200 give DE00. The stray byte literals are split before "b" because a hex
    // escape would take that letter as another digit.
    const struct {
        const char* what;
        std::string utf8;
        std::u16string units;
        std::string back; // what the units read as UTF-8 again
    } cases[] = {
        {"plain", "abc", u"abc", "abc"},
        {"two and three bytes", "\xC3\xA9\xE2\x82\xAC", u"\u00E9\u20AC", "\xC3\xA9\xE2\x82\xAC"},
        {"outside the basic plane: a pair", "\xF0\x9F\x98\x80", u"\xD83D\xDE00", "\xF0\x9F\x98\x80"},
        {"a stray continuation byte",
         "a\x80"
         "b",
         u"a\uFFFDb",
         "a\xEF\xBF\xBD"
         "b"},
        {"a cut-off sequence", "a\xE2\x82", u"a\uFFFD\uFFFD", "a\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"an overlong slash", "\xC0\xAF", u"\uFFFD\uFFFD", "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"an encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD",
         "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"past U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD",
         "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"empty", "", u"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(host::toUtf16(c.utf8), c.units) << c.what;
        EXPECT_EQ(host::toUtf8(c.units), c.back) << c.what;
    }
    EXPECT_EQ(host::toUtf8(u"\xD83D"
                           "x"),
              "\xEF\xBF\xBDx")
        << "a lone half of a pair";
    EXPECT_EQ(host::toUtf8(u"\xDE00"), "\xEF\xBF\xBD");
}

} // namespace
