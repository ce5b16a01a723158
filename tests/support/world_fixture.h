#pragma once
// The small test context every test shares: an engine with a world, a
// settings database in a temporary folder, and helpers to step and look.
#include "engine/engine.h"
#include "host/world.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace testing_support {

inline std::filesystem::path freshFolder(const std::string& name) {
    auto dir =
        std::filesystem::temp_directory_path() / ("triform-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

inline std::filesystem::path contentDir() { return std::filesystem::path(TRIFORM_SOURCE_DIR) / "content"; }

class WorldTest : public ::testing::Test {
protected:
    // A world without content, for scenes written in the test.
    void SetUp() override { engine_ = std::make_unique<engine::Engine>(engine::EngineOptions{}); }

    engine::Engine& engine() { return *engine_; }
    host::World& world() { return engine_->world(); }
    void load(const std::string& json) { engine_->loadJson(json); }
    void step(int frames = 1) { engine_->step(frames); }
    host::GameObject& object(const std::string& path) {
        host::GameObject* o = world().findPath(path);
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    std::vector<std::string> logTexts() const {
        std::vector<std::string> out;
        for (const auto& e : engine_->log().entries())
            out.push_back(e.text);
        return out;
    }

    std::unique_ptr<engine::Engine> engine_;
};

} // namespace testing_support
