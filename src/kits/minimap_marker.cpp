/*
 * Hides the markers on the object and on its children.
 */
#include "kits/minimap_marker.h"

void MinimapMarker::hideOn(host::GameObject& object) {
    for (MinimapMarker* m : object.getComponentsInChildren<MinimapMarker>(true))
        m->hide();
}

TRIFORM_COMPONENT(MinimapMarker)
