// Splitting records into fields, and the shared splitter on its own.
#include "field_list.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "fields_text.h"
#include "next_field.h"

namespace tabweld {
namespace {

using testing::bracketed;

// Pairs a raw record, line end included, with the text bracketed() should give for it. The
// brackets make empty fields visible: "a,,c" becomes "[a][][c]".
struct SplitCase {
    std::string record;
    std::string fields;
};

// Names the case in test listings.
void PrintTo(const SplitCase& c, std::ostream* os) { *os << ::testing::PrintToString(c.record); }

class SplitRecordTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitRecordTest, GivesFields) {
    FieldList fields;
    fields.splitRecord(GetParam().record);
    EXPECT_EQ(bracketed(fields), GetParam().fields);
}

// Quotes stay in the fields, and a comma between them does not split, even when the quote opens in
// mid-field. An unclosed quote runs to the end of the record, whose CR LF is still cut. Only that
// final CR LF goes; a lone LF is data. Hence "a,b,\r\n" has an empty third field, as the CR LF
// follows the last comma, while "x\na," has nothing after its comma and gives one field.
INSTANTIATE_TEST_SUITE_P(
    Table, SplitRecordTest,
    ::testing::Values(SplitCase{"a,b,c\r\n", "[a][b][c]"}, SplitCase{"a,,c\r\n", "[a][][c]"},
                      SplitCase{",a\r\n", "[][a]"}, SplitCase{"a,b,\r\n", "[a][b][]"},
                      SplitCase{",,\r\n", "[][][]"}, SplitCase{"\r\n", "[]"},
                      SplitCase{" a , b \r\n", "[ a ][ b ]"},
                      SplitCase{"a\tb;c,d\r\n", "[a\tb;c][d]"},
                      SplitCase{"\"x,y\",z\r\n", "[\"x,y\"][z]"},
                      SplitCase{"\"\",x\r\n", "[\"\"][x]"},
                      SplitCase{"\"a\"\"b\",c\r\n", "[\"a\"\"b\"][c]"},
                      SplitCase{"ab\"c,d\"e,f\r\n", "[ab\"c,d\"e][f]"},
                      SplitCase{"\"ab\"cd,e\r\n", "[\"ab\"cd][e]"},
                      SplitCase{"\"abc,def\r\n", "[\"abc,def]"},
                      SplitCase{"\"a\nb\",c\r\n", "[\"a\nb\"][c]"},
                      SplitCase{"a,b\nc,d\r\n", "[a][b\nc][d]"}, SplitCase{"a\n\r\n", "[a\n]"},
                      SplitCase{"\na\r\n", "[\na]"}, SplitCase{"h1,h2\n1,2\n", "[h1][h2\n1][2\n]"},
                      SplitCase{"x\na,b", "[x\na][b]"}, SplitCase{"x\na,", "[x\na]"}));

TEST(FieldListTest, FieldAtCountsFromOneAndEndsAtLastField) {
    FieldList fields;
    fields.splitRecord("a,b,c\r\n");
    // fieldAt() gives null past the last field, so each pointer is asserted before it is
    // dereferenced.
    ASSERT_NE(fields.fieldAt(1), nullptr);
    EXPECT_EQ(*fields.fieldAt(1), "a");
    ASSERT_NE(fields.fieldAt(3), nullptr);
    EXPECT_EQ(*fields.fieldAt(3), "c");
    EXPECT_EQ(fields.fieldAt(4), nullptr);
    fields.freeFieldList();
    EXPECT_EQ(fields.fieldAt(1), nullptr);
}

TEST(FieldListTest, SplitsOnlyUpToTheHighestColumnNeeded) {
    FieldList fields;
    fields.splitRecord("a,b,c,d\r\n", 2);
    EXPECT_EQ(bracketed(fields), "[a][b]");
    // When the limit reaches the last field, its CR LF is still cut.
    fields.splitRecord("a,b\r\n", 2);
    // The list is reused: fields left from the first split would make this "[a][b][a][b]".
    EXPECT_EQ(bracketed(fields), "[a][b]");
}

TEST(FieldListTest, KeepsFieldsLongerThan4095BytesWhole) {
    const std::string longField(10000, 'x');
    const std::string record = "k," + longField + "\r\n";
    FieldList fields;
    fields.splitRecord(record);
    ASSERT_EQ(fields.size(), 2u);
    // Compared inside EXPECT_TRUE, so a failure does not print 10000 bytes.
    EXPECT_TRUE(*fields.fieldAt(2) == longField);
}

TEST(NextFieldTest, EmptyTextGivesNoFieldAndLeavesFieldAsItWas) {
    std::string_view rest;
    std::string_view field = "unchanged";
    EXPECT_FALSE(nextField(rest, field));
    EXPECT_EQ(field, "unchanged");
}

TEST(NextFieldTest, ReturnsPositionAfterTheEndingComma) {
    std::string_view rest = ",x";
    std::string_view field;
    ASSERT_TRUE(nextField(rest, field));
    EXPECT_EQ(field, "");
    // The call moves rest past the comma, so the next one starts at "x".
    EXPECT_EQ(rest, "x");
    ASSERT_TRUE(nextField(rest, field));
    EXPECT_EQ(field, "x");
    EXPECT_TRUE(rest.empty());
    EXPECT_FALSE(nextField(rest, field));
}

// The splitter rule taken byte by byte, as the dialect states it.
std::vector<std::string> referenceSplit(const std::string& text) {
    std::vector<std::string> fields;
    size_t pos = 0;
    while (pos < text.size()) {
        std::string field;
        bool quoting = false;
        while (pos < text.size() && (quoting || text[pos] != ',')) {
            // A doubled quote switches twice and so leaves the state as it was; the quotes
            // themselves are kept in the field.
            if (text[pos] == '"') quoting = !quoting;
            field += text[pos++];
        }
        // For "a," this step reaches the end of the text and the outer loop stops, so a final
        // comma adds no empty field. Empty text gives no fields at all.
        if (pos < text.size()) ++pos;  // the ending comma
        fields.push_back(field);
    }
    return fields;
}

TEST(NextFieldTest, AgreesWithByteByByteRuleOnRandomTexts) {
    // The fixed seed gives the same texts on every run, so a failure can be repeated.
    std::mt19937 rng(7);
    const char bytes[] = {',', '"', 'a', 'b', '\r', '\n', '\x82'};
    for (int round = 0; round < 20000; ++round) {
        std::string text;
        // Lengths run from 0 to 39, so empty texts are tried too.
        const size_t length = rng() % 40;
        for (size_t i = 0; i < length; ++i) text += bytes[rng() % sizeof bytes];
        std::vector<std::string> fields;
        std::string_view rest = text;
        std::string_view field;
        while (nextField(rest, field)) fields.emplace_back(field);
        ASSERT_EQ(fields, referenceSplit(text)) << ::testing::PrintToString(text);
    }
}

}  // namespace
}  // namespace tabweld
