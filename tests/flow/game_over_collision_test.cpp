/*
 * Drops a car onto a floor and checks that the landing logs "hello" followed by the floor's tag.
 * An "Untagged" floor sets the time scale to 0, and a "Player" floor leaves it at 1.
 */
#include "engine/engine.h"
#include "support/world_fixture.h"

#include <algorithm>

using testing_support::WorldTest;

TEST_F(WorldTest, ACollisionWithAnUntaggedObjectFreezesTheGame) {
    struct Case {
        const char* tag;
        float timeScale;
    } cases[] = {{"Untagged", 0}, {"Player", 1}};
    for (const Case& c : cases) {
        // Each case needs a fresh world, or the second would begin with time frozen and "hello"
        // already logged.
        SetUp();
        load(R"({"name": "t", "objects": [
            {"name": "Floor", "tag": ")" +
             std::string(c.tag) + R"(", "components": [{"type": "BoxCollider", "size": [10, 1, 10]}]},
            {"name": "Car", "position": [0, 3, 0], "components": [{"type": "BoxCollider"}, {"type": "Rigidbody"},
                                                                {"type": "GameOverCollision"}]}]})");
        for (int i = 0; i < 120 && !engine().log().contains("hello"); ++i)
            step();
        const auto texts = logTexts();
        auto hello = std::find(texts.begin(), texts.end(), "hello");
        ASSERT_NE(hello, texts.end()) << c.tag;
        EXPECT_EQ(*(hello + 1), c.tag);
        EXPECT_EQ(texts.front(), "Car") << "its own name every frame";
        EXPECT_EQ(world().time().timeScale(), c.timeScale) << c.tag;
    }
}
