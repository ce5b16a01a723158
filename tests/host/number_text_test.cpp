#include "host/number_text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>

namespace {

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
    const std::string before = std::setlocale(LC_ALL, nullptr);
    bool comma = false;
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"})
        if (std::setlocale(LC_ALL, name)) {
            comma = std::localeconv()->decimal_point[0] == ',';
            if (comma) break;
        }
    EXPECT_TRUE(comma) << "no comma locale on this machine: scripts/setup.sh generates de_DE.UTF-8";
    EXPECT_EQ(host::parseNumber("2.5"), 2.5f);
    EXPECT_EQ(host::parseNumber("2,5"), std::nullopt);
    EXPECT_EQ(host::formatFixed(2.5f, 2), "2.50");
    EXPECT_EQ(host::formatGeneral(2.5f), "2.5");
    std::setlocale(LC_ALL, before.c_str());
}

} // namespace
