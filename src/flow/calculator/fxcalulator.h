#pragma once
// The percentage calculator panel: a share of an amount and three figures
// derived from it, in single precision; its three inputs are saved as "per",
// "tot" and "ic". A field that holds no number ends an operation where it is
// read, leaving later values, texts and the saved value as they were.
#include "host/reflect.h"
#include "host/ui.h"

#include <optional>
#include <string>

class Fxcalulator : public host::Component {
public:
    float Percenatge = 0;
    float TotalAmount = 0;
    float PercentageResult = 0;
    float By10 = 0;
    float GBPAUDFigure = 0;
    float FinalLOt = 0;
    host::Ref<host::InputField> PercentageInput;
    host::Ref<host::InputField> TotalAmountInput;
    host::Ref<host::InputField> Icmarket;
    host::Ref<host::Text> PercentageResultText;
    host::Ref<host::Text> By10Text;
    host::Ref<host::Text> GBPAUDFigureText;
    host::Ref<host::Text> FinalLOtText;
    host::Ref<host::Text> TotalAmountText;

    void start() override;
    void calculatePErcetage();
    void SetRisk();
    void SetTotal();
    void ic();

    static void reflect(host::TypeBuilder<Fxcalulator>& t);

private:
    float saved(const char* key) const;
    void save(const char* key, const host::Ref<host::InputField>& field);
};
