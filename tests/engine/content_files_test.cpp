// Files the content loader must refuse before (or instead of) reading them,
// each with one message that names the file.
#include "engine/content/content.h"
#include "engine/content/content_error.h"
#include "host/file_read.h"
#include "support/denied_access.h"
#include "support/world_fixture.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

namespace fs = std::filesystem;

namespace {

// The name matches the manifest's bootstrap entry, so without an arranged fault the folder would
// open.
constexpr const char* kBoot = R"({"name": "Boot", "objects": [{"name": "A"}]})";

// Creates the parent folders first, because an ofstream does not. The temporary stream closes at
// the end of the statement, so the file is complete when this returns.
void write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// One fault and the refusal it must cause. The reason is compared as a prefix, so it may stop
// before details such as a link's target.
struct Case {
    const char* name;
    std::function<void(const fs::path& root, const fs::path& outside)> arrange;
    const char* file;   // relative to the content folder
    const char* reason; // what the message says after the file's path
    // A path under the content folder that the case takes access away from.
    const char* denied = nullptr;
    // GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its
    // raw bytes.
    friend void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
};

// The content folder holds a good manifest and boot scene before each case arranges its fault;
// `outside` is a sibling folder with a file that must never be read.
class ContentFiles : public ::testing::TestWithParam<Case> {
protected:
    testing_support::ScratchFolder scratch;
    void SetUp() override {
        base = scratch.path();
        root = base / "content";
        outside = base / "outside";
        // Written before arrange runs, because some cases remove or replace these good files.
        write(root / "content.json", R"({"bootstrap": "Boot"})");
        write(root / "scenes" / "boot.json", kBoot);
        write(outside / "secret.json", R"({"SECRET-TEXT": 1})");
    }
    fs::path base, root, outside;
};

TEST_P(ContentFiles, AreRefusedWithOneMessageNamingTheFile) {
    const Case& c = GetParam();
    c.arrange(root, outside);
    // Emplaced only after arrange, and kept until the test body ends so that it covers the call to
    // open.
    std::optional<testing_support::DeniedAccess> denied;
    if (c.denied) denied.emplace(root / c.denied);
    try {
        engine::Content::open(root);
        // FAIL returns from the test, so a folder that opens by mistake is reported once and skips
        // the checks below.
        FAIL() << "opened";
    } catch (const engine::ContentError& e) {
        EXPECT_EQ(e.file(), (root / c.file).string());
        EXPECT_EQ(e.line(), 0);
        EXPECT_EQ(e.message().substr(0, std::string(c.reason).size()), c.reason) << e.what();
        // The linked file's text must not leak into the message, which would show that it had been
        // read.
        EXPECT_EQ(std::string(e.what()).find("SECRET"), std::string::npos) << e.what();
    }
}

// Each name becomes part of a test name, so it must be unique and hold only letters, digits and
// underscores. The scene faults go into x.json beside the good boot.json, so a scene that the
// manifest does not name must be refused as well.
INSTANTIATE_TEST_SUITE_P(
    Cases, ContentFiles,
    ::testing::Values(
        Case{"SceneIsAFolder", [](auto& root, auto&) { fs::create_directories(root / "scenes" / "x.json"); },
             "scenes/x.json", "is a folder"},
        Case{"SceneLinksToAFolder",
             [](auto& root, auto&) {
                 // The target lies inside the content folder, so the refusal is for being a folder
                 // and not for leading outside.
                 fs::create_directories(root / "levels");
                 fs::create_directory_symlink(root / "levels", root / "scenes" / "x.json");
             },
             "scenes/x.json", "is a folder"},
        Case{"InputIsAFolder", [](auto& root, auto&) { fs::create_directories(root / "input.json"); },
             "input.json", "is a folder"},
        Case{"SceneIsAPipe",
             [](auto& root, auto&) { ASSERT_EQ(::mkfifo((root / "scenes" / "x.json").c_str(), 0600), 0); },
             "scenes/x.json", "is not a regular file"},
        Case{"SceneIsTooLarge",
             [](auto& root, auto&) {
                 write(root / "scenes" / "x.json", "");
                 // Grows the empty file to one byte past the limit, the smallest size that must
                 // fail, without composing 32 MiB of text.
                 fs::resize_file(root / "scenes" / "x.json", host::kMaxFileSize + 1);
             },
             "scenes/x.json", "is larger than 32 MiB"},
        Case{"SceneLinksToDevZero",
             [](auto& root, auto&) { fs::create_symlink("/dev/zero", root / "scenes" / "x.json"); },
             "scenes/x.json", "leads outside"},
        Case{"SceneLinksOutside",
             [](auto& root, auto& outside) {
                 fs::create_symlink(outside / "secret.json", root / "scenes" / "x.json");
             },
             "scenes/x.json", "leads outside"},
        Case{"SceneLinksOutsideRelatively",
             [](auto& root, auto&) {
                 // A relative target resolves from the link's own folder: two levels up from
                 // content/scenes is the base folder, which holds outside.
                 fs::create_symlink("../../outside/secret.json", root / "scenes" / "x.json");
             },
             "scenes/x.json", "leads outside"},
        Case{"AssetsLinkOutside",
             [](auto& root, auto& outside) {
                 fs::create_symlink(outside / "secret.json", root / "assets.json");
             },
             "assets.json", "leads outside"},
        Case{"InputIsADanglingLink",
             [](auto& root, auto&) { fs::create_symlink("none.json", root / "input.json"); }, "input.json",
             "does not exist"},
        Case{"ManifestIsMissing", [](auto& root, auto&) { fs::remove(root / "content.json"); },
             "content.json", "does not exist"},
        Case{"ScenesAreAFile",
             [](auto& root, auto&) {
                 // The folder has to go before a file can take its name.
                 fs::remove_all(root / "scenes");
                 write(root / "scenes", "");
             },
             "scenes", "is not a folder"},
        Case{"ScenesCannotBeListed", [](auto&, auto&) {}, "scenes", "cannot be listed", "scenes"}),
    [](const auto& info) { return std::string(info.param.name); });

// The counterpart to the refused links: a link is judged by where it leads, so one that resolves
// to content/shared/boot.json loads like a plain file.
TEST(ContentFilesInside, ALinkThatStaysInsideIsRead) {
    const testing_support::ScratchFolder scratch;
    const fs::path root = scratch.path();
    write(root / "content.json", R"({"bootstrap": "Boot"})");
    write(root / "shared" / "boot.json", kBoot);
    fs::create_directories(root / "scenes");
    fs::create_symlink("../shared/boot.json", root / "scenes" / "boot.json");
    EXPECT_NE(engine::Content::open(root)->findScene("Boot"), nullptr);
}

} // namespace
