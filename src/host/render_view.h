#pragma once
// What a front end draws for one frame, read-only: the host builds it from
// the world after each frame, and every front end (the window, a browser
// build, headless tests) draws this and nothing else of the world. The rules
// that decide what is drawn live here, once:
//
// - Camera: the active object tagged "MainCamera", else the one tagged
//   "carcamera", else the first active scene root whose name ends in
//   "Camera"; a scene with none (the menu) is seen from a fixed viewpoint at
//   (1, 1.4, 0), pitched 8 degrees down, in front of its stage. Vertical
//   field of view 60 degrees; on screens narrower than 16:9 it widens to keep
//   a 16:9 screen's extent across, so a tall screen's middle band shows what
//   a 16:9 screen shows, under the widgets that band holds.
// - Renderers: every active and enabled `Renderer` whose mesh names a
//   primitive, except those on an object with a `Line` (the line draws it).
//   Its scale is its object's world scale times its own `size`, its centre
//   its `center` in the object's space. One whose primitive's box holds the
//   camera is left out: a body seen from its own eyes would hide the view.
//   A renderer casts a shadow unless it is a plane or reaches below the
//   ground (the lowest point of its primitive's box is below -0.25): the
//   ground itself.
// - Lines: every active and enabled `Line`, in world space.
// - Fragments: the pieces of a broken body carry a box collider and no
//   renderer; an active object whose name ends in " fragment", with a
//   `BoxCollider` and without a `Renderer`, is drawn as a box of the
//   collider's size.
// - Widgets: the screen's layout (host/ui_layout.h) for the screen size the
//   front end gave, with what each widget shows.
// - Debug shapes: those current in the headless debug draw.
// - Help: the active scene's line of controls ("help" in its content), empty
//   when it names none.
//
// Poses are the world poses after the frame, but a renderer or fragment
// that rides a body the physics moves (`ridesBody`) is drawn with the body
// at a pose between its last two physics steps, as far from the one before
// the last as the frame has gone into the next step (what is left of the
// frame time over the step), so motion is even when frames and steps do not
// line up. Game code still reads the simulated pose; a body code has moved
// since the last step is drawn where it is.
#include "host/debug_draw.h"
#include "host/math.h"
#include "host/renderer.h"
#include "host/ui.h"
#include "host/ui_layout.h"

#include <optional>
#include <string>
#include <vector>

namespace host {

class GameObject;

struct ViewCamera {
    Vec3 position;
    Quat rotation;
    float fieldOfView = 60;
    // The scene's camera object; null for the fixed viewpoint.
    const GameObject* object = nullptr;
};

// A material as drawn: its colour times its main texture's (white without one).
struct ViewMaterial {
    bool present = false;
    Color color;
    Color texture = Color::white();
};

struct ViewRenderer {
    const GameObject* object = nullptr;
    PrimitiveMesh mesh = PrimitiveMesh::Box;
    Vec3 position;
    Quat rotation;
    Vec3 scale{1, 1, 1}; // world scale: the mesh's size, a unit primitive scaled
    ViewMaterial material;
    bool castsShadow = true;
    bool ridesBody = false;
};

struct ViewLine {
    Vec3 start, end;
    float startWidth = 1, endWidth = 1;
    // Its object's renderer, when it has one, colours it.
    bool hasRenderer = false;
    ViewMaterial material;
};

struct ViewFragment {
    const GameObject* object = nullptr;
    Vec3 position;
    Quat rotation;
    Vec3 size{1, 1, 1};
    bool ridesBody = false;
};

// One laid-out widget and what it shows; the parts it lacks (or has
// disabled) are empty.
struct ViewWidget {
    // Identifies the widget, to match what a touch is pressing or focused on.
    const GameObject* object = nullptr;
    std::string name;
    UiRect rect;
    float scale = 1; // of its canvas, for font sizes and strokes
    int parent = -1;

    struct Picture {
        std::string sprite; // empty: a plain rectangle
        Color color = Color::white();
        float fill = 1; // as set: may lie outside 0..1
    };
    struct Field {
        std::string text;
        bool interactable = true;
    };
    struct Words {
        std::string text;
        Color color = Color::black();
        int fontSize = 14;
        TextAlignment alignment = TextAlignment::Center;
    };
    std::optional<Picture> image;
    bool button = false;
    // A live text on the widget or on an active child of it.
    bool hasOwnText = false;
    std::optional<Field> field;
    std::optional<Words> text;
    // An on-screen stick's deflection, each axis -1 to 1.
    std::optional<Vec2> stick;
};

struct RenderView {
    int frame = 0; // the frame it shows
    float screenWidth = 0, screenHeight = 0;
    ViewCamera camera;
    std::vector<ViewRenderer> renderers; // in creation order
    std::vector<ViewLine> lines;
    std::vector<ViewFragment> fragments;
    std::vector<ViewWidget> widgets;     // in drawing order
    std::vector<DebugShape> debugShapes; // in the order they were drawn
    std::string help;
};

} // namespace host
