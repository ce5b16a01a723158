#pragma once
// User-interface widgets as components.
#include "host/asset.h"
#include "host/component.h"
#include "host/reflect.h"

#include <string>
#include <vector>

namespace host {

class Canvas : public Component {
public:
    int sortingOrder = 0;
    static void reflect(TypeBuilder<Canvas>& t) { t.field("sortingOrder", &Canvas::sortingOrder); }
};

class Text : public Component {
public:
    std::string text;
    Color color = Color::black();
    int fontSize = 14;
    static void reflect(TypeBuilder<Text>& t) {
        t.field("text", &Text::text).field("color", &Text::color).field("fontSize", &Text::fontSize);
    }
};

class Sprite : public Asset {
public:
    static constexpr const char* kKind = "Sprite";
    using Asset::Asset;
};

class Image : public Component {
public:
    const Sprite* sprite = nullptr;
    Color color = Color::white();
    float fillAmount = 1;
    void setFillAmount(float f) { fillAmount = clamp01(f); }
    static void reflect(TypeBuilder<Image>& t) {
        t.field("sprite", &Image::sprite)
            .field("color", &Image::color)
            .field("fillAmount", &Image::fillAmount);
    }
};

// A text entry. Writing `text` from code does not end an edit; the player
// leaving the field does, and that runs the bindings.
class InputField : public Component {
public:
    std::string text;
    bool interactable = true;
    std::vector<Binding> onEndEdit;
    void endEdit();
    static void reflect(TypeBuilder<InputField>& t) {
        t.field("text", &InputField::text)
            .field("interactable", &InputField::interactable)
            .field("onEndEdit", &InputField::onEndEdit)
            .op("endEdit", &InputField::endEdit);
    }
};

class Button : public Component {
public:
    bool interactable = true;
    std::vector<Binding> onClick;
    // Runs the bindings in order, as a touch on the button does.
    void click();
    static void reflect(TypeBuilder<Button>& t) {
        t.field("interactable", &Button::interactable)
            .field("onClick", &Button::onClick)
            .op("click", &Button::click);
    }
};

} // namespace host
