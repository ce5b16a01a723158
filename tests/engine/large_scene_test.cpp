// A scene far larger than the shipped ones: 100,000 static props, well past a
// million JSON values, loads whole and its colliders answer queries.
#include "engine/engine.h"
#include "host/physics.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int kProps = 100'000;
constexpr int kRow = 300;

std::string propScene() {
    std::string text = "{\"name\": \"Props\", \"objects\": [";
    for (int i = 0; i < kProps; ++i) {
        if (i) text += ',';
        text += "{\"name\": \"Prop " + std::to_string(i) + "\", \"static\": true, \"position\": [" +
                std::to_string(2 * (i % kRow)) + ", 0.5, " + std::to_string(2 * (i / kRow)) +
                "], \"components\": [{\"type\": \"BoxCollider\", \"size\": [1, 1, 1]}]}";
    }
    return text + "]}";
}

TEST(LargeScene, OneHundredThousandStaticPropsLoad) {
    engine::Engine e{engine::EngineOptions{}};
    e.loadJson(propScene(), "props.json");
    e.step();
    ASSERT_NE(e.world().findPath("Prop 0"), nullptr);
    ASSERT_NE(e.world().findPath("Prop 99999"), nullptr);

    // The last prop stands at (2 * 99, 0.5, 2 * 333): a ray straight down meets its top.
    host::RaycastHit hit;
    ASSERT_TRUE(e.world().physics().raycast({198, 10, 666}, {0, -1, 0}, hit));
    EXPECT_EQ(&hit.collider->gameObject(), e.world().findPath("Prop 99999"));
    EXPECT_NEAR(hit.point.y, 1, 1e-3);
    EXPECT_FALSE(e.world().physics().raycast({199, 10, 666}, {0, -1, 0}, hit));
}

} // namespace
