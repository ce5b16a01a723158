#include "flow/intro/ui_text_type_writer.h"

#include "host/log.h"
#include "host/saturating.h"
#include "host/utf16.h"
#include "host/world.h"

void UITextTypeWriter::reflect(host::TypeBuilder<UITextTypeWriter>& t) {
    t.field("txt", &UITextTypeWriter::txt)
        .field("story", &UITextTypeWriter::story)
        .field("C", &UITextTypeWriter::C)
        .field("i", &UITextTypeWriter::i)
        .op("LoadGamePlay", &UITextTypeWriter::LoadGamePlay);
}

void UITextTypeWriter::awake() {
    txt = getComponent<host::Text>();
    if (txt) {
        story = txt->text;
        txt->text.clear();
    }
    std::u16string units = host::toUtf16(story);
    const size_t length = units.size();
    startRoutine(type(std::move(units)), "type");
    host::logInfo(std::to_string(length));
}

host::Routine UITextTypeWriter::type(std::u16string units) {
    // The first half of a pair is held back until its second half is typed, so
    // the widget always holds whole characters.
    char16_t held = 0;
    // Each unit is due 0.125 s after the one before it, counted from when that
    // one was due rather than from the frame that showed it, so rounding to
    // frames does not add up over the story.
    double due = world().time().time();
    for (const char16_t unit : units) {
        i = host::saturatingAdd(i, 1);
        if (host::isHighSurrogate(unit)) {
            held = unit;
        } else if (txt) {
            const char16_t pair[2] = {held, unit};
            txt->text += held ? host::toUtf8({pair, 2}) : host::toUtf8({&unit, 1});
            held = 0;
        }
        if (auto* source = getComponent<host::AudioSource>()) source->playOneShot(C);
        due += kUnitSeconds;
        co_await host::seconds(static_cast<float>(due - world().time().time()));
        if (i == static_cast<int>(units.size())) invoke("LoadGamePlay", 2);
    }
}

void UITextTypeWriter::LoadGamePlay() { world().scenes().load("GamePlay"); }

TRIFORM_COMPONENT(UITextTypeWriter)
