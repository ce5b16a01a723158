// Loading and saving documents: files, saved settings and content text resources.
#include "engine/content/folder_resources.h"
#include "host/memory_settings.h"
#include "markup/cml.h"
#include "markup/errors.h"
#include "markup_test_support.h"

#include <gtest/gtest.h>

using namespace markup;
using markup_test::describe;
using markup_test::readBytes;
using markup_test::ScratchDir;
using markup_test::writeBytes;

// Takes documents through their three sources: files, the settings store and text resources. File
// trouble raises an IoError that names the path, while a missing settings key or resource only
// returns false and leaves the document as it was. Settings and resources are reached through
// pointers that the fixtures install before each test and clear afterwards. Contents are compared
// through describe or as exact text, so node order and identifiers count too.
TEST(CmlFile, OpenFileAcceptsEveryLineTerminatorAndAByteOrderMark) {
    ScratchDir dir;
    const struct {
        const char* bytes;
        const char* expected;
    } cases[] = {
        {"<A>\n[a]1\n<B>", "A{id=0,a=1} B{id=1}"},
        {"<A>\r\n[a]1\r\n<B>\r\n", "A{id=0,a=1} B{id=1}"},
        {"<A>\r[a]1\r<B>", "A{id=0,a=1} B{id=1}"}, // a lone CR ends a line in a file
        {"\xEF\xBB\xBF<A>\n[a]1", "A{id=0,a=1}"},
    };
    for (const auto& c : cases) {
        writeBytes(dir / "doc.cml", c.bytes);
        CML doc;
        EXPECT_TRUE(doc.OpenFile(dir / "doc.cml"));
        EXPECT_EQ(describe(doc), c.expected) << "bytes '" << c.bytes << "'";
    }
    // An empty file can be read, so it raises nothing; the false result tells that it held no
    // nodes.
    writeBytes(dir / "empty.cml", "");
    CML doc;
    EXPECT_FALSE(doc.OpenFile(dir / "empty.cml"));
}

TEST(CmlFile, OpenFileRaisesAnIoErrorNamingTheFile) {
    ScratchDir dir;
    // The second path exists but is the scratch folder itself, which must fail in the same way as
    // a missing file.
    for (const auto& path : {dir / "missing.cml", dir.path()}) {
        CML doc;
        try {
            doc.OpenFile(path);
            ADD_FAILURE() << "no error for " << path;
        } catch (const IoError& e) {
            EXPECT_EQ(e.path(), path);
            EXPECT_NE(std::string(e.what()).find(path.string()), std::string::npos) << e.what();
        }
    }
}

TEST(CmlFile, SaveFileSeparatesNodesWithAnEmptyLineAndReadsBack) {
    ScratchDir dir;
    CML doc;
    // Semicolons part the fields, and a part without "=" becomes a bare line, so "sharp" is saved
    // without brackets.
    doc.AddNode("Item", "name=Sword;sharp");
    doc.AddNode("Item", "name=Bow");
    // The old text is longer than the new one, so a save that did not truncate the file would
    // leave its tail behind and fail the exact comparison.
    writeBytes(dir / "out.cml", "old content that is longer than the new one ..........................."
                                "..........................................................................");
    EXPECT_TRUE(doc.SaveFile(dir / "out.cml", false));
    EXPECT_EQ(readBytes(dir / "out.cml"),
              "<Item>\n\t[name]Sword\n\tsharp\n\n<Item>\n\t[name]Bow\n\n<CML Header>\n\t[Version]2\n\n");

    EXPECT_TRUE(doc.SaveFile(dir / "ids.cml", true));
    CML back;
    EXPECT_TRUE(back.OpenFile(dir / "ids.cml"));
    // Saving adds the header node to doc itself, not just to the file, which is why the two
    // descriptions agree.
    EXPECT_EQ(describe(back), describe(doc));
}

TEST(CmlFile, SaveFileWritesUtf8WithoutByteOrderMark) {
    ScratchDir dir;
    CML doc;
    doc.AddNode("Ort", "name=Zürich");
    doc.SaveFile(dir / "u.cml", false);
    // A byte order mark would take up the first three of these five bytes.
    EXPECT_EQ(readBytes(dir / "u.cml").substr(0, 5), "<Ort>");
    CML back;
    back.OpenFile(dir / "u.cml");
    EXPECT_EQ(back[0]->String("name"), "Zürich");
}

TEST(CmlFile, SaveFileRaisesAnIoErrorWhenTheFileCannotBeCreated) {
    ScratchDir dir;
    CML doc;
    doc.AddNode("A");
    // The parent folder is missing, and SaveFile does not create it.
    const auto path = dir / "no-such-folder" / "out.cml";
    try {
        doc.SaveFile(path, true);
        ADD_FAILURE() << "no error";
    } catch (const IoError& e) {
        EXPECT_NE(std::string(e.what()).find(path.string()), std::string::npos) << e.what();
    }
    EXPECT_EQ(doc.Count(), 1); // nothing was written, so no header was added either
}

class CmlSettings : public ::testing::Test {
protected:
    void SetUp() override { host::installSettings(&store); }
    // Cleared here because the store is destroyed with the fixture, and a pointer left installed
    // would dangle.
    void TearDown() override { host::installSettings(nullptr); }
    host::MemorySettings store;
};

TEST_F(CmlSettings, SaveStoresTheTextAndLoadParsesIt) {
    CML doc;
    doc.AddNode("Save", "level=3;coins=120");
    EXPECT_TRUE(doc.Save("slot1", true));
    // Unlike SaveFile, Save puts no empty lines between nodes. The header it adds carries no
    // identifier even though identifiers were asked for.
    EXPECT_EQ(store.getString("slot1"),
              "<Save>\n\t[id]0\n\t[level]3\n\t[coins]120\n<CML Header>\n\t[Version]2\n");

    CML back;
    EXPECT_TRUE(back.Load("slot1"));
    EXPECT_EQ(back[0]->Int("coins"), 120);
    EXPECT_EQ(back.DocumentCMLVersion(), 2.0f);
}

TEST_F(CmlSettings, LoadOfAMissingOrEmptyKeyFailsAndKeepsTheDocument) {
    CML doc;
    doc.AddNode("Keep");
    store.setString("blank", "");
    EXPECT_FALSE(doc.Load("never-written"));
    EXPECT_FALSE(doc.Load("blank"));
    EXPECT_EQ(describe(doc), "Keep{id=0}");
}

class CmlResources : public ::testing::Test {
protected:
    void SetUp() override { host::installTextResources(&resources); }
    void TearDown() override { host::installTextResources(nullptr); }
    ScratchDir dir;
    // Must stay declared after dir: members are initialised in order of declaration, and this one
    // takes its path from dir.
    engine::FolderTextResources resources{dir.path()};
};

TEST_F(CmlResources, LoadFileAndTheConstructorReadTextResources) {
    writeBytes(dir / "levels.txt", "<Level>\n[name]Docks\n<Level>\n[name]Harbour");
    CML doc;
    // The resource is named without its extension; "levels" finds levels.txt.
    EXPECT_TRUE(doc.LoadFile("levels"));
    EXPECT_EQ(describe(doc), "Level{id=0,name=Docks} Level{id=1,name=Harbour}");
    EXPECT_FALSE(doc.LoadFile("missing"));
    EXPECT_EQ(doc.Count(), 2);

    EXPECT_EQ(CML("levels").Count(), 2);
    // A constructor has no result to return, so a failed load shows as a document with no nodes
    // and an unset Node.
    CML none("missing");
    EXPECT_EQ(none.Count(), 0);
    EXPECT_FALSE(none.Node);
    EXPECT_FALSE(CML("../escape").Node);
}
