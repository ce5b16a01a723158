#pragma once
// User-interface widgets as components.
#include "host/asset.h"
#include "host/component.h"
#include "host/reflect.h"

#include <string>
#include <vector>

namespace host {

// How a canvas scales to the screen: by matching its width (0) or height (1) to
// the reference, or a blend between the two; or, expanded, as large as the
// whole reference area fits on the screen, so a layout made for the reference
// fits a phone held either way.
enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1 };

// A screen-wide layer of widgets. Its children are laid out in reference pixels.
// A canvas inside another keeps its parent's place and scale; with
// `overrideSorting` it is drawn (and pressed) at its own sorting order, so a
// panel can rise above canvases its parent sits under.
class Canvas : public Component {
public:
    int sortingOrder = 0;
    bool overrideSorting = false;
    Vec2 referenceResolution{1280, 720};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0.5f;
    static void reflect(TypeBuilder<Canvas>& t) {
        t.field("sortingOrder", &Canvas::sortingOrder)
            .field("overrideSorting", &Canvas::overrideSorting)
            .field("referenceResolution", &Canvas::referenceResolution)
            .field("screenMatchMode", &Canvas::screenMatchMode)
            .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
    }
};

// Where a widget sits in its parent's rectangle. Anchors are fractions of the
// parent (0,0 its bottom-left corner, 1,1 its top-right); the widget spans the
// anchors plus `size`, and its pivot sits the transform's local position (x, y,
// y up) away from the pivot's place between the anchors. Reference pixels. A
// widget without one fills its parent.
class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 size{100, 100};
    Vec2 pivot{0.5f, 0.5f};
    static void reflect(TypeBuilder<RectTransform>& t) {
        t.field("anchorMin", &RectTransform::anchorMin)
            .field("anchorMax", &RectTransform::anchorMax)
            .field("size", &RectTransform::size)
            .field("pivot", &RectTransform::pivot);
    }
};

// Where a text's lines sit across its rectangle; content writes the number.
enum class TextAlignment { Left = 0, Center = 1, Right = 2 };

class Text : public Component {
public:
    std::string text;
    Color color = Color::black();
    int fontSize = 14;
    TextAlignment alignment = TextAlignment::Center;
    static void reflect(TypeBuilder<Text>& t) {
        t.field("text", &Text::text)
            .field("color", &Text::color)
            .field("fontSize", &Text::fontSize)
            .field("alignment", &Text::alignment);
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
    // Whether a press on it stops there; decoration over buttons leaves it off.
    bool raycastTarget = true;
    void setFillAmount(float f) { fillAmount = clamp01(f); }
    static void reflect(TypeBuilder<Image>& t) {
        t.field("sprite", &Image::sprite)
            .field("color", &Image::color)
            .field("fillAmount", &Image::fillAmount)
            .field("raycastTarget", &Image::raycastTarget);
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
