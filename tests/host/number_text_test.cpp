/*
 * Checks the host's number reading and writing in two ways. Fixed tables pin the strict whole-text
 * parser, the general and fixed writers, and their indifference to a comma locale. Where the
 * standard library has floating-point character conversion, its output then serves as the
 * reference for the shortest, general and fixed text and for the prefix reader. Those comparisons
 * run over hand-picked edge values and over seeded random bit patterns, so a failure repeats from
 * run to run. The locale test changes process-wide state and puts it back before it ends.
 */
#include "host/number_text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace {

// The parser accepts a text only if all of it is one finite decimal number, so leading or trailing
// blanks, a comma and hex forms give nullopt. Range counts too: 1e39 is too large for a float and
// 1e-50 too small, and both are refused instead of becoming infinity or zero. One leading plus is
// allowed, but "+-2" and "++2" show that no second sign may follow it.
TEST(NumberText, ReadsOnlyWholeFiniteNumbers) {
    struct Case {
        const char* text;
        std::optional<float> value;
    } cases[] = {
        {"2", 2.0f},
        {"-2.5", -2.5f},
        {"+2", 2.0f},
        {".5", 0.5f},
        {"5.", 5.0f},
        {"1e3", 1000.0f},
        {"3.4028235e38", 3.4028235e38f},
        {"", std::nullopt},
        {" 2", std::nullopt},
        {"2 ", std::nullopt},
        {"12abc", std::nullopt},
        {"1,5", std::nullopt},
        {"1e999", std::nullopt},
        {"-1e999", std::nullopt},
        {"1e39", std::nullopt},
        {"1e-50", std::nullopt},
        {"nan", std::nullopt},
        {"-inf", std::nullopt},
        {"infinity", std::nullopt},
        {"0x10", std::nullopt},
        {"+-2", std::nullopt},
        {"++2", std::nullopt},
        {"-", std::nullopt},
        {".", std::nullopt},
        {"e5", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(host::parseNumber(c.text), c.value) << '"' << c.text << '"';
}

// The general form keeps seven significant digits and drops trailing zeros, so 2.0f / 0.676f gives
// 2.958580 and then "2.95858". It turns to an exponent once seven digits can't hold the whole
// part: 1234567 stays plain, 12345678 becomes "1.234568e+07". A result that rounds to zero carries
// no minus sign, so -0.001 is "0.00" at two places yet "-0.0010" at four.
TEST(NumberText, WritesGeneralAndFixedForms) {
    struct Case {
        float value;
        std::string general, f2, f4;
    } cases[] = {
        {0.0f, "0", "0.00", "0.0000"},
        {-0.0f, "0", "0.00", "0.0000"},
        {2.0f / 0.676f, "2.95858", "2.96", "2.9586"},
        {0.0147929f, "0.0147929", "0.01", "0.0148"},
        {1000.0f, "1000", "1000.00", "1000.0000"},
        {-0.001f, "-0.001", "0.00", "-0.0010"},
        {1234567.0f, "1234567", "1234567.00", "1234567.0000"},
        {12345678.0f, "1.234568e+07", "12345678.00", "12345678.0000"},
        {0.00001f, "1e-05", "0.00", "0.0000"},
        {0.125f, "0.125", "0.12", "0.1250"}, // halfway: to even, as the exact value is
        {std::numeric_limits<float>::max(), "3.402823e+38", "340282346638528859811704183484516925440.00",
         "340282346638528859811704183484516925440.0000"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(host::formatGeneral(c.value), c.general) << c.value;
        EXPECT_EQ(host::formatFixed(c.value, 2), c.f2) << c.value;
        EXPECT_EQ(host::formatFixed(c.value, 4), c.f4) << c.value;
    }
}

// A machine set to a comma locale still reads and writes dots.
TEST(NumberText, IgnoresTheMachinesLocale) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the browser's C library has the C locale alone";
#endif
    // The returned pointer may refer to storage that a later setlocale call overwrites, so the
    // name is copied before the loop changes the locale.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    bool comma = false;
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"})
        if (std::setlocale(LC_ALL, name)) {
            comma = std::localeconv()->decimal_point[0] == ',';
            // Leaving here keeps the comma locale active for the checks below. A name that exists
            // but uses a dot lets the search go on.
            if (comma) break;
        }
    // An EXPECT, not an ASSERT: an early return here would skip the restore at the end and leave
    // later tests in a changed locale.
    EXPECT_TRUE(comma) << "no comma locale on this machine: scripts/setup.sh generates de_DE.UTF-8";
    EXPECT_EQ(host::parseNumber("2.5"), 2.5f);
    EXPECT_EQ(host::parseNumber("2,5"), std::nullopt);
    EXPECT_EQ(host::formatFixed(2.5f, 2), "2.50");
    EXPECT_EQ(host::formatGeneral(2.5f), "2.5");
    std::setlocale(LC_ALL, before.c_str());
}

// The library-backed text must equal what the native standard library writes and reads, so the browser's
// build (whose library lacks these) writes the same golden text.
#if defined(__cpp_lib_to_chars)
template <class Float> std::string standardShortest(Float value) {
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    // to_chars writes no terminating null, so the string is built from the range it reports.
    return std::string(buffer, end);
}

// Bits must be an unsigned integer as wide as Float, since sizeof(Float) bytes are copied out of
// it. The helper returns void because ASSERT_EQ needs that.
template <class Float, class Bits>
void expectShortestAsStandard(const std::vector<Float>& specials, std::uint64_t seed) {
    std::vector<Float> values = specials;
    std::mt19937_64 random(seed);
    for (int i = 0; i < 10000; ++i) {
        // Raw bit patterns reach all magnitudes, including subnormals, infinities and NaNs, which
        // evenly spread values would hardly touch. For float the cast keeps the low 32 bits.
        const Bits bits = static_cast<Bits>(random());
        Float f;
        std::memcpy(&f, &bits, sizeof f);
        values.push_back(f);
    }
    // Whole numbers and short decimals, where the plain form wins or ties.
    for (int i = -2000; i <= 2000; ++i) {
        // With i = 1 this is 100000, where "1e+05" is shorter; with i = 12 it is 1200000, where
        // "1.2e+06" has the same length and the plain form is chosen.
        values.push_back(static_cast<Float>(i) * static_cast<Float>(1e5));
        values.push_back(static_cast<Float>(i) / 64);
        values.push_back(static_cast<Float>(i) / 1000);
    }
    // Comparing text instead of values lets NaN match NaN and still tells -0 from 0.
    for (Float v : values)
        ASSERT_EQ(host::shortestText(v), standardShortest(v)) << standardShortest(v);
}

// The specials sit where the choice of form or digits is delicate. 1e4f ties at five characters
// and stays "10000", while 1e5f becomes "1e+05"; 16777217.0f has no float of its own and rounds to
// 16777216.
TEST(NumberText, ShortestTextIsTheStandardLibrarys) {
    const float f = std::numeric_limits<float>::max();
    expectShortestAsStandard<float, std::uint32_t>({0.0f,
                                                    -0.0f,
                                                    1e4f,
                                                    1e5f,
                                                    123456.0f,
                                                    1234567.0f,
                                                    16777216.0f,
                                                    16777217.0f,
                                                    1.2345678e10f,
                                                    1e13f,
                                                    1e-4f,
                                                    1e-5f,
                                                    0.1f,
                                                    1.0f / 3.0f,
                                                    f,
                                                    -f,
                                                    std::numeric_limits<float>::denorm_min(),
                                                    std::numeric_limits<float>::min(),
                                                    std::numeric_limits<float>::infinity(),
                                                    -std::numeric_limits<float>::infinity(),
                                                    std::numeric_limits<float>::quiet_NaN(),
                                                    -std::numeric_limits<float>::quiet_NaN()},
                                                   1);
    expectShortestAsStandard<double, std::uint64_t>({0.0, 1e21, 1e22, 1.2345678901234567e20,
                                                     9007199254740993.0, 1e100, 1e-100, 5e-324,
                                                     std::numeric_limits<double>::max(), 0.1, 1e-7},
                                                    2);
}

// Unlike the whole-text parser, this reader takes the longest valid prefix and reports where it
// stopped: "1e" ends after the 1, "0x10" after the 0. A leading plus is an error here. Near the
// float limit, 3.4028235e38 rounds to the maximum while 3.4028236e38 is out of range.
TEST(NumberText, ReadsAsTheStandardLibraryDoes) {
    const char* texts[] = {"0",
                           "-0",
                           "1.5",
                           ".5",
                           "5.",
                           "1e3",
                           "1E-3",
                           "1e",
                           "1e+",
                           "+1",
                           "-",
                           "",
                           "abc",
                           "0x10",
                           "inf",
                           "-inf",
                           "infinity",
                           "nan",
                           "nan(1)",
                           "1e39",
                           "-1e39",
                           "1e-46",
                           "1e-45",
                           "0e999",
                           "0.000e-999",
                           "3.4028235e38",
                           "3.4028236e38",
                           "1e309",
                           "1e-330",
                           "2.5e-324",
                           "123456789012345678901234567890",
                           "1.00000005960464477539062",
                           "7e-1 trailing"};
    for (const char* text : texts) {
        const char* last = text + std::strlen(text);
        // from_chars leaves its output untouched on failure, so a start value that no text in the
        // list yields also checks that readNumber does the same.
        float mine = -7, theirs = -7;
        const auto a = host::readNumber(text, last, mine);
        const auto b = std::from_chars(text, last, theirs);
        EXPECT_EQ(a.end, b.ptr) << '"' << text << '"';
        EXPECT_EQ(a.error, b.ec) << '"' << text << '"';
        // NaNs are reduced to one word, so their sign and payload aren't compared. Other values go
        // through shortestText, which keeps the sign of zero.
        EXPECT_EQ(std::isnan(mine) ? "nan" : host::shortestText(mine),
                  std::isnan(theirs) ? "nan" : host::shortestText(theirs))
            << '"' << text << '"';
        // The same texts are read again because the limits differ: 1e39 and 1e-46 fail as float
        // but fit a double, while 1e309 fails as both.
        double mineD = -7, theirsD = -7;
        const auto c = host::readNumber(text, last, mineD);
        const auto d = std::from_chars(text, last, theirsD);
        EXPECT_EQ(c.end, d.ptr) << '"' << text << '"';
        EXPECT_EQ(c.error, d.ec) << '"' << text << '"';
        if (!std::isnan(theirsD)) {
            EXPECT_EQ(mineD, theirsD) << '"' << text << '"';
        }
    }
}

TEST(NumberText, GeneralAndFixedAreTheStandardLibrarys) {
    std::mt19937_64 random(3);
    for (int i = 0; i < 20000; ++i) {
        const auto bits = static_cast<std::uint32_t>(random());
        float f;
        std::memcpy(&f, &bits, sizeof f);
        // NaN and infinity are left out, and the cap at 1e12 keeps the fixed text short, well
        // within the buffer.
        if (!std::isfinite(f) || std::fabs(f) > 1e12f) continue;
        char buffer[128];
        auto end = std::to_chars(buffer, buffer + sizeof buffer, f, std::chars_format::general, 7).ptr;
        std::string general(buffer, end);
        // Text made only of minus, zeros and dot means zero. The library writes "-0" for negative
        // zero, where formatGeneral writes "0".
        if (general.find_first_not_of("-0.") == std::string::npos) general = "0";
        ASSERT_EQ(host::formatGeneral(f), general) << general;
        end = std::to_chars(buffer, buffer + sizeof buffer, f, std::chars_format::fixed, 3).ptr;
        std::string fixed(buffer, end);
        // The bool serves as the count to erase, one or none: -0.0004 gives "-0.000" from the
        // library and is expected as "0.000".
        if (fixed.find_first_not_of("-0.") == std::string::npos) fixed.erase(0, fixed.starts_with('-'));
        ASSERT_EQ(host::formatFixed(f, 3), fixed) << fixed;
    }
}
#endif

} // namespace
