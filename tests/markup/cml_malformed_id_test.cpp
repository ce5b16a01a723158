// Operations that read the current node's identifier raise the format error
// when its "id" text is not an integer, whatever else they are given.
#include "markup/cml.h"
#include "markup/errors.h"
#include "markup_test_support.h"

#include <gtest/gtest.h>

#include <functional>

using namespace markup;
using markup_test::docOfTypes;

TEST(CmlMalformedId, EveryOperationOnTheCursorsIdentifierRaises) {
    const struct {
        const char* what;
        std::function<void(CML&)> run;
    } cases[] = {
        {"InsertNode with an empty type", [](CML& d) { d.InsertNode(""); }},
        {"InsertNode", [](CML& d) { d.InsertNode("X"); }},
        {"RemoveCurrentNode", [](CML& d) { d.RemoveCurrentNode(); }},
        {"PositionAtNextNode", [](CML& d) { d.PositionAtNextNode(); }},
        {"PositionAtPreviousNode", [](CML& d) { d.PositionAtPreviousNode(); }},
    };
    for (const auto& c : cases) {
        CML doc = docOfTypes({"A", "B"});
        doc.PositionAtNode(1);
        doc.Node->Set("id", "one");
        EXPECT_THROW(c.run(doc), FormatError) << c.what;
        EXPECT_EQ(doc.Count(), 2) << c.what;
    }
}

TEST(CmlMalformedId, WithoutACursorAnEmptyTypeIsRefused) {
    CML doc = docOfTypes({"A"});
    doc.Elements[0]->Set("id", "one");
    EXPECT_FALSE(doc.InsertNode(""));
    EXPECT_EQ(doc.Count(), 1);
}
