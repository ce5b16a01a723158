/*
 * Feeds the panel's input texts through one chain of figures and writes each figure back as text.
 * `start` restores the saved inputs into their fields and then runs the same calculation a user
 * would trigger. `SetRisk`, `SetTotal` and `ic` each store one input and do not recalculate, so
 * saving and calculating are separate steps.
 */
#include "flow/calculator/fxcalulator.h"

#include "host/number_text.h"
#include "host/world.h"

#include <cmath>

void Fxcalulator::reflect(host::TypeBuilder<Fxcalulator>& t) {
    t.field("Percenatge", &Fxcalulator::Percenatge)
        .field("TotalAmount", &Fxcalulator::TotalAmount)
        .field("PercentageResult", &Fxcalulator::PercentageResult)
        .field("By10", &Fxcalulator::By10)
        .field("GBPAUDFigure", &Fxcalulator::GBPAUDFigure)
        .field("FinalLOt", &Fxcalulator::FinalLOt)
        .field("PercentageInput", &Fxcalulator::PercentageInput)
        .field("TotalAmountInput", &Fxcalulator::TotalAmountInput)
        .field("Icmarket", &Fxcalulator::Icmarket)
        .field("PercentageResultText", &Fxcalulator::PercentageResultText)
        .field("By10Text", &Fxcalulator::By10Text)
        .field("GBPAUDFigureText", &Fxcalulator::GBPAUDFigureText)
        .field("FinalLOtText", &Fxcalulator::FinalLOtText)
        .field("TotalAmountText", &Fxcalulator::TotalAmountText)
        .op("calculatePErcetage", &Fxcalulator::calculatePErcetage)
        .op("SetRisk", &Fxcalulator::SetRisk)
        .op("SetTotal", &Fxcalulator::SetTotal)
        .op("ic", &Fxcalulator::ic);
}

namespace {

// Both overloads skip a widget that is not set, so the figures are still computed on a panel that
// lacks some texts.
void show(const host::Ref<host::Text>& text, std::string value) {
    if (text) text->text = std::move(value);
}

void show(const host::Ref<host::InputField>& field, std::string value) {
    if (field) field->text = std::move(value);
}

// A missing field holds no number either.
std::optional<float> numberIn(const host::Ref<host::InputField>& field) {
    return field ? host::parseNumber(field->text) : std::nullopt;
}

} // namespace

// A whole number written by hand may be stored as an int; a value that is not
// finite (a damaged store) reads as 0, as a key never written does.
float Fxcalulator::saved(const char* key) const {
    const host::Settings& s = world().settings();
    const float v = s.getFloat(key, static_cast<float>(s.getInt(key)));
    return std::isfinite(v) ? v : 0.0f;
}

void Fxcalulator::start() {
    const float per = saved("per"), tot = saved("tot"), extra = saved("ic");
    // The fields are filled before the calculation below, which reads its percentage and amount
    // back from their text.
    show(PercentageInput, host::formatGeneral(per));
    show(TotalAmountInput, host::formatGeneral(tot));
    show(Icmarket, host::formatGeneral(extra));
    Percenatge = per;
    // Set here too, so the total is in place even if a missing input field ends the calculation
    // early.
    TotalAmount = tot + extra;
    show(TotalAmountText, host::formatGeneral(TotalAmount));
    calculatePErcetage();
}

// With percentage 2, amount 1000 and a saved extra of 500, the total is 1500, the share 30 and its
// tenth 3; 3 / 0.676 shows as 4.44, and the last figure as 0.0222.
void Fxcalulator::calculatePErcetage() {
    const std::optional<float> percentage = numberIn(PercentageInput);
    if (!percentage) return;
    Percenatge = *percentage;
    const std::optional<float> amount = numberIn(TotalAmountInput);
    if (!amount) return;
    // Takes the extra from the settings, not from the `Icmarket` field: a newly typed extra counts
    // only once `ic` has saved it and the calculation runs again.
    TotalAmount = *amount + saved("ic");
    show(TotalAmountText, host::formatGeneral(TotalAmount));
    PercentageResult = Percenatge / 100.0f * TotalAmount;
    show(PercentageResultText, host::formatGeneral(PercentageResult));
    By10 = PercentageResult / 10.0f;
    show(By10Text, host::formatGeneral(By10));
    GBPAUDFigure = By10 / 0.676f;
    show(GBPAUDFigureText, host::formatFixed(GBPAUDFigure, 2));
    // Works from the unrounded figure; the two-decimal rounding above affects the text alone.
    FinalLOt = GBPAUDFigure / 100.0f * 0.5f;
    show(FinalLOtText, host::formatFixed(FinalLOt, 4));
}

void Fxcalulator::save(const char* key, const host::Ref<host::InputField>& field) {
    if (const std::optional<float> v = numberIn(field)) world().settings().setFloat(key, *v);
}

void Fxcalulator::SetRisk() { save("per", PercentageInput); }
void Fxcalulator::SetTotal() { save("tot", TotalAmountInput); }
void Fxcalulator::ic() { save("ic", Icmarket); }

TRIFORM_COMPONENT(Fxcalulator)
