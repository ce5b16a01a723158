#pragma once
// Where a widget of the content sits in a window, for the window tests.
#include "host/game_object.h"
#include "host/transform.h"
#include "host/ui_layout.h"
#include "support/world_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace window_test {

// The rect of `path` in `scene` laid out for a `width` x `height` window (pixels, origin top-left),
// shown with its parents whatever the scene's scripts would make of them.
inline host::UiRect rectOf(const std::string& scene, const std::string& path, int width, int height) {
    testing_support::TestContext ctx({.content = testing_support::contentDir()});
    ctx.load(scene);
    host::GameObject& target = ctx.object(path);
    for (host::Transform* t = &target.transform(); t; t = t->parent())
        t->gameObject().setActive(true);
    for (const host::UiElement& e :
         host::layoutScreen(ctx.world(), static_cast<float>(width), static_cast<float>(height)))
        if (e.object == &target) return e.rect;
    ADD_FAILURE() << path << " is not laid out";
    return {};
}

} // namespace window_test
