// Text resources from a content folder, and the names that must not reach outside it.
#include "engine/content/folder_resources.h"
#include "markup_test_support.h"

#include <gtest/gtest.h>

using engine::FolderTextResources;
using markup_test::ScratchDir;
using markup_test::writeBytes;

TEST(FolderTextResources, ReadsNameOrNameDotTxt) {
    ScratchDir dir;
    std::filesystem::create_directories(dir / "levels");
    writeBytes(dir / "intro", "plain");
    writeBytes(dir / "intro.txt", "with extension");
    writeBytes(dir / "story.txt", "once upon a time");
    writeBytes(dir / "levels" / "one.txt", "<Level>");
    const FolderTextResources resources(dir.path());
    // Both "intro" and "intro.txt" exist here, and the exact name wins over the one with the
    // extension added.
    EXPECT_EQ(resources.loadText("intro"), "plain");
    EXPECT_EQ(resources.loadText("story"), "once upon a time");
    EXPECT_EQ(resources.loadText("story.txt"), "once upon a time");
    EXPECT_EQ(resources.loadText("levels/one"), "<Level>");
    EXPECT_EQ(resources.loadText("missing"), std::nullopt);
    EXPECT_EQ(resources.loadText("levels"), std::nullopt); // a folder is not a text
    EXPECT_EQ(resources.loadText(""), std::nullopt);
}

TEST(FolderTextResources, RefusesNamesThatLeadOutsideTheFolder) {
    ScratchDir dir;
    std::filesystem::create_directories(dir / "res");
    writeBytes(dir / "secret.txt", "outside");
    writeBytes(dir / "res" / "inside.txt", "inside");
    // The name "link" has no ".." in it and finds link.txt inside the folder, so only following
    // the link to its target shows that it leads outside.
    std::filesystem::create_symlink(dir / "secret.txt", dir / "res" / "link.txt");
    // The same through a folder: "up" is the scratch folder itself, so "up/secret" would reach
    // secret.txt.
    std::filesystem::create_directory_symlink(dir.path(), dir / "res" / "up");
    const FolderTextResources resources(dir / "res");
    // Absolute paths are refused even when they point at a file inside the folder. The last name
    // is given its length, 8, so that the zero byte and the "x" after it stay part of the name.
    for (const std::string& name :
         std::vector<std::string>{"../secret", "../secret.txt", "sub/../../secret", "..", "link", "up/secret",
                                  (dir / "secret.txt").string(), (dir / "res" / "inside.txt").string(),
                                  std::string("inside\0x", 8)})
        EXPECT_EQ(resources.loadText(name), std::nullopt) << "name '" << name << "'";
    // Shows that the refusals above come from the names, not from a folder that loads nothing.
    EXPECT_EQ(resources.loadText("inside"), "inside");
}
