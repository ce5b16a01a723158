// Moving the cursor by position and by identifier.
#include "markup/cml.h"
#include "markup/errors.h"
#include "markup_test_support.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace markup;
using markup_test::docOfTypes;

TEST(CmlNavigation, FirstLastNextPrevious) {
    CML empty;
    EXPECT_FALSE(empty.PositionAtFirstNode());
    EXPECT_FALSE(empty.PositionAtLastNode());
    EXPECT_FALSE(empty.PositionAtNextNode());

    CML doc = docOfTypes({"A", "B", "C"});
    // Having nodes is not enough: without a current node there is nothing to step from, and the
    // call does not fall back to the first node.
    EXPECT_FALSE(doc.PositionAtNextNode()); // no cursor yet
    EXPECT_TRUE(doc.PositionAtFirstNode());
    // A failed step back at the first node leaves the cursor on it, which the next line checks.
    EXPECT_FALSE(doc.PositionAtPreviousNode());
    EXPECT_EQ(doc.Node, doc[0]);
    EXPECT_TRUE(doc.PositionAtNextNode());
    EXPECT_TRUE(doc.PositionAtNextNode());
    EXPECT_EQ(doc.Node, doc[2]);
    EXPECT_FALSE(doc.PositionAtNextNode()); // at the last node the cursor stays
    EXPECT_EQ(doc.Node, doc[2]);
    EXPECT_TRUE(doc.PositionAtPreviousNode());
    EXPECT_EQ(doc.Node, doc[1]);
    EXPECT_TRUE(doc.PositionAtLastNode());
    EXPECT_EQ(doc.Node, doc.Last());
}

TEST(CmlNavigation, PositionAtNodeLooksAtThePositionFirstThenSearches) {
    // Identifiers out of step with positions: 1, 0, 9.
    CML doc;
    doc.ParseFile("<A>\n[id]1\n<B>\n[id]0\n<C>\n[id]9");
    // Position 0 is A with identifier 1, no match, so the search by identifier goes on and finds B
    // at position 1.
    EXPECT_TRUE(doc.PositionAtNode(0));
    EXPECT_EQ(doc.Node->data_type, "B"); // position 0 holds identifier 1, so it was searched
    EXPECT_TRUE(doc.PositionAtNode(1));
    EXPECT_EQ(doc.Node->data_type, "A");
    // The argument must be a valid position before any search starts: with three nodes 9 is
    // refused, although PositionAtID(9) finds C right after.
    EXPECT_FALSE(doc.PositionAtNode(9)); // past the end as a position, though identifier 9 exists
    EXPECT_TRUE(doc.PositionAtID(9));
    EXPECT_EQ(doc.Node->data_type, "C");
    EXPECT_FALSE(doc.PositionAtNode(-1));
    EXPECT_FALSE(doc.PositionAtID(-1));
    EXPECT_FALSE(doc.PositionAtID(5));
    // None of the three refused moves disturbed the cursor.
    EXPECT_EQ(doc.Node->data_type, "C");
    // From C (identifier 9) there is no identifier 10 to move to.
    EXPECT_FALSE(doc.PositionAtNextNode());
}

TEST(CmlNavigation, FindNodeByIDStartsAtTheOffset) {
    CML doc = docOfTypes({"A", "B", "C"});
    // Makes the identifiers 0, 1, 0, so which node a search for 0 finds depends on where it
    // starts.
    doc[2]->ID(0);
    EXPECT_EQ(doc.FindNodeByID(0), 0);
    // Starting at position 1 skips A, and the next node with identifier 0 is C. The result is a
    // position in the whole list, not a distance from the offset.
    EXPECT_EQ(doc.FindNodeByID(0, 1), 2);
    EXPECT_EQ(doc.FindNodeByID(1, 2), -1);
    // An offset equal to the count is allowed and finds nothing; only a negative one raises.
    EXPECT_EQ(doc.FindNodeByID(0, 3), -1);
    EXPECT_THROW(doc.FindNodeByID(0, -1), std::out_of_range);
}

TEST(CmlNavigation, ANodeWithANonIntegerIdentifierStopsTheSearch) {
    CML doc;
    doc.ParseFile("<A>\n<B>\n[id]two\n<C>");
    // A matches before B is looked at, so the malformed identifier goes unnoticed. Looking for 2
    // has to read B on the way to C and raises there.
    EXPECT_EQ(doc.FindNodeByID(0), 0);
    EXPECT_THROW(doc.FindNodeByID(2), FormatError);
    EXPECT_THROW(doc.PositionAtID(2), FormatError);
}

TEST(CmlNavigation, PositionAtFirstNodeOfType) {
    CML doc = docOfTypes({"A", "B", "B"});
    EXPECT_TRUE(doc.PositionAtFirstNodeOfType("B"));
    EXPECT_EQ(doc.Node, doc[1]);
    // Types are compared with regard to case, and a failed lookup keeps the cursor where it was.
    EXPECT_FALSE(doc.PositionAtFirstNodeOfType("b"));
    EXPECT_EQ(doc.Node, doc[1]);
}

TEST(CmlNavigation, EnumeratorWalksTheCurrentList) {
    CML doc = docOfTypes({"A", "B"});
    cmlI it = doc.GetEnumerator();
    // A new enumerator stands before the first node, so MoveNext has to come before the first
    // Current.
    EXPECT_FALSE(it.Current());
    std::vector<std::string> seen;
    while (it.MoveNext())
        seen.push_back(it.Current()->data_type);
    EXPECT_EQ(seen, (std::vector<std::string>{"A", "B"}));
    EXPECT_FALSE(it.Current());

    doc.AddNode("C");
    // The enumerator had run past the end. Reset puts it back before the first node, and the
    // second walk includes C.
    it.Reset();
    int count = 0;
    while (it.MoveNext())
        ++count;
    EXPECT_EQ(count, 3);
}
