/*
 * Drives a percentage calculator through its text fields and checks both the texts it shows and
 * the numbers it keeps. A calculation reads the percentage and then the amount, adds the saved
 * extra amount, and writes five results, each derived from the one before. Saving is a separate
 * step for each input; the saved values fill the fields and are calculated when the panel next
 * opens. The tests mostly call the panel directly, and the last one goes through a field's
 * end-of-edit bindings.
 */
#include "flow/calculator/fxcalulator.h"
#include "support/world_fixture.h"

#include <string>

namespace {

// The result texts start as "-", so a "0" read from them later was written by the panel.
constexpr const char* kPanel = R"({"name": "calc", "objects": [
    {"name": "Per", "components": [{"type": "InputField"}]},
    {"name": "Amount", "components": [{"type": "InputField"}]},
    {"name": "Extra", "components": [{"type": "InputField"}]},
    {"name": "Result", "components": [{"type": "Text", "text": "-"}]},
    {"name": "By 10", "components": [{"type": "Text", "text": "-"}]},
    {"name": "Figure", "components": [{"type": "Text", "text": "-"}]},
    {"name": "Lot", "components": [{"type": "Text", "text": "-"}]},
    {"name": "Total", "components": [{"type": "Text", "text": "-"}]},
    {"name": "Panel", "components": [{"type": "Fxcalulator",
        "PercentageInput": "Per", "TotalAmountInput": "Amount", "Icmarket": "Extra",
        "PercentageResultText": "Result", "By10Text": "By 10", "GBPAUDFigureText": "Figure",
        "FinalLOtText": "Lot", "TotalAmountText": "Total"}]}]})";

class CalculatorTest : public testing_support::WorldTest {
protected:
    // The file store is what lets saved inputs survive restart().
    CalculatorTest() : WorldTest({.settings = testing_support::SettingsStore::File}) {}

    // The step gives the panel its first frame, in which it fills the fields and shows results
    // without being asked to calculate.
    void openPanel() {
        load(kPanel);
        step();
    }
    Fxcalulator& calc() { return *object("Panel").getComponent<Fxcalulator>(); }
    // Sets the text without ending an edit, so nothing is saved or calculated until a test asks
    // for it.
    void type(const char* field, const std::string& text) {
        object(field).getComponent<host::InputField>()->text = text;
    }
    std::string input(const char* field) { return object(field).getComponent<host::InputField>()->text; }
    std::string shown(const char* text) { return object(text).getComponent<host::Text>()->text; }
    // The five result texts, in the order they are written.
    std::string results() {
        return shown("Total") + " " + shown("Result") + " " + shown("By 10") + " " + shown("Figure") + " " +
               shown("Lot");
    }
    host::Settings& saved() { return world().settings(); }
};

TEST_F(CalculatorTest, AFirstStartShowsZeroEverywhere) {
    openPanel();
    EXPECT_EQ(input("Per") + " " + input("Amount") + " " + input("Extra"), "0 0 0");
    // The first three results are shown without padding, the figure with two decimals and the lot
    // with four.
    EXPECT_EQ(results(), "0 0 0 0.00 0.0000");
    EXPECT_FALSE(saved().hasKey("per")) << "showing is not saving";
}

TEST_F(CalculatorTest, TheWorkedExample) {
    openPanel();
    type("Per", "2");
    type("Amount", "1000");
    calc().calculatePErcetage();
    // 2 % of 1000 is 20, a tenth of that is 2, 2 / 0.676 is 2.9586, and dividing by 200 gives
    // 0.01479. Rounding happens in the texts alone, as the fields checked below keep the full
    // values.
    EXPECT_EQ(results(), "1000 20 2 2.96 0.0148");
    EXPECT_EQ(calc().TotalAmount, 1000.0f);
    EXPECT_EQ(calc().PercentageResult, 20.0f);
    EXPECT_EQ(calc().By10, 2.0f);
    EXPECT_EQ(calc().GBPAUDFigure, 2.0f / 0.676f);
    EXPECT_FLOAT_EQ(calc().GBPAUDFigure, 2.9585798f);
    EXPECT_FLOAT_EQ(calc().FinalLOt, 0.0147929f);
}

TEST_F(CalculatorTest, TheExtraAmountCountsOnlyOnceSaved) {
    openPanel();
    type("Per", "10");
    type("Amount", "100");
    type("Extra", "50");
    calc().calculatePErcetage();
    EXPECT_EQ(shown("Total"), "100") << "typed, not saved";
    calc().ic();
    calc().calculatePErcetage();
    // 100 + 50 makes 150, 10 % of it is 15, a tenth is 1.5, then 1.5 / 0.676 = 2.219 and 2.219 /
    // 200 = 0.0111.
    EXPECT_EQ(results(), "150 15 1.5 2.22 0.0111");
    EXPECT_EQ(saved().getFloat("ic"), 50.0f);
}

TEST_F(CalculatorTest, AFieldWithoutANumberStopsWhereItIsRead) {
    openPanel();
    type("Per", "2");
    type("Amount", "1000");
    calc().calculatePErcetage();
    // A good calculation came first, so that leftovers can be told from new results: the new
    // percentage is taken over, while the total and all five texts keep their old values.
    type("Per", "4");
    type("Amount", "");
    calc().calculatePErcetage();
    EXPECT_EQ(calc().Percenatge, 4.0f) << "the percentage is read before the amount";
    EXPECT_EQ(calc().TotalAmount, 1000.0f);
    EXPECT_EQ(results(), "1000 20 2 2.96 0.0148");

    // Here the first read fails, so the percentage stays at 4 and the valid amount of 10 is not
    // taken up.
    type("Per", "x");
    type("Amount", "10");
    calc().calculatePErcetage();
    EXPECT_EQ(calc().Percenatge, 4.0f);
    EXPECT_EQ(results(), "1000 20 2 2.96 0.0148");
}

TEST_F(CalculatorTest, OnlyFiniteNumbersAreReadOrSaved) {
    // The whole text must be a number: spaces, a comma, hex, a double sign or trailing letters
    // rule it out. So do values a float cannot hold, whether too large (1e999) or too small
    // (1e-50). Accepted totals show up to seven significant digits, and -0 shows no sign.
    struct Case {
        const char* text;
        bool number;
        const char* total; // what the amount field makes of the total
    } cases[] = {
        {"1e999", false, ""}, {"-1e999", false, ""}, {"nan", false, ""},
        {"inf", false, ""},   {"12abc", false, ""},  {" 2 ", false, ""},
        {"2 ", false, ""},    {"", false, ""},       {"1,5", false, ""},
        {"0x10", false, ""},  {"+-2", false, ""},    {"1e-50", false, ""},
        {"2", true, "2"},     {"+2", true, "2"},     {"-2.5", true, "-2.5"},
        {".5", true, "0.5"},  {"1e3", true, "1000"}, {"123456789", true, "1.234568e+08"},
        {"-0", true, "0"},
    };
    openPanel();
    for (const Case& c : cases) {
        // The marks 7 (saved) and 3 (shown) match none of the accepted numbers, so an unchanged
        // mark proves that the text was refused.
        saved().setFloat("tot", 7);
        type("Per", "1");
        type("Amount", "3");
        calc().calculatePErcetage();
        type("Amount", c.text);
        calc().SetTotal();
        calc().calculatePErcetage();
        if (c.number) {
            EXPECT_EQ(shown("Total"), c.total) << '"' << c.text << '"';
            EXPECT_NE(saved().getFloat("tot"), 7.0f) << '"' << c.text << '"';
        } else {
            EXPECT_EQ(shown("Total"), "3") << '"' << c.text << "\" left the texts alone";
            EXPECT_EQ(saved().getFloat("tot"), 7.0f) << '"' << c.text << "\" left the saved value alone";
        }
    }
}

TEST_F(CalculatorTest, SavedInputsComeBackAfterARestart) {
    openPanel();
    type("Per", "2.5");
    type("Amount", "1000");
    type("Extra", "-20");
    calc().SetRisk();
    calc().SetTotal();
    calc().ic();
    restart();
    openPanel();
    EXPECT_EQ(saved().getFloat("per"), 2.5f);
    EXPECT_EQ(saved().getFloat("tot"), 1000.0f);
    EXPECT_EQ(saved().getFloat("ic"), -20.0f);
    EXPECT_EQ(input("Per") + " " + input("Amount") + " " + input("Extra"), "2.5 1000 -20");
    // 1000 - 20 = 980, 2.5 % of it is 24.5, then 2.45, 3.62 and 0.0181. No calculation is
    // requested after the restart; opening the panel does it.
    EXPECT_EQ(results(), "980 24.5 2.45 3.62 0.0181");
}

TEST_F(CalculatorTest, AnEndedEditRunsItsBindings) {
    // This panel has no extra-amount field and just one result text, so the calculation must also
    // work with the other references unset.
    load(R"({"name": "calc", "objects": [
        {"name": "Per", "components": [{"type": "InputField", "onEndEdit": [
            {"target": "Panel", "call": "Fxcalulator.SetRisk"},
            {"target": "Panel", "call": "Fxcalulator.calculatePErcetage"}]}]},
        {"name": "Amount", "components": [{"type": "InputField"}]},
        {"name": "Result", "components": [{"type": "Text"}]},
        {"name": "Panel", "components": [{"type": "Fxcalulator", "PercentageInput": "Per",
            "TotalAmountInput": "Amount", "PercentageResultText": "Result"}]}]})");
    step();
    type("Per", "3");
    type("Amount", "200");
    object("Per").getComponent<host::InputField>()->endEdit();
    EXPECT_EQ(saved().getFloat("per"), 3.0f);
    // 3 % of 200. The amount was typed but not saved, so the calculation takes it from the field.
    EXPECT_EQ(shown("Result"), "6");
    object("Per").setActive(false);
    type("Per", "9");
    object("Per").getComponent<host::InputField>()->endEdit();
    EXPECT_EQ(saved().getFloat("per"), 3.0f) << "a hidden field ends no edit";
}

} // namespace
