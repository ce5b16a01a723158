// The typed readers: which texts each one accepts and what it gives otherwise.
#include "markup/cml_data.h"
#include "markup/errors.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <locale>

using namespace markup;

namespace {

// Puts a raw text into field "f" and reads it back through one typed reader at a time. Int, Float
// and Bool answer unusable text with zero or false. The readers of several parts fall back to a
// default when the text is too short or has the wrong number of parts, but throw a FormatError
// when the number is right and a part is not numeric. The last test repeats some reads under a
// global locale with a decimal comma.
cmlData withField(std::string_view text) {
    cmlData record(0);
    record.Set("f", text);
    return record;
}

} // namespace

// The whole text must be one number: an optional sign directly before the digits, with whitespace
// allowed around them. Anything else gives 0, so a caller cannot tell bad text from a real 0. A
// number out of range also gives 0 and is not clamped, and leading zeros do not mean octal: "007"
// is 7.
TEST(CmlDataReaders, IntAcceptsOnlySignedDecimalsWithinRange) {
    const struct {
        const char* text;
        int expected;
    } cases[] = {
        {"42", 42},
        {" -17 ", -17},
        {"+5", 5},
        {"\t7\r", 7},
        {"007", 7},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
        {"2147483648", 0}, // one past the range
        {"-2147483649", 0},
        {"99999999999999999999999999", 0},
        {"1.5", 0},
        {"0x10", 0},
        {"12a", 0},
        {"1 2", 0},
        {"- 1", 0},
        {"+-1", 0},
        {"+", 0},
        {"", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(withField(c.text).Int("f"), c.expected) << "text '" << c.text << "'";
}

// Digits may be missing on one side of the point but not on both, and an "e" needs digits after
// it. Too large a value becomes infinity where Int would give 0, even when the exponent itself is
// as long as in "0.0001e999999999999"; too small a value becomes 0. The words "inf" and "nan" are
// not numbers here.
TEST(CmlDataReaders, FloatAcceptsDecimalNumbersWithOptionalExponent) {
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        const char* text;
        float expected;
    } cases[] = {
        {"1.5", 1.5f},     {" -2.25 ", -2.25f},
        {"+3", 3.0f},      {"1e3", 1000.0f},
        {"2.5E-1", 0.25f}, {"1e+2", 100.0f},
        {".5", 0.5f},      {"5.", 5.0f},
        {"0.1", 0.1f},     {"1e99", inf}, // beyond the float range: saturates
        {"-1e99", -inf},   {"0.0001e999999999999", inf},
        {"1e-99", 0.0f},   {"1,5", 0.0f}, // no thousands or decimal commas
        {"1e", 0.0f},      {"1e+", 0.0f},
        {".", 0.0f},       {"-", 0.0f},
        {"1.2.3", 0.0f},   {"nan", 0.0f},
        {"inf", 0.0f},     {"Infinity", 0.0f},
        {"0x1p3", 0.0f},   {"abc", 0.0f},
        {"", 0.0f},
    };
    // The comparison is exact, so "0.1" must read as the very float the literal 0.1f has.
    for (const auto& c : cases)
        EXPECT_EQ(withField(c.text).Float("f"), c.expected) << "text '" << c.text << "'";
}

// Positive is the test, not nonzero: "-3" is false. "2147483648" is one past the int range, where
// Int gives 0, and it is false as well.
TEST(CmlDataReaders, BoolIsTrueForTrueInAnyCaseOrAPositiveInteger) {
    for (const char* text : {" TRUE ", "true", "tRuE", "1", "12", "+3", "2147483647"})
        EXPECT_TRUE(withField(text).Bool("f")) << "text '" << text << "'";
    for (const char* text : {"yes", "0", "-3", "", "false", "truex", "1.5", "2147483648", "t rue"})
        EXPECT_FALSE(withField(text).Bool("f")) << "text '" << text << "'";
}

// Not all defaults are zeros: the quaternion has w = 1, which is no rotation, and the color has
// alpha 1, which is opaque black.
TEST(CmlDataReaders, AbsentFieldsGiveTheDefaults) {
    const cmlData record(3);
    EXPECT_EQ(record.Int("x"), 0);
    EXPECT_EQ(record.Float("x"), 0.0f);
    EXPECT_EQ(record.String("x"), "");
    EXPECT_FALSE(record.Bool("x"));
    EXPECT_EQ(record.Vector("x"), (Vector3{0, 0, 0}));
    EXPECT_EQ(record.Vect2("x"), (Vector2{0, 0}));
    EXPECT_EQ(record.Quat("x"), (Quaternion{0, 0, 0, 1}));
    EXPECT_EQ(record.Rect4("x"), (Rect{0, 0, 0, 0}));
    EXPECT_EQ(record.Color4("x"), (Color{0, 0, 0, 1}));
    // Names are exact: case matters.
    EXPECT_EQ(withField("5").Int("F"), 0);
}

// The first and last characters are dropped whatever they are, and the rest is split at commas:
// "x1,2,3x" becomes "1,2,3" and so three parts. A text without enclosing characters would lose
// digits this way, but "1,2,3" is already refused for its length. Dropping bytes instead of
// characters would leave half of each two-byte quotation mark in the outer parts.
TEST(CmlDataReaders, VectorDropsTheEnclosingCharactersAndNeedsThreeParts) {
    const struct {
        const char* text;
        Vector3 expected;
    } cases[] = {
        {"(1, 2, 3)", {1, 2, 3}},
        {"[1,2,3]", {1, 2, 3}},
        {"x1,2,3x", {1, 2, 3}},
        {" 1,2,3 ", {1, 2, 3}},
        {"( -1.5 , 2e1 ,+0.25 )", {-1.5f, 20, 0.25f}},
        {"\xC2\xAB"
         "1,2,3"
         "\xC2\xBB",
         {1, 2, 3}},              // characters, not bytes, are dropped
        {"(1,2)", {0, 0, 0}},     // 5 characters
        {"1,2,3", {0, 0, 0}},     // 5 characters
        {"(1,2,3,4)", {0, 0, 0}}, // 4 parts
        {"(1;2;3)", {0, 0, 0}},   // 1 part
    };
    for (const auto& c : cases)
        EXPECT_EQ(withField(c.text).Vector("f"), c.expected) << "text '" << c.text << "'";
}

// The least length depends on the number of parts: five characters are too few for Vector but
// enough for Vect2. Length is judged before the parts: "(1,2" without its ends would be "1," with
// an empty second part, an error, yet it gives the default.
TEST(CmlDataReaders, TwoAndFourPartReadersFollowTheSameRule) {
    EXPECT_EQ(withField("(1,2)").Vect2("f"), (Vector2{1, 2}));
    EXPECT_EQ(withField("(1,2").Vect2("f"), (Vector2{0, 0}));    // 4 characters
    EXPECT_EQ(withField("(1,2,3)").Vect2("f"), (Vector2{0, 0})); // 3 parts

    // Spaces around a part are allowed. A text that is refused gives the quaternion default with w
    // = 1, not four zeros.
    EXPECT_EQ(withField("(0, 0.7071, 0, 0.7071)").Quat("f"), (Quaternion{0, 0.7071f, 0, 0.7071f}));
    EXPECT_EQ(withField("(1,2,34)").Quat("f"), (Quaternion{0, 0, 0, 1}));    // 8 characters
    EXPECT_EQ(withField("(1,2,3,4,5)").Quat("f"), (Quaternion{0, 0, 0, 1})); // 5 parts

    EXPECT_EQ(withField("(1,2,3,4)").Rect4("f"), (Rect{1, 2, 3, 4}));
    EXPECT_EQ(withField("(1,2,3)").Rect4("f"), (Rect{0, 0, 0, 0}));
}

// After the prefix is cut, the rule for four parts applies: "RGBA(1,2,3)" leaves "(1,2,3)", which
// has three parts and gives the default. That default has alpha 1, so "0,0,0,0" comes back opaque
// although it spells alpha 0.
TEST(CmlDataReaders, ColorIgnoresAPrefixBeforeTheFirstParenthesis) {
    const struct {
        const char* text;
        Color expected;
    } cases[] = {
        {"RGBA(0.1, 0.2, 0.3, 0.4)", {0.1f, 0.2f, 0.3f, 0.4f}},
        {"(0.1, 0.2, 0.3, 0.4)", {0.1f, 0.2f, 0.3f, 0.4f}},
        {"RGBA(1.000, 0.500, 0.000, 1.000)", {1, 0.5f, 0, 1}},
        {"[1,0,1,0]", {1, 0, 1, 0}},   // no '(' at all: the whole text
        {"0,0,0,0", {0, 0, 0, 1}},     // 7 characters: black
        {"RGBA(1,2,3)", {0, 0, 0, 1}}, // 3 parts once the prefix is gone
        {"RGBA(1,2,34", {0, 0, 0, 1}}, // 8 characters from the '('
    };
    for (const auto& c : cases)
        EXPECT_EQ(withField(c.text).Color4("f"), c.expected) << "text '" << c.text << "'";
}

// These texts have the right number of parts, so the default does not apply and the bad part must
// throw, where Float alone would give 0. In "(1,2,3) " the last character is the space, which is
// dropped in place of the parenthesis.
TEST(CmlDataReaders, APartThatIsNotANumberIsAFormatErrorNamingIt) {
    const struct {
        const char* text;
        std::function<void(const cmlData&)> read;
    } cases[] = {
        {"(1,a,3)", [](const cmlData& r) { r.Vector("f"); }},
        {"(1,,3) ", [](const cmlData& r) { r.Vector("f"); }},  // empty middle part
        {"(1,2,3) ", [](const cmlData& r) { r.Vector("f"); }}, // the ')' stays: "3)"
        {"(1,b)", [](const cmlData& r) { r.Vect2("f"); }},
        {"(1,2,3,x)", [](const cmlData& r) { r.Quat("f"); }},
        {"(w,2,3,4)", [](const cmlData& r) { r.Rect4("f"); }},
        {"RGBA(1,2,3,z)", [](const cmlData& r) { r.Color4("f"); }},
    };
    // Reaching ADD_FAILURE means that nothing was thrown. The message must contain the whole field
    // text, not just the bad part.
    for (const auto& c : cases) {
        const cmlData record = withField(c.text);
        try {
            c.read(record);
            ADD_FAILURE() << "no error for '" << c.text << "'";
        } catch (const FormatError& e) {
            EXPECT_NE(std::string(e.what()).find(c.text), std::string::npos) << e.what();
        }
    }
}

namespace {
// Changes the decimal point alone; the rest of the number format stays that of the base class.
struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};
} // namespace

// The global locale belongs to the whole process, so both values are read into variables and the
// previous locale is put back before anything is compared or printed.
TEST(CmlDataReaders, NumbersUseAPointWhateverTheLocale) {
    // The new locale owns the facet and deletes it, because the facet is created with the default
    // reference count of 0.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    const cmlData record = withField("(1.5, 2.5, 3.5)");
    const Vector3 v = record.Vector("f");
    const float f = withField("0.75").Float("f");
    std::locale::global(previous);
    EXPECT_EQ(v, (Vector3{1.5f, 2.5f, 3.5f}));
    EXPECT_EQ(f, 0.75f);
}
