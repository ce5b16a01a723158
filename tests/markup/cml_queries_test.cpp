// Queries by type, by parent and child structure, and by field.
#include "markup/cml.h"
#include "markup_test_support.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace markup;
using markup_test::docOfTypes;

using Positions = std::optional<PositionList>;

TEST(CmlQueries, IndexerAndTypeLookups) {
    CML doc = docOfTypes({"A", "B", "A"});
    EXPECT_EQ(doc.Count(), 3);
    // Positions outside the list, 3 of 3 or a negative one, give an empty node instead of raising.
    EXPECT_FALSE(doc[3]);
    EXPECT_FALSE(doc[-1]);
    EXPECT_TRUE(doc.ContainsANodeOfType("B"));
    EXPECT_FALSE(doc.ContainsANodeOfType("a"));
    EXPECT_EQ(doc.GetFirstNodeOfTypei("A"), 0);
    EXPECT_EQ(doc.GetLastNodeOfTypei("A"), 2);
    EXPECT_EQ(doc.GetLastNodeOfType("A"), doc[2]);
    // Lookups by position answer -1 when no node has the type, while those returning a node answer
    // with an empty one.
    EXPECT_EQ(doc.GetFirstNodeOfTypei("C"), -1);
    EXPECT_FALSE(doc.GetFirstNodeOfType("C"));
    EXPECT_FALSE(doc.GetLastNodeOfType("C"));
    EXPECT_FALSE(CML().First());
}

// The node right after the parent sets the child type. Childreni collects nodes of that type and
// AllChildNodesi collects every node, both until a node of the parent's type turns up. From A at 0
// the child type is B: positions 1 and 3 are children, 2 only counts among all nodes, and the A at
// 4 ends both.
TEST(CmlQueries, ChildrenAndAllChildNodesFollowTheTypeSequence) {
    const CML doc = docOfTypes({"A", "B", "C", "B", "A"});
    const struct {
        int index;
        Positions children;
        Positions all;
    } cases[] = {
        {0, PositionList{1, 3}, PositionList{1, 2, 3}},
        {1, PositionList{2}, PositionList{2}},    // stops before the next B
        {2, PositionList{3}, PositionList{3, 4}}, // the A at 4 is neither C nor B
        {3, PositionList{4}, PositionList{4}},
        {4, std::nullopt, std::nullopt}, // nothing follows
        {5, std::nullopt, std::nullopt},
        {-2, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(doc.Childreni(c.index), c.children) << "index " << c.index;
        EXPECT_EQ(doc.AllChildNodesi(c.index), c.all) << "index " << c.index;
    }
    const auto children = doc.Children(0);
    ASSERT_TRUE(children);
    EXPECT_EQ(*children, (NodeList{doc[1], doc[3]}));
    EXPECT_FALSE(doc.Children(4));

    // With the parent's own type directly behind it the range is empty, and the B further on is
    // not reached. The answer is no list at all rather than an empty list.
    const CML twins = docOfTypes({"A", "A", "B"});
    EXPECT_EQ(twins.Childreni(0), std::nullopt); // the next node has the parent's own type
    EXPECT_EQ(twins.AllChildNodesi(0), std::nullopt);
}

TEST(CmlQueries, MinusOneMeansTheCurrentNode) {
    CML doc = docOfTypes({"A", "B", "C", "B", "A"});
    // Without a cursor -1 names no node and yields nothing. Once the cursor is on position 1, it
    // gives the same answers as index 1.
    EXPECT_FALSE(doc.Children(-1));
    EXPECT_FALSE(doc.AllChildNodesi(-1));
    doc.PositionAtNode(1);
    EXPECT_EQ(doc.Childreni(-1), (PositionList{2}));
    EXPECT_EQ(doc.AllChildNodesi(-1), (PositionList{2}));
}

TEST(CmlQueries, AllDataOfTypeTestsTheStopTypeBeforeCollecting) {
    const CML doc = docOfTypes({"A", "B"});
    // The A at position 0 is the stop type, so the scan ends there and never reaches B. Starting
    // at 1 puts that A behind it.
    EXPECT_TRUE(doc.AllDataOfTypei("B", 0, "A").empty());
    EXPECT_EQ(doc.AllDataOfTypei("B", 1, "A"), (PositionList{1}));
    // An offset equal to the count gives an empty list; a negative one raises.
    EXPECT_TRUE(doc.AllDataOfType("B", 2).empty());
    EXPECT_THROW(doc.AllDataOfType("B", -1), std::out_of_range);

    const CML longer = docOfTypes({"Room", "Item", "Item", "Room", "Item"});
    EXPECT_EQ(longer.AllDataOfTypei("Item"), (PositionList{1, 2, 4}));
    // Starting at 1 collects two items and stops at the Room at 3. Starting on that Room collects
    // nothing, and starting at 4 finds the last item.
    EXPECT_EQ(longer.AllDataOfTypei("Item", 1, "Room"), (PositionList{1, 2}));
    EXPECT_EQ(longer.AllDataOfType("Item", 3, "Room"), NodeList{});
    EXPECT_EQ(longer.AllDataOfType("Item", 4, "Room"), (NodeList{longer[4]}));
}

TEST(CmlQueries, NodesWithFieldMatchPresenceOrExactText) {
    CML doc;
    doc.ParseFile("<A>\n[team]red\n<B>\n[team]blue\n<C>\n[team]Red\n<D>");
    // Without a value any text will do, so only D, which lacks the field, is left out.
    const auto any = doc.NodesWithField("team");
    ASSERT_TRUE(any);
    EXPECT_EQ(*any, (NodeList{doc[0], doc[1], doc[2]}));
    EXPECT_EQ(doc.NodesWithField("team", "red"), (NodeList{doc[0]}));
    EXPECT_EQ(doc.DataWithField("team", "blue"), (NodeList{doc[1]}));
    // No match gives no list, whereas AllDataOfType answers with an empty one.
    EXPECT_EQ(doc.NodesWithField("team", "green"), std::nullopt);
    EXPECT_EQ(doc.NodesWithField("Team"), std::nullopt);
    EXPECT_EQ(doc.NodeWithField("team", "Red"), doc[2]);
    EXPECT_FALSE(doc.NodeWithField("colour"));
    // The identifier is kept as an ordinary field named id, so it can be searched for by its text.
    EXPECT_EQ(doc.NodeWithField("id", "3"), doc[3]);
}
