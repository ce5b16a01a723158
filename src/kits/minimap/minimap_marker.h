#pragma once
// The minimap kit's per-object marker, shown or hidden.
#include "host/reflect.h"

#include <string>

class MinimapMarker : public host::Component {
public:
    bool shown = true;
    std::string icon;

    void show() { shown = true; }
    void hide() { shown = false; }
    // Hides the marker of `object`, if it has one.
    static void hideOn(host::GameObject& object);

    static void reflect(host::TypeBuilder<MinimapMarker>& t) {
        t.field("shown", &MinimapMarker::shown)
            .field("icon", &MinimapMarker::icon)
            .op("show", &MinimapMarker::show)
            .op("hide", &MinimapMarker::hide);
    }
};
