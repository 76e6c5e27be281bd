// Parsers of the join keys text and the output items text.
#include "join_request.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tabweld {
namespace {

// Checks two text parsers against tables of inputs: each row holds a text, whether it must be
// accepted, and the result expected if so. The parameterized tests hand each row to a parser with
// a fresh JoinRequest, compare the return code (0 accepted, -1 rejected), and look at the filled
// request only after an acceptance. Plain tests beside the tables cover what a row shows poorly:
// lists longer than 256 entries, and the numeric column kept next to an item's text.
struct JoinKeysCase {
    std::string text;
    bool accepted;
    std::vector<int32_t> base;
    std::vector<int32_t> master;
};

// Names the case in test listings.
void PrintTo(const JoinKeysCase& c, std::ostream* os) { *os << c.text; }

class JoinKeysTest : public ::testing::TestWithParam<JoinKeysCase> {};

TEST_P(JoinKeysTest, ParsesOrRejects) {
    const JoinKeysCase& c = GetParam();
    JoinRequest request;
    const int rc = parseJoinKeys(c.text, &request);
    // A wrong return code ends the test here, so the lists are not compared after an unexpected
    // result. For a rejected row only the code is checked; nothing is required of what the request
    // then holds.
    ASSERT_EQ(rc, c.accepted ? 0 : -1) << "text: " << c.text;
    if (c.accepted) {
        EXPECT_EQ(request.baseKeyColumns, c.base);
        EXPECT_EQ(request.masterKeyColumns, c.master);
    }
}

// A list ends at its first empty or zero entry without failing the text: (1,0,2)(3) gives base
// {1}, dropping the 2, and (,1)(2) gives an empty base. The two lists may differ in length. Other
// text around the groups can pass, as in x(1)-(2)y, but a comma between them, a third group or a
// space before a number is rejected.
INSTANTIATE_TEST_SUITE_P(
    Table, JoinKeysTest,
    ::testing::Values(JoinKeysCase{"(1)(2)", true, {1}, {2}},
                      JoinKeysCase{"(1,3)(2,5)", true, {1, 3}, {2, 5}},
                      JoinKeysCase{"(01)(002)", true, {1}, {2}},
                      JoinKeysCase{"(1) (2)", true, {1}, {2}},
                      JoinKeysCase{"x(1)-(2)y", true, {1}, {2}},
                      JoinKeysCase{"(1,2)(3)", true, {1, 2}, {3}},
                      JoinKeysCase{"()(2)", true, {}, {2}},
                      JoinKeysCase{"(,1)(2)", true, {}, {2}},
                      JoinKeysCase{"(1,)(2)", true, {1}, {2}},
                      JoinKeysCase{"(1,0,2)(3)", true, {1}, {3}},
                      JoinKeysCase{"()()", true, {}, {}},
                      JoinKeysCase{"(1),2)", true, {1}, {2}},
                      JoinKeysCase{"(1)(2)(3)", false, {}, {}},
                      JoinKeysCase{"(1)", false, {}, {}},
                      JoinKeysCase{"(1)(2", false, {}, {}},
                      JoinKeysCase{"(1),(2)", false, {}, {}},
                      JoinKeysCase{"( 1)(2)", false, {}, {}},
                      JoinKeysCase{"", false, {}, {}},
                      // The largest signed 32-bit value is the largest column.
                      JoinKeysCase{"(2147483647)(1)", true, {2147483647}, {1}},
                      JoinKeysCase{"(0002147483647)(1)", true, {2147483647}, {1}},
                      JoinKeysCase{"(2147483648)(1)", false, {}, {}},
                      JoinKeysCase{"(1)(99999999999999999999999)", false, {}, {}}));

// Builds (1,2,...,300)(7), so a fixed limit of 256 columns would show up as a failure or a
// shortened list. As a plain TEST it runs once, apart from the rows instantiated under the Table
// prefix.
TEST(JoinKeysTest, AcceptsMoreThan256Columns) {
    std::string text = "(";
    std::vector<int32_t> expected;
    for (int i = 1; i <= 300; ++i) {
        if (i > 1) text += ',';
        text += std::to_string(i);
        expected.push_back(i);
    }
    text += ")(7)";
    JoinRequest request;
    ASSERT_EQ(parseJoinKeys(text, &request), 0);
    EXPECT_EQ(request.baseKeyColumns, expected);
}

struct ItemsCase {
    std::string text;
    bool accepted;
    std::string items;  // "B1 M2 ..." tag, number as written
};

// Names the case in test listings.
void PrintTo(const ItemsCase& c, std::ostream* os) { *os << c.text; }

// Flattens the items to one string, such as B1 M2, so that order, tag and digits are compared at
// once. The column value does not appear in it.
std::string describe(const std::vector<OutputItem>& items) {
    std::string out;
    for (const OutputItem& item : items) {
        if (!out.empty()) out += ' ';
        out += item.tag;
        out += item.number;
    }
    return out;
}

class OutputItemsTest : public ::testing::TestWithParam<ItemsCase> {};

TEST_P(OutputItemsTest, ParsesOrRejects) {
    const ItemsCase& c = GetParam();
    JoinRequest request;
    const int rc = parseOutputItems(c.text, &request);
    ASSERT_EQ(rc, c.accepted ? 0 : -1) << "text: " << c.text;
    if (c.accepted) {
        EXPECT_EQ(describe(request.outputItemTable), c.items);
    }
}

// Unlike the key lists, an empty entry here rejects the whole text, as in [B1,,M2], and so does a
// zero column. Lowercase tags come back in uppercase, and padding zeros stay: [B007] gives B007.
// Three digits pass (M999) while four fail (B1000).
INSTANTIATE_TEST_SUITE_P(Table, OutputItemsTest,
                         ::testing::Values(ItemsCase{"[B1,B2,M3,B3]", true, "B1 B2 M3 B3"},
                                           ItemsCase{"[b1,m2]", true, "B1 M2"},
                                           ItemsCase{"[B007]", true, "B007"},
                                           ItemsCase{"[B1][M2]", true, "B1 M2"},
                                           ItemsCase{"B1,M2]", true, "M2"},
                                           ItemsCase{"[B1]xyz", true, "B1"},
                                           ItemsCase{"[M999]", true, "M999"},
                                           ItemsCase{"[B]", false, ""},
                                           ItemsCase{"[B1000]", false, ""},
                                           ItemsCase{"[B1,]", false, ""},
                                           ItemsCase{"[B1,,M2]", false, ""},
                                           ItemsCase{"[B1, M2]", false, ""},
                                           ItemsCase{"[ B1]", false, ""},
                                           ItemsCase{"[X1]", false, ""},
                                           ItemsCase{"[B1", false, ""},
                                           ItemsCase{"B1,M2", false, ""},
                                           ItemsCase{"", false, ""},
                                           ItemsCase{"B1", false, ""},
                                           // Column numbers count from 1.
                                           ItemsCase{"[B0]", false, ""},
                                           ItemsCase{"[M000]", false, ""},
                                           ItemsCase{"[M2,B]", false, ""},
                                           ItemsCase{"[B1,M0]", false, ""}));

TEST(OutputItemsTest, KeepsColumnValueOfPaddedNumber) {
    JoinRequest request;
    ASSERT_EQ(parseOutputItems("[B007,m010]", &request), 0);
    // Must stop the test on failure, because the lines below index both elements.
    ASSERT_EQ(request.outputItemTable.size(), 2u);
    EXPECT_EQ(request.outputItemTable[0].column, 7u);
    // The leading zero does not mean octal: 010 has to give 10, not 8.
    EXPECT_EQ(request.outputItemTable[1].column, 10u);
}

TEST(OutputItemsTest, AcceptsMoreThan256Items) {
    std::string text = "[";
    for (int i = 1; i <= 400; ++i) {
        text += i > 1 ? ",M" : "B";
        // Keeps each number within 1 to 999, the range the parser accepts: i = 1 gives 2 and i =
        // 400 gives 401, so the text runs [B2,M3,...,M401].
        text += std::to_string(i % 999 + 1);
    }
    text += "]";
    JoinRequest request;
    ASSERT_EQ(parseOutputItems(text, &request), 0);
    EXPECT_EQ(request.outputItemTable.size(), 400u);
}

}  // namespace
}  // namespace tabweld
