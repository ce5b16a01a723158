// The node record: identifier, fields, data lines, text form and copies.
#include "markup/cml_data.h"
#include "markup/errors.h"
#include "markup_test_support.h"

#include <gtest/gtest.h>

using namespace markup;
using markup_test::describe;

// Exercises a single record, whose identifier is an ordinary text field named "id". ID(), String,
// Set and Remove therefore all work on the same text, and the constructor's identifier comes first
// in the output. The tests compare records through describe, which gives the type, the fields in
// braces and a bar before each data line, or through ToString, which leaves empty data lines out.
TEST(CmlData, IdentifierLivesInTheIdField) {
    cmlData record(7);
    EXPECT_EQ(record.String("id"), "7");
    EXPECT_EQ(record.ID(), 7);
    record.ID(-12);
    EXPECT_EQ(record.String("id"), "-12");
    // ID() accepts spaces around the number.
    record.Set("id", " 40 ");
    EXPECT_EQ(record.ID(), 40);
    record.Remove("id");
    // A missing identifier reads as 0 without an error, and reading does not put the field back.
    EXPECT_EQ(record.ID(), 0);
    EXPECT_FALSE(record.defined.contains("id"));
}

// An identifier that is present must be an integer within range, or ID() throws; Int gives 0 for
// such texts. An empty text counts as present, and the message then shows it as ''.
TEST(CmlData, NonIntegerIdentifierIsAFormatErrorNamingTheText) {
    cmlData record(0);
    for (const char* bad : {"abc", "1.5", "", "99999999999"}) {
        record.Set("id", bad);
        try {
            record.ID();
            ADD_FAILURE() << "no error for '" << bad << "'";
        } catch (const FormatError& e) {
            EXPECT_NE(std::string(e.what()).find("'" + std::string(bad) + "'"), std::string::npos)
                << e.what();
        }
    }
}

// Assigning through the index creates the field or replaces its value. On a const record an absent
// name gives an empty text.
TEST(CmlData, IndexerReadsStringAndWritesWithSet) {
    cmlData record(0);
    record["name"] = "Sword";
    EXPECT_TRUE(record["name"] == "Sword");
    record["name"] = "Axe";
    EXPECT_EQ(std::string(record["name"]), "Axe");
    const cmlData& constRecord = record;
    EXPECT_EQ(constRecord["missing"], "");
    EXPECT_FALSE(record.defined.contains("missing")); // reading does not create the field
}

// Lines are joined by newlines with none after the last, so a caller who writes several records
// must add the separator.
TEST(CmlData, ToStringWritesFieldsInDefinitionOrderThenNonEmptyDataLines) {
    cmlData record(3);
    record.data_type = "Item";
    record.Set("name", "Sword");
    record.AddToData("sharp");
    EXPECT_EQ(record.ToString(true), "<Item>\n\t[id]3\n\t[name]Sword\n\tsharp");
    EXPECT_EQ(record.ToString(false), "<Item>\n\t[name]Sword\n\tsharp");

    record.Set("weight", "2");
    record.Set("name", "Axe"); // replacing keeps the field's place
    record.AddToData("");
    record.AddToData("  kept as given ");
    EXPECT_EQ(record.ToString(false), "<Item>\n\t[name]Axe\n\t[weight]2\n\tsharp\n\t  kept as given ");
}

// Remove tells whether the field was there and leaves the data lines alone. Clear drops the
// fields, the identifier among them, and the data lines, but keeps the type.
TEST(CmlData, RemoveAndClear) {
    cmlData record(1);
    record.data_type = "T";
    record.Set("a", "1");
    record.AddToData("line");
    EXPECT_FALSE(record.Remove("b"));
    EXPECT_EQ(describe(record), "T{id=1,a=1}|line");
    EXPECT_TRUE(record.Remove("a"));
    EXPECT_FALSE(record.Remove("a"));
    record.Clear();
    EXPECT_EQ(describe(record), "T{}");
}

// Pieces are split at semicolons and trimmed; one without "=" becomes a data line. "a=b=c" keeps
// "b" and drops the rest, a later duplicate wins, and "id=9" replaces the identifier. An empty
// text adds nothing, while ";" adds two empty lines.
TEST(CmlData, CombinedFieldsSplitAtSemicolonsAndEquals) {
    const struct {
        const char* combined;
        const char* expected;
    } cases[] = {
        {"", "T{id=0}"},
        {"x = 1; y=2 ;note", "T{id=0,x=1,y=2}|note"},
        {"a=b=c", "T{id=0,a=b}"},
        {"a=", "T{id=0,a=}"},
        {"=v", "T{id=0,=v}"},
        {";", "T{id=0}||"}, // two empty pieces become two empty data lines
        {" lone ", "T{id=0}|lone"},
        {"id=9;a=1;a=2", "T{id=9,a=2}"},
    };
    for (const auto& c : cases) {
        cmlData record(0);
        record.data_type = "T";
        record.ProcessCombinedFields(c.combined);
        EXPECT_EQ(describe(record), c.expected) << "combined '" << c.combined << "'";
    }
    // No type was set, so the heading is "<>".
    cmlData record(0);
    record.ProcessCombinedFields(";;x");
    EXPECT_EQ(record.ToString(true), "<>\n\t[id]0\n\tx"); // empty data lines are not written
}

// The text "7" matters for new_id alone: old_id keeps the 5 and no_id drops the field. Data lines
// are copied in order, the empty one included.
TEST(CmlData, CopyTreatsTheIdentifierByMode) {
    cmlData source(5);
    source.data_type = "Item";
    source.Set("a", "1");
    source.AddToData("d");
    source.AddToData("");

    const struct {
        CMLCopyMode mode;
        const char* expected;
    } cases[] = {
        {CMLCopyMode::new_id, "Item{id=7,a=1}|d|"},
        {CMLCopyMode::old_id, "Item{id=5,a=1}|d|"},
        {CMLCopyMode::no_id, "Item{a=1}|d|"},
    };
    for (const auto& c : cases) {
        const cmlDataRef copy = source.Copy(c.mode, "7");
        ASSERT_TRUE(copy);
        EXPECT_EQ(describe(*copy), c.expected) << "mode " << static_cast<int>(c.mode);
        EXPECT_NE(copy.get(), &source);
    }

    // Without an "id" in the source the copy keeps its own "0" whatever the mode.
    source.Remove("id");
    // Even no_id yields a copy with an identifier here.
    for (CMLCopyMode mode : {CMLCopyMode::new_id, CMLCopyMode::old_id, CMLCopyMode::no_id})
        EXPECT_EQ(describe(*source.Copy(mode, "7")), "Item{id=0,a=1}|d|");
}
