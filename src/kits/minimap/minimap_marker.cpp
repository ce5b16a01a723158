/*
 * Hides each marker on the object itself, not its children's.
 */
#include "kits/minimap/minimap_marker.h"

void MinimapMarker::hideOn(host::GameObject& object) {
    for (MinimapMarker* m : object.getComponents<MinimapMarker>())
        m->hide();
}

TRIFORM_COMPONENT(MinimapMarker)
