// Editing a document: adding, inserting and removing with renumbering, copies, joins.
#include "markup/cml.h"
#include "markup_test_support.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace markup;
using markup_test::describe;
using markup_test::docOfTypes;
using markup_test::ids;
using markup_test::types;

using Types = std::vector<std::string>;
using Ids = std::vector<int>;

// Edits whole documents and checks two things that change together: the identifiers, which follow
// the positions, and the cursor Node, which points at a record of the list. Adding leaves the
// cursor alone, inserting at a position moves it to the new node, and removing moves it when the
// current node's identifier equals the removed position. The tests flatten a document with
// describe, types or ids to compare it in one step. Copies and joins append new records, so the
// source stays independent.
TEST(CmlEdit, AddNodeNumbersByPositionAndLeavesTheCursor) {
    CML doc;
    EXPECT_FALSE(doc.AddNode(""));
    EXPECT_TRUE(doc.AddNode("A"));
    EXPECT_TRUE(doc.AddNode("B", "hp=10;boss"));
    // An empty type is refused, but a single space is accepted as a type.
    EXPECT_TRUE(doc.AddNode(" "));
    EXPECT_EQ(describe(doc), "A{id=0} B{id=1,hp=10}|boss  {id=2}");
    EXPECT_FALSE(doc.Node);
    doc.PositionAtFirstNode();
    doc.AddNode("C");
    EXPECT_EQ(doc.Node, doc[0]);
}

// With X inserted at position 1, B and C go from 1 and 2 to 2 and 3. A stands before it and keeps
// the 9.
TEST(CmlEdit, InsertNodeRenumbersTheNodesAfterItAndBecomesCurrent) {
    CML doc = docOfTypes({"A", "B", "C"});
    doc[0]->ID(9); // nodes before the insertion keep their identifiers
    EXPECT_TRUE(doc.InsertNode(1, "X", "k=v"));
    EXPECT_EQ(types(doc), (Types{"A", "X", "B", "C"}));
    EXPECT_EQ(ids(doc), (Ids{9, 1, 2, 3}));
    EXPECT_EQ(doc.Node, doc[1]);
    EXPECT_EQ(doc.Node->String("k"), "v");

    // A position equal to the count, here 4, appends; unlike AddNode it also makes the new node
    // current.
    EXPECT_TRUE(doc.InsertNode(4, "End"));
    EXPECT_EQ(types(doc).back(), "End");
    EXPECT_EQ(doc.Node->ID(), 4);
    EXPECT_FALSE(doc.InsertNode(0, ""));
    // The document has five nodes by now, so 5 would be the last valid position and 6 is past it.
    // The refused calls leave the count unchanged.
    EXPECT_THROW(doc.InsertNode(6, "Y"), std::out_of_range);
    EXPECT_THROW(doc.InsertNode(-1, "Y"), std::out_of_range);
    EXPECT_EQ(doc.Count(), 5);
}

// The range check does not apply to an empty document: position 5 would throw in one with two
// nodes.
TEST(CmlEdit, InsertNodeIntoAnEmptyDocumentAppendsWhateverThePosition) {
    CML doc;
    EXPECT_TRUE(doc.InsertNode(5, "A"));
    EXPECT_EQ(describe(doc), "A{id=0}");
    EXPECT_FALSE(doc.Node); // appended as AddNode does
}

TEST(CmlEdit, InsertNodeAtTheCursorOrAtTheEnd) {
    CML doc = docOfTypes({"A", "B"});
    EXPECT_TRUE(doc.InsertNode("Tail")); // no cursor: appended
    EXPECT_EQ(types(doc), (Types{"A", "B", "Tail"}));
    doc.PositionAtNode(1);
    // The cursor is on B at position 1, so Mid takes position 1 and B moves to 2.
    EXPECT_TRUE(doc.InsertNode("Mid"));
    EXPECT_EQ(types(doc), (Types{"A", "Mid", "B", "Tail"}));
    EXPECT_EQ(ids(doc), (Ids{0, 1, 2, 3}));
}

// Removing 1 of 4 with the cursor on n1 leaves n0, n2, n3 and makes n2 current, now at position 1.
// With the cursor on n2 the same removal also ends on n2, because the cursor follows its record
// and not its position.
TEST(CmlEdit, RemoveNodeRenumbersAndMovesACursorOnTheRemovedPosition) {
    const struct {
        int nodes;
        int cursor; // position of the current node before the removal, -1 for none
        int removed;
        const char* cursorAfter; // type of the current node afterwards, "" for none
    } cases[] = {
        {4, 1, 1, "n2"}, // to the node that follows
        {4, 3, 3, "n2"}, // the last one: to the node before it
        {1, 0, 0, ""},   // the only one: none
        {4, 2, 1, "n2"}, // elsewhere: the cursor stays on its node
        {4, -1, 0, ""},
    };
    for (const auto& c : cases) {
        CML doc;
        for (int i = 0; i < c.nodes; ++i)
            doc.AddNode("n" + std::to_string(i));
        if (c.cursor >= 0) doc.PositionAtNode(c.cursor);
        EXPECT_TRUE(doc.RemoveNode(c.removed));
        EXPECT_EQ(doc.Count(), c.nodes - 1);
        // Whatever is removed, the identifiers must run from 0 without a gap.
        Ids expected;
        for (int i = 0; i < c.nodes - 1; ++i)
            expected.push_back(i);
        EXPECT_EQ(ids(doc), expected);
        EXPECT_EQ(doc.Node ? doc.Node->data_type : "", c.cursorAfter)
            << c.nodes << " nodes, cursor " << c.cursor << ", removing " << c.removed;
    }
}

// A position past the end gives false here, whereas InsertNode throws for one; a negative position
// throws in both.
TEST(CmlEdit, RemoveNodeOutsideTheList) {
    CML doc = docOfTypes({"A", "B"});
    EXPECT_FALSE(doc.RemoveNode(2));
    EXPECT_THROW(doc.RemoveNode(-1), std::out_of_range);
    EXPECT_EQ(doc.Count(), 2);
    // Without a cursor there is nothing to remove, so the result is false.
    EXPECT_FALSE(doc.RemoveCurrentNode());
    doc.PositionAtLastNode();
    EXPECT_TRUE(doc.RemoveCurrentNode());
    EXPECT_EQ(types(doc), (Types{"A"}));
    EXPECT_EQ(doc.Node, doc[0]);
}

// The removal compares the current node's identifier with the position. Here 7 is not 1, so the
// cursor stays on B, which has left the list but lives on because the cursor still holds it.
TEST(CmlEdit, ARemovedCurrentNodeStaysReadable) {
    CML doc = docOfTypes({"A", "B", "C"});
    doc.PositionAtNode(1);
    doc.Node->ID(7); // out of step with its position, so removing position 1 does not move the cursor
    EXPECT_TRUE(doc.RemoveNode(1));
    ASSERT_TRUE(doc.Node);
    EXPECT_EQ(doc.Node->data_type, "B");
    EXPECT_EQ(types(doc), (Types{"A", "C"}));

    // Clear empties the records as well as the list: the current one loses its fields and keeps
    // its type.
    doc.PositionAtFirstNode();
    doc.Clear();
    EXPECT_EQ(doc.Count(), 0);
    ASSERT_TRUE(doc.Node); // the cursor keeps the emptied record
    EXPECT_EQ(describe(*doc.Node), "A{}");
}

// The copy gets the next position as its identifier, so the source's 42 becomes 1. A source
// without an identifier is numbered in the same way.
TEST(CmlEdit, CopyNodeAppendsACopyNumberedByPosition) {
    CML doc = docOfTypes({"A"});
    cmlData source(42);
    source.data_type = "Item";
    source.Set("name", "Sword");
    source.AddToData("sharp");
    EXPECT_TRUE(doc.CopyNode(source));
    EXPECT_EQ(describe(*doc[1]), "Item{id=1,name=Sword}|sharp");
    EXPECT_NE(doc[1].get(), &source);

    source.Remove("id");
    EXPECT_TRUE(doc.CopyNode(source));
    EXPECT_EQ(describe(*doc[2]), "Item{id=2,name=Sword}|sharp");

    // The argument refers to a record inside the list that is being extended; the copy must still
    // come out whole, with identifier 3.
    EXPECT_TRUE(doc.CopyNode(*doc[0])); // a node of the same document
    EXPECT_EQ(describe(doc), "A{id=0} Item{id=1,name=Sword}|sharp Item{id=2,name=Sword}|sharp A{id=3}");
}

// With new_id the numbering goes on from the target's count, so A and B become 1 and 2. With
// old_id identifiers may repeat: X and A both have 0. With no_id the copies have no such field at
// all.
TEST(CmlEdit, JoinCopiesTheOtherDocumentsNodesByMode) {
    CML other;
    // ParseFile is given the text itself here. B stands at position 1, but its own [id] line makes
    // it 7.
    other.ParseFile("<A>\n[a]1\n<B>\n[id]7");
    const struct {
        CMLCopyMode mode;
        const char* expected;
    } cases[] = {
        {CMLCopyMode::new_id, "X{id=0} A{id=1,a=1} B{id=2}"},
        {CMLCopyMode::old_id, "X{id=0} A{id=0,a=1} B{id=7}"},
        {CMLCopyMode::no_id, "X{id=0} A{a=1} B{}"},
    };
    for (const auto& c : cases) {
        CML doc = docOfTypes({"X"});
        EXPECT_TRUE(doc.Join(&other, c.mode));
        EXPECT_EQ(describe(doc), c.expected);
        doc[1]->Set("a", "changed");
        EXPECT_EQ(other[0]->String("a"), "1"); // copies, not shared nodes
    }
}

TEST(CmlEdit, JoinOfNothingOrItselfOrHeaders) {
    CML doc = docOfTypes({"A", "B"});
    CML empty;
    // A null or empty source gives false and changes nothing.
    EXPECT_FALSE(doc.Join(nullptr, CMLCopyMode::new_id));
    EXPECT_FALSE(doc.Join(&empty, CMLCopyMode::new_id));
    EXPECT_EQ(doc.Count(), 2);

    // The number of nodes to copy must be fixed before the first is appended; otherwise the list
    // would grow ahead of the loop.
    EXPECT_TRUE(doc.Join(&doc, CMLCopyMode::new_id)); // the nodes it had, once
    EXPECT_EQ(describe(doc), "A{id=0} B{id=1} A{id=2} B{id=3}");

    CML withHeader;
    withHeader.AddNode("A");
    // ToString changes the document: it appends a header node after A. Join copies that header
    // like any other node, so the result has two, and its own stays first.
    withHeader.ToString();
    CML joined;
    joined.AddNode("CML Header", "Version=2");
    EXPECT_TRUE(joined.Join(&withHeader, CMLCopyMode::new_id));
    EXPECT_EQ(types(joined), (Types{"CML Header", "A", "CML Header"}));
}
