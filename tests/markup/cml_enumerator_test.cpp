// Which list an enumerator walks when its document is parsed again, cleared,
// moved or destroyed.
#include "markup/cml.h"
#include "markup_test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace markup;
using markup_test::docOfTypes;

namespace {
// Resets before walking, so the same enumerator can be walked again after each change to its
// document.
std::vector<std::string> walk(cmlI& it) {
    std::vector<std::string> seen;
    it.Reset();
    while (it.MoveNext())
        seen.push_back(it.Current()->data_type);
    return seen;
}
using Types = std::vector<std::string>;
} // namespace

TEST(CmlEnumerator, ParsingAgainLeavesEarlierEnumeratorsOnTheOldEmptiedList) {
    CML doc = docOfTypes({"A", "B"});
    cmlI before = doc.GetEnumerator();
    ASSERT_TRUE(before.MoveNext());
    // Parsing gives the document a new list and empties the old one, so an enumerator already
    // standing on A loses its current node.
    ASSERT_TRUE(doc.ParseFile("<X>\n<Y>\n<Z>"));
    EXPECT_FALSE(before.Current()) << "the old list was emptied";
    EXPECT_EQ(walk(before), Types{});
    doc.AddNode("W");
    EXPECT_EQ(walk(before), Types{}) << "nor does it see nodes added to the new list";
    // Only an enumerator obtained after the parse follows the new list, including W, which was
    // added later.
    cmlI after = doc.GetEnumerator();
    EXPECT_EQ(walk(after), (Types{"X", "Y", "Z", "W"}));

    doc.Initialize();
    EXPECT_EQ(walk(after), Types{});
}

TEST(CmlEnumerator, ClearingKeepsTheListSoLaterNodesAreWalked) {
    CML doc = docOfTypes({"A", "B"});
    cmlI it = doc.GetEnumerator();
    doc.Clear();
    EXPECT_EQ(walk(it), Types{});
    // The enumerator taken before Clear sees C, so Clear must empty the list in place, unlike
    // ParseFile, which replaces it.
    doc.AddNode("C");
    EXPECT_EQ(walk(it), Types{"C"});
}

TEST(CmlEnumerator, AMovedDocumentTakesItsEnumeratorsAlongAndADestroyedOneEndsThem) {
    auto doc = std::make_unique<CML>(docOfTypes({"A"}));
    cmlI it = doc->GetEnumerator();
    // The list itself changes owner here, so B, added through the new owner, shows up in the old
    // enumerator.
    CML moved(std::move(*doc));
    moved.AddNode("B");
    EXPECT_EQ(walk(it), (Types{"A", "B"}));

    CML target = docOfTypes({"T"});
    cmlI onTarget = target.GetEnumerator();
    target = std::move(moved);
    EXPECT_EQ(walk(onTarget), Types{}) << "the target's own list went away";
    EXPECT_EQ(walk(it), (Types{"A", "B"}));

    // By now the list belongs to target, so destroying the moved-from document changes nothing for
    // the enumerator. The list ends with gone at the close of the inner block, and the enumerator
    // that outlives it must report an end.
    doc.reset();
    { CML gone = std::move(target); }
    EXPECT_EQ(walk(it), Types{});
    EXPECT_FALSE(it.Current());
}
