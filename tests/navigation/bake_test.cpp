// A scene's baked mesh: loaded when it matches the scene's walkable
// geometry, refused naming the scene when it does not.
#include "engine/content/content_error.h"
#include "engine/content/content_reader.h"
#include "engine/engine.h"
#include "engine/navigation/nav_bake.h"
#include "engine/navigation/navigation_system.h"
#include "host/navigation.h"
#include "host/world.h"
#include "support/world_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>

namespace navigation_test {
namespace {

namespace fs = std::filesystem;

// A 40 x 40 field with a wall across the middle, and one walker.
std::string field(const std::string& wall = "[0, 1, 0]", const std::string& extra = "") {
    // The wall text is pasted in as the wall's position and the extra text after the walker's
    // closing brace, so extra has to begin with a comma to keep the JSON valid. With the defaults
    // the ground's top is at y = 0 and it reaches 20 each way; the wall spans x from -15 to 15,
    // which leaves a gap of 5 at either end.
    return R"({"name": "Field", "objects": [
  {"name": "Ground", "position": [0, -0.5, 0],
   "components": [{"type": "NavMeshSurface", "size": [40, 1, 40]}]},
  {"name": "Wall", "position": )" +
           wall + R"(, "components": [{"type": "NavMeshObstacle", "size": [30, 2, 1]}]},
  {"name": "Walker", "position": [0, 0, -8], "components": [{"type": "NavMeshAgent", "speed": 3}]})" +
           extra + "]}";
}

// Each test gets its own scratch content folder holding one good scene and no bake. The order of
// calls then decides the case: bake() records the scene file as it stands, a later write() can
// make that record stale, and load() starts an engine on whatever is on disk.
class BakeTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(root / "scenes");
        write("content.json", R"({"bootstrap": "Field"})");
        write("scenes/Field.json", field());
    }

    // The stream is a temporary, closed at the end of the statement, so the text is on disk before
    // the next call reads it. Truncating matters for rewrites, where a shorter text would
    // otherwise keep the old tail.
    void write(const std::string& name, const std::string& text) {
        std::ofstream(root / name, std::ios::binary | std::ios::trunc) << text;
    }
    fs::path scene() const { return root / "scenes" / "Field.json"; }
    // What `triform bake` does for the scene.
    void bake() {
        // Existing bakes are skipped because this function is what makes them: on the first call
        // there is none.
        auto content = engine::Content::open(root, engine::NavBakes::Skip);
        const auto record = engine::parseScene(engine::readContentFile(root, scene()), scene().string(),
                                               content->sceneContext());
        engine::writeNavBake(engine::bakeNavMesh(engine::sceneNavBoxes(*record), {}),
                             engine::navBakePath(scene()));
    }
    // A refused bake leaves here as a ContentError, whether the constructor or the step throws it;
    // the unique_ptr then destroys the context while the exception passes.
    std::unique_ptr<testing_support::TestContext> load() {
        auto e = std::make_unique<testing_support::TestContext>(
            testing_support::ContextOptions{.content = root, .startScene = "Field"});
        e->step();
        return e;
    }

    testing_support::ScratchFolder scratch;

    // Must stay below scratch: members are initialised in the order they are declared, and this
    // one reads the folder's path.
    fs::path root = scratch.path();
};

TEST_F(BakeTest, AMatchingBakeIsLoadedAndRoutesRoundTheWall) {
    bake();
    // Changes that leave the walkable geometry alone keep the bake good.
    write("scenes/Field.json", field("[0, 1, 0]", R"(, {"name": "Lamp", "position": [3, 0, 3]})"));
    auto e = load();
    const engine::NavMeshUpdate& update = engine::NavigationSystem::of(e->world()).lastUpdate();
    EXPECT_TRUE(update.fromBake);
    EXPECT_EQ(update.tilesBuilt, 0);
    host::NavMeshPath path;
    ASSERT_TRUE(e->world().navigation().calculatePath({0, 0, -8}, {0, 0, 8}, path));
    EXPECT_EQ(path.status, host::NavMeshPathStatus::Complete);
    // Start and goal both lie at x = 0 and the wall ends at 15 on each side, so only a corner
    // beyond 15 proves a detour. Both ends are equally near, hence the absolute value.
    float widest = 0;
    for (host::Vec3 c : path.corners)
        widest = std::max(widest, std::abs(c.x));
    EXPECT_GT(widest, 15) << "round an end of the wall";
}

TEST_F(BakeTest, AStaleBakeIsRefusedNamingTheScene) {
    struct Case {
        const char* what;
        std::string scene;
    };
    // The second case finds its offset in field() and applies it to field("[0, 1, 0]"), which
    // works because the default arguments give the same text. The inserted key lands inside the
    // obstacle's component. The third adds a deck from x = 25 to 35, clear of the ground's rim at
    // 20.
    const Case cases[] = {
        {"wall moved", field("[0, 1, 2]")},
        {"wall switched off",
         field("[0, 1, 0]")
             .replace(field().find("NavMeshObstacle\""), std::string("NavMeshObstacle\"").size(),
                      "NavMeshObstacle\", \"enabled\": false")},
        {"a new surface", field("[0, 1, 0]", R"(, {"name": "Deck", "position": [30, 0, 0],
            "components": [{"type": "NavMeshSurface", "size": [10, 1, 10]}]})")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Restores the default field before baking, so that each round compares its own change
        // with the same starting geometry and not with the previous round's scene.
        write("scenes/Field.json", field());
        bake();
        write("scenes/Field.json", c.scene);
        try {
            load();
            ADD_FAILURE() << "loaded a stale bake";
        } catch (const engine::ContentError& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find("Field.navmesh"), std::string::npos) << message;
            EXPECT_NE(message.find("scene \"Field\""), std::string::npos) << message;
            EXPECT_NE(message.find("run `triform bake`"), std::string::npos) << message;
        }
    }
}

TEST_F(BakeTest, ADamagedBakeIsRefusedAndAMissingOneIsBuiltAtLoad) {
    {
        // Nothing has called bake() yet, so there is no file and the whole mesh is built. The
        // braces end this context before the files change.
        auto e = load();
        const engine::NavMeshUpdate& update = engine::NavigationSystem::of(e->world()).lastUpdate();
        EXPECT_FALSE(update.fromBake);
        EXPECT_TRUE(update.whole);
        EXPECT_TRUE(e->world().navigation().hasMesh());
    }
    bake();
    const fs::path file = engine::navBakePath(scene());
    // Cuts the tail off an otherwise good bake, while the text written further down is wrong from
    // its first byte.
    fs::resize_file(file, fs::file_size(file) - 9);
    EXPECT_THROW(load(), engine::ContentError);
    write("scenes/Field.navmesh", "not a mesh");
    EXPECT_THROW(load(), engine::ContentError);
}

// The hash is no seal: boxes altered under it are refused as well.
TEST_F(BakeTest, BoxesAlteredUnderAKeptHashAreRefused) {
    bake();
    const fs::path file = engine::navBakePath(scene());
    const engine::NavBake good = engine::readNavBake(root, file);
    struct Case {
        const char* what;
        float value;
        const char* fault;
    };
    // The two faults must be told apart: a finite but wrong coordinate reads as a mismatch with
    // the scene, a NaN as damage to the file.
    for (const Case& c : {Case{"a corner moved", 7.0f, "no longer matches its walkable geometry"},
                          Case{"a corner not a number", std::nanf(""), "is damaged"}}) {
        SCOPED_TRACE(c.what);
        engine::NavBake altered = good;
        // 7 is no corner's x in this field, where the ground has 20 and the wall 15 either side of
        // zero, so the write is sure to change the box.
        altered.boxes[1].corners[0].x = c.value;
        engine::writeNavBake(altered, file);
        try {
            load();
            ADD_FAILURE() << "loaded";
        } catch (const engine::ContentError& error) {
            EXPECT_NE(std::string(error.what()).find(c.fault), std::string::npos) << error.what();
        }
    }
}

} // namespace
} // namespace navigation_test
