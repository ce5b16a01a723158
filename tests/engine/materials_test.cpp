// Shared materials and textures as content assets: one material for every
// renderer naming it, in every scene, and its faults found at open.
#include "engine/content/content.h"
#include "engine/content/content_error.h"
#include "host/assets.h"
#include "host/material.h"
#include "host/renderer.h"
#include "support/world_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace fs = std::filesystem;
using testing_support::ScratchFolder;
using testing_support::writeFile;

namespace {

// An asset is either a bare name or an object with a name and settings. Blue gives three colour
// numbers and reads back with alpha 1.
constexpr const char* kAssets = R"({
  "textures": ["Plain", {"name": "Blue", "color": [0, 0, 1]}],
  "materials": [{"name": "Paint", "color": [1, 0.5, 0.25, 0.75], "textures": {"_MainTex": "Plain", "_Detail": "Blue"}},
                "Bare"]
})";

// Both scenes use a material named "Paint". Assets without it hold a second fault, so the cases in
// FaultsAreFoundWhenTheContentOpens also rely on faults in assets.json being reported before a
// scene's unknown material.
void writeContent(const fs::path& root, const std::string& assets) {
    writeFile(root / "content.json", R"({"bootstrap": "First"})");
    writeFile(root / "assets.json", assets);
    writeFile(root / "scenes" / "first.json", R"({"name": "First", "objects": [
        {"name": "One", "components": [{"type": "Renderer", "material": "Paint", "mesh": "sphere"}]},
        {"name": "Two", "components": [{"type": "Renderer", "material": "Paint"}]}]})");
    writeFile(root / "scenes" / "second.json", R"({"name": "Second", "objects": [
        {"name": "Three", "components": [{"type": "Renderer", "material": "Paint", "mesh": "plane"}]}]})");
}

TEST(Materials, AChangeShowsOnEveryRendererInEveryLaterScene) {
    const ScratchFolder folder;
    writeContent(folder.path(), kAssets);
    testing_support::TestContext game({.content = folder.path()});
    game.load("First");
    host::Renderer& one = *game.object("One").getComponent<host::Renderer>();
    host::Renderer& two = *game.object("Two").getComponent<host::Renderer>();
    ASSERT_NE(one.material, nullptr);
    // Compares pointers, not values: both renderers must hold the same Material, which is why a
    // change made through `one` can be read through `two`.
    EXPECT_EQ(one.material, two.material);
    EXPECT_EQ(one.material->color(), host::Color(1, 0.5f, 0.25f, 0.75f));
    EXPECT_EQ(one.material->mainTexture()->name(), "Plain");
    EXPECT_EQ(one.material->texture("_Detail")->color(), host::Color(0, 0, 1, 1));
    EXPECT_EQ(one.material->texture("_Missing"), nullptr);

    // The texture comes from the world's own assets, so its address can still be compared after
    // other scenes have loaded.
    const auto* blue = game.world().assets().find<host::Texture>("Blue");
    one.material->setMainTexture(blue);
    one.material->setColor({0.1f, 0.2f, 0.3f, 2.5f});
    EXPECT_EQ(two.material->mainTexture(), blue);
    EXPECT_EQ(two.material->color().a, 2.5f) << "not clamped";
    game.step();
    // `one` and `two` belong to objects of the first scene, so from here on each renderer is
    // looked up again by its object's name.
    game.load("Second");
    game.step();
    const host::Material* later = game.object("Three").getComponent<host::Renderer>()->material;
    EXPECT_EQ(later->mainTexture(), blue) << "assets outlive scenes";
    EXPECT_EQ(later->color(), host::Color(0.1f, 0.2f, 0.3f, 2.5f));
    // The scene is built from its file a second time, yet its material must show the changed
    // texture and not the "Plain" that assets.json gives it.
    game.load("First");
    EXPECT_EQ(game.object("One").getComponent<host::Renderer>()->material->mainTexture(), blue);
}

TEST(Materials, RenderersNameTheirPrimitive) {
    const struct {
        const char* mesh;
        std::optional<host::PrimitiveMesh> primitive;
    } cases[] = {{"box", host::PrimitiveMesh::Box},
                 {"sphere", host::PrimitiveMesh::Sphere},
                 {"capsule", host::PrimitiveMesh::Capsule},
                 {"cylinder", host::PrimitiveMesh::Cylinder},
                 {"plane", host::PrimitiveMesh::Plane},
                 {"Box", std::nullopt},
                 {"", std::nullopt}};
    host::Renderer r;
    EXPECT_EQ(r.primitive(), host::PrimitiveMesh::Box) << "the default";
    for (const auto& c : cases) {
        // One renderer is reused, so primitive() has to follow the present text of `mesh`. The
        // match is exact: "Box" with a capital and the empty text give no primitive, with no fall
        // back to the default box.
        r.mesh = c.mesh;
        EXPECT_EQ(r.primitive(), c.primitive) << c.mesh;
    }
}

TEST(Materials, FaultsAreFoundWhenTheContentOpens) {
    const struct {
        std::string assets;
        const char* message;
    } faults[] = {
        {R"({"materials": [{"name": "M", "textures": {"_MainTex": "Nowhere"}}]})",
         R"(no texture "Nowhere" for slot "_MainTex")"},
        {R"({"sprites": ["S"], "materials": [{"name": "M", "textures": {"_MainTex": "S"}}]})",
         R"(no texture "S" for slot "_MainTex")"},
        {R"({"textures": ["T"], "materials": [{"name": "M", "textures": {"_MainTex": 3}}]})",
         R"(texture slot "_MainTex" must be a string, not a number)"},
        {R"({"materials": [{"name": "M", "color": [1, 1]}]})", R"("color" must have 3 or 4 numbers)"},
        {R"({"textures": [{"name": "T", "color": [1, "red", 1]}]})",
         R"("color" must be a number, not a string)"},
        {R"({"textures": [{"name": "T", "shine": 1}]})", R"(unknown key "shine")"},
        {R"({"textures": ["T"], "materials": ["T"]})", R"(asset "T" is defined twice)"},
    };
    for (const auto& f : faults) {
        // A new folder for each case keeps the files of one fault away from the next.
        const ScratchFolder folder;
        writeContent(folder.path(), f.assets);
        try {
            engine::Content::open(folder.path());
            // ADD_FAILURE lets the loop go on to the remaining cases, where FAIL would leave the
            // test.
            ADD_FAILURE() << "opened: " << f.assets;
        } catch (const engine::ContentError& e) {
            // Only the file name is compared, because the scratch folder's path is not known
            // beforehand.
            EXPECT_EQ(fs::path(e.file()).filename(), "assets.json") << f.assets;
            EXPECT_EQ(e.message(), f.message) << f.assets;
        }
    }
    // Here assets.json is sound by itself. The fault appears only when the scenes' renderers are
    // checked against it: "Paint" exists, but as a texture.
    const ScratchFolder folder;
    writeContent(folder.path(), R"({"textures": ["Paint"]})");
    try {
        engine::Content::open(folder.path());
        ADD_FAILURE() << "a texture named as a renderer's material";
    } catch (const engine::ContentError& e) {
        EXPECT_EQ(e.message(), R"(asset "Paint" is not a Material for Renderer.material)");
    }
}

} // namespace
