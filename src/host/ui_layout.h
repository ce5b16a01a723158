#pragma once
// Where the widgets of the running scenes sit on a screen, for drawing them
// and for finding what a touch lands on. Screen pixels, origin top-left, y down.
//
// A RectTransform places a widget in its parent by anchors, size and pivot in reference pixels, y up, with
// the transform's local position as its offset (so code that moves a widget's transform moves it on screen);
// a widget without one fills its parent. A canvas scales its reference resolution to the screen. The layout
// and hit testing need no graphics, so tests run them; app/ui_pointer turns touches into clicks, focus and
// stick drags.
#include "host/math.h"

#include <functional>
#include <string_view>
#include <vector>

namespace host {

class Canvas;
class GameObject;
class RectTransform;
class World;

struct UiRect {
    float x = 0, y = 0, w = 0, h = 0;
    bool contains(Vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
    Vec2 center() const { return {x + w / 2, y + h / 2}; }
    constexpr bool operator==(const UiRect&) const = default;
};

// Reference pixels to screen pixels for a canvas on a screen of this size.
float canvasScale(const Canvas& canvas, float screenWidth, float screenHeight);

// A widget's rectangle inside its parent's, both in screen pixels; `scale`
// turns reference pixels into those, and `position` (y up) moves the pivot.
// No rect fills the parent.
UiRect resolveRect(const RectTransform* rect, Vec2 position, const UiRect& parent, float scale);

struct UiElement {
    GameObject* object;
    UiRect rect;
    float scale; // of its canvas, for font sizes and strokes
    int parent;  // index of the parent's element, -1 for a canvas drawn at its own order
};

// The help line's text size on a screen: a 48th of the shorter side, 11 pixels at least.
float helpTextSize(float screenWidth, float screenHeight);

// The lines the help line takes at that size: one where it fits across, else two
// (a front end shrinks the text to that). Judged without a font, from an
// average advance a little under the drawn one's, so a line that fits is never
// given a second; 0 for no help.
int helpLines(std::string_view help, float screenWidth, float screenHeight);

// The strip along the bottom edge where a front end writes the active scene's
// line of controls: its lines, 1.3 text sizes apart, and a margin.
UiRect helpStrip(std::string_view help, float screenWidth, float screenHeight);

// Every active widget, in drawing order: canvases by sorting order (ties in
// scene order), each one's tree with parents before children; a canvas inside
// another that overrides sorting is taken out of its parent's tree and drawn at
// its own order, placed and scaled as it would have been. A root object with a
// rect but no canvas lays out against the screen at the default reference
// resolution, expanded, with sorting order 0. While the active scene has a help
// line, the screen the widgets share ends above its strip.
std::vector<UiElement> layoutScreen(const World& world, float screenWidth, float screenHeight);

// The widget a press at `p` goes to: the topmost one under it that takes
// pointer input, either as `takes` says (buttons, fields, sticks) or as a live
// image marked `raycastTarget` and not fully clear. Topmost is last in drawing
// order: the higher canvas, then the later sibling or the child. Nothing
// under it sees the press; -1 when no such widget is there.
int hitTest(const std::vector<UiElement>& elements, Vec2 p,
            const std::function<bool(const GameObject&)>& takes);

} // namespace host
