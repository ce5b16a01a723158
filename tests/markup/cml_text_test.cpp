// The document text format: what ParseFile reads and what ToString writes.
#include "markup/cml.h"
#include "markup_test_support.h"

#include <gtest/gtest.h>

#include <cctype>

using namespace markup;
using markup_test::describe;

namespace {

// The expectation makes a refused text show up as a failure here, not just as a puzzling
// description in the calling test.
CML parsed(std::string_view text) {
    CML doc;
    EXPECT_TRUE(doc.ParseFile(text));
    return doc;
}

} // namespace

TEST(CmlParse, LinesAreReadByTheirFirstCharacter) {
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"<A>\n[a]1", "A{id=0,a=1}"},
        {"<A>\n[]x", "A{id=0}|[]x"}, // ']' right after '[': a data line
        {"<A>\n<>", "A{id=0}|<>"},   // '>' right after '<': a data line
        {"<A>\n[a]", "A{id=0,a=}"},
        {"<A>\n[a]b]c", "A{id=0,a=b]c}"},
        {"<A>\n  [ a ]  b  ", "A{id=0,a=b}"},
        {"<A>\n[a]1\n[a]2", "A{id=0,a=2}"},
        {"<A>\n[x", "A{id=0}|[x"},
        {"<A>\n<B", "A{id=0}|<B"},
        {"<A>\n< >\n[a]1", "A{id=0,a=1}"}, // a type that trims to empty: no node, no data
        {"\t< A >\t", "A{id=0}"},
        {"<A> x=1; note", "A{id=0,x=1}|note"},
        {"<A>id=5", "A{id=5}"},
        {"<A>>", "A{id=0}|>"},
        {"<A>\n<B>\n[b]2\n  loose  ", "A{id=0} B{id=1,b=2}|loose"},
        {"[a]1\nbefore\n<A>", "A{id=0}"}, // nothing to attach to before the first node
        {"<A>\r\n[a]1\r\n", "A{id=0,a=1}"},
        {"<A>\n[a]1\rb", "A{id=0,a=1\rb}"}, // a lone carriage return inside a text is kept
    };
    // Every row starts from a new document, so identifiers count from 0 unless the text sets them.
    for (const auto& c : cases)
        EXPECT_EQ(describe(parsed(c.text)), c.expected) << "text '" << c.text << "'";
}

TEST(CmlParse, CommentsStartAtDoubleSlashUnlessPartOfColonSlashSlash) {
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"<A>\npath=a://b // note", "A{id=0}|path=a://b"},
        {"<A>\n[url] http://x.org/a // c", "A{id=0,url=http://x.org/a}"},
        {"<A>\n// whole line\n[a]1", "A{id=0,a=1}"},
        {"<A>//[a]1", "A{id=0}"},
        {"<A>\nx:///y", "A{id=0}|x:/"}, // the second "//" follows a '/', not a ':'
        {"<A>\nfile://", "A{id=0}|file://"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(describe(parsed(c.text)), c.expected) << "text '" << c.text << "'";
}

TEST(CmlParse, EmptyTextKeepsTheDocumentAndCommentsOnlyEmptyIt) {
    CML doc = parsed("<A>\n[a]1\n<B>");
    // Empty text is refused before anything is emptied, so nodes and cursor stay as they were.
    EXPECT_FALSE(doc.ParseFile(""));
    EXPECT_EQ(describe(doc), "A{id=0,a=1} B{id=1}");
    ASSERT_TRUE(doc.Node);
    EXPECT_EQ(doc.Node->data_type, "A"); // the cursor starts at the first node

    // This text is not empty, so it is parsed and replaces the document. It yields no node, which
    // still counts as success and leaves no cursor.
    EXPECT_TRUE(doc.ParseFile("// nothing here\n  \n// or here"));
    EXPECT_EQ(doc.Count(), 0);
    EXPECT_FALSE(doc.Node);
}

TEST(CmlWrite, HeaderIsAddedLastOnceAndWrittenWithoutIdentifier) {
    CML doc;
    doc.AddNode("Item", "name=Sword");
    // Writing changes the document: a missing header is appended as a real node, which is why the
    // count below is 2.
    const std::string first = doc.ToString(false);
    EXPECT_EQ(first, "<Item>\n\t[name]Sword\n<CML Header>\n\t[Version]2\n");
    EXPECT_EQ(doc.Count(), 2);
    EXPECT_FALSE(doc.Node); // appended like any AddNode: the cursor stays
    // The second write finds the header and reuses it, so the text stays the same instead of
    // gaining another header.
    EXPECT_EQ(doc.ToString(false), first);
    EXPECT_EQ(doc.Node, doc[1]); // an existing header becomes current
    // Even with identifiers asked for, the header's own identifier is left out.
    EXPECT_EQ(doc.ToString(true), "<Item>\n\t[id]0\n\t[name]Sword\n<CML Header>\n\t[Version]2\n");
}

TEST(CmlWrite, ExistingHeaderStaysInPlaceAndGetsTheLibraryVersion) {
    CML doc = parsed("<CML Header>\n[Version]1\n[author]me\n<Item>\n[name]Sword");
    // Only the version changes, from 1 to 2. The header is not moved to the end and keeps its
    // author field.
    EXPECT_EQ(doc.ToString(false), "<CML Header>\n\t[Version]2\n\t[author]me\n<Item>\n\t[name]Sword\n");
    EXPECT_EQ(doc.Count(), 2);
}

TEST(CmlWrite, HeaderVersionGoesToTheHeaderEvenWhenAnotherNodeSharesItsIdentifier) {
    // The header's identifier 0 also names the first node.
    CML doc = parsed("<A>\n<CML Header>\n[id]0\n[Version]1");
    // The header has to be addressed as a node and not through its identifier: looking up 0 would
    // find A and write the version there.
    doc.ImbedCMLData();
    EXPECT_EQ(describe(doc), "A{id=0} CML Header{id=0,Version=2}");
    EXPECT_EQ(doc.Node, doc[1]);
}

TEST(CmlWrite, RoundTripWithIdentifiersKeepsNodesFieldsAndDataLines) {
    CML doc;
    // A piece without an equals sign, such as sharp, becomes a data line of the node.
    doc.AddNode("Weapon", "name=Sword;damage=12;sharp");
    doc.AddNode("Weapon", "name=Bow");
    // The blank piece between the two semicolons is dropped and leaves neither a field nor a data
    // line.
    doc.AddNode("Ammo", "kind=arrow; ;count=30");
    // Reading numbers nodes by position, so 40 can only come back if it was written out.
    doc[1]->ID(40);                          // an identifier that is not the position
    doc[2]->Set("path", "res://ammo/arrow"); // "://" survives
    doc[2]->Set("size", "(1.5, 2, 3)");
    const std::string text = doc.ToString(true);

    CML back = parsed(text);
    EXPECT_EQ(
        describe(back),
        "Weapon{id=0,name=Sword,damage=12}|sharp Weapon{id=40,name=Bow} "
        "Ammo{id=2,kind=arrow,count=30,path=res://ammo/arrow,size=(1.5, 2, 3)} CML Header{id=3,Version=2}");
    // The text read back already has its header, so writing adds nothing and the two texts can be
    // compared exactly.
    EXPECT_EQ(back.ToString(true), text);
    EXPECT_EQ(back[2]->Vector("size"), (Vector3{1.5f, 2, 3}));
}

TEST(CmlVersion, DocumentVersionReadsTheHeader) {
    CML doc = parsed("<A>\n<CML Header>\n[Version]1.5");
    EXPECT_EQ(doc.DocumentCMLVersion(), 1.5f);
    // Reading the version moves the cursor to the header.
    EXPECT_EQ(doc.Node, doc[1]);
    // A document without a header reports version 0, which no written header carries.
    EXPECT_EQ(parsed("<A>").DocumentCMLVersion(), 0.0f);
}

TEST(CmlVersion, ValidateLogsOnlyNewerVersions) {
    // Has to exist before the calls below, since it gathers only what is logged while it is alive.
    markup_test::LogRecorder log;
    EXPECT_TRUE(CML::ValidateCMLVersion(2.0f));
    EXPECT_TRUE(CML::ValidateCMLVersion(1.0f));
    EXPECT_TRUE(log.entries.empty());
    // Against library version 2 a request for 2.5 is refused and logged once; 1 and 2 pass
    // silently.
    EXPECT_FALSE(CML::ValidateCMLVersion(2.5f));
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].level, host::LogLevel::Error);
    EXPECT_EQ(log.entries[0].text,
              "Detected out of date CML version. CML version is 2. Requested version is 2.5");
}

namespace {
// A record kind of its own that writes itself differently.
class Shouting : public cmlData {
public:
    using cmlData::cmlData;
    // Builds on the base text and changes only letters, so brackets, tabs and line breaks stay as
    // the format needs them. The cast to unsigned char is required because toupper is undefined
    // for negative char values.
    std::string ToString(bool include_id) const override {
        std::string text = cmlData::ToString(include_id);
        for (char& c : text)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return text;
    }
};
} // namespace

TEST(CmlWrite, ARecordKindOfItsOwnWritesItself) {
    CML doc;
    doc.AddNode("plain", "a=b");
    auto loud = std::make_shared<Shouting>(1);
    loud->data_type = "loud";
    loud->Set("a", "b");
    // Pushed straight into the list, because AddNode takes a type and fields rather than a
    // ready-made node.
    doc.Elements.push_back(loud);
    // Only the Shouting node is in capitals: the document lets each node write itself through the
    // virtual ToString, and the header is a plain node.
    EXPECT_EQ(doc.ToString(false), "<plain>\n\t[a]b\n<LOUD>\n\t[A]B\n<CML Header>\n\t[Version]2\n");
}
