// The built-in "mainmenu" frame with every menu component live (locks, shop,
// controls, coins, banner and selection adverts): under 0.2 ms.
//
// The robot shop's recolouring: ChangeRobot.ApplyTexture re-points the main
// texture of the four shared form materials, so its cost must not grow with
// the renderers drawn with them (10 against 10,000), and stays beside four
// bare texture writes.
#include "engine/engine.h"
#include "flow/menu/change_robot.h"
#include "host/assets.h"
#include "host/material.h"
#include "host/renderer.h"
#include "host/world.h"

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <string>

namespace {

const std::array<const char*, 4> kColours{"Blue", "Green", "Orange", "Pink"};
const std::array<const char*, 4> kForms{"Robot", "Lion", "hair", "car"};
const std::array<const char*, 4> kMaterials{"Robot", "Lion", "LionHair", "Car"};

std::string shopScene() {
    std::string textures;
    for (const char* colour : kColours)
        for (const char* form : kForms)
            textures += ", \"" + std::string(colour) + form + "\": \"" + colour + form + "\"";
    return R"({"name": "mainmenu", "objects": [{"name": "Price", "components": [{"type": "Text"}]},
        {"name": "Shop", "components": [{"type": "ChangeRobot", "priceText": "Price",
            "Robot": "Robot", "Lion": "Lion", "LionHair": "LionHair", "Car": "Car")" +
           textures + R"(, "prices": [0, 400, 800, 1200]}]}]})";
}

// The menu with `count` renderers spread over the four form materials.
std::unique_ptr<engine::Engine> menuWith(int count) {
    engine::EngineOptions options;
    options.content = std::filesystem::path(TRIFORM_SOURCE_DIR) / "content";
    auto e = std::make_unique<engine::Engine>(options);
    e->loadJson(shopScene());
    for (int i = 0; i < count; ++i) {
        host::GameObject& o = e->world().createObject("Part " + std::to_string(i));
        auto* r = o.addComponent<host::Renderer>();
        r->material = e->assets().findMutable<host::Material>(kMaterials[static_cast<size_t>(i) % 4]);
    }
    e->step();
    return e;
}

void ChangeRobotApplyTexture(benchmark::State& state) {
    auto e = menuWith(static_cast<int>(state.range(0)));
    ChangeRobot& shop = *e->world().find("Shop")->getComponent<ChangeRobot>();
    int robot = 0;
    for (auto _ : state) {
        shop.RobotNumber = robot % 4 + 1;
        shop.ApplyTexture();
        ++robot;
    }
    benchmark::DoNotOptimize(shop.Robot->mainTexture());
}
BENCHMARK(ChangeRobotApplyTexture)->Arg(10)->Arg(10'000);

// The floor: the four texture writes alone.
void RepointFourTextures(benchmark::State& state) {
    auto e = menuWith(static_cast<int>(state.range(0)));
    std::array<host::Material*, 4> materials{};
    std::array<std::array<const host::Texture*, 4>, 4> rows{};
    for (size_t m = 0; m < 4; ++m) {
        materials[m] = e->assets().findMutable<host::Material>(kMaterials[m]);
        for (size_t c = 0; c < 4; ++c)
            rows[c][m] = e->assets().find<host::Texture>(std::string(kColours[c]) + kForms[m]);
    }
    size_t robot = 0;
    for (auto _ : state) {
        for (size_t m = 0; m < 4; ++m)
            materials[m]->setMainTexture(rows[robot % 4][m]);
        ++robot;
    }
    benchmark::DoNotOptimize(materials[0]->mainTexture());
}
BENCHMARK(RepointFourTextures)->Arg(10)->Arg(10'000);

// From the bootstrap, so the advert owner is live, until the loading cover has
// given way to the menu panel; then one frame per iteration.
void MainMenuFrame(benchmark::State& state) {
    engine::EngineOptions options;
    options.content = std::filesystem::path(TRIFORM_SOURCE_DIR) / "content";
    engine::Engine e(options);
    e.loadNow("Bootstrap");
    e.step(240);
    if (!e.world().find("Canvas/Menu Panel") || !e.world().find("Canvas/Menu Panel")->activeInHierarchy()) {
        state.SkipWithError("the menu panel is not shown");
        return;
    }
    for (auto _ : state)
        e.step();
}
BENCHMARK(MainMenuFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
