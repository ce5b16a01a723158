#pragma once
// The options of a run of one of the content's scenes with its settings in
// memory, as the tests of the app's core start one.
#include "session_options.h"
#include "support/world_fixture.h"

#include <string>
#include <utility>

namespace testing_support {

inline app::SessionOptions sceneRun(std::string scene) {
    app::SessionOptions o;
    o.content = contentDir();
    o.settings = ":memory:";
    o.scene = std::move(scene);
    return o;
}

} // namespace testing_support
