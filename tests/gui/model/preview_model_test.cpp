// The preview's model: the head of the base file as the engine's record
// reader cuts it, the engine's counts read back from its console text, and
// the table made of the items and the engine's output bytes.
#include "base_head.h"
#include "case_name.h"
#include "engine_counts.h"
#include "preview_table.h"
#include "scratch_dir.h"

#include <gtest/gtest.h>

#include <string>

namespace tabweld::gui::test {
namespace {

struct HeadCase {
    const char* name;
    std::string file;
    std::size_t maxRecords;
    std::string head;
    std::size_t records;
};

class BaseHeadTest : public ::testing::TestWithParam<HeadCase> {};

TEST_P(BaseHeadTest, CutsAfterTheLastWholeRecord) {
    tabweld::testing::ScratchDir dir;
    const std::string path = dir.path("base.csv");
    tabweld::testing::writeFile(path, GetParam().file);
    const BaseHead head = readBaseHead(path, GetParam().maxRecords);
    EXPECT_TRUE(head.opened);
    EXPECT_EQ(head.bytes, GetParam().head);
    EXPECT_EQ(head.records, GetParam().records);
}

INSTANTIATE_TEST_SUITE_P(
    Files, BaseHeadTest,
    ::testing::Values(
        HeadCase{"FewerRecordsThanAsked", "a\r\nb\r\n", 5, "a\r\nb\r\n", 2},
        HeadCase{"CutAfterTheLast", "a\r\nb\r\nc\r\n", 2, "a\r\nb\r\n", 2},
        // A bare line feed continues the record (a line break in a field).
        HeadCase{"BareLineFeedContinues", "a\nx\r\nb\r\nc\r\n", 2, "a\nx\r\nb\r\n", 2},
        // A last line without its end is refused by the engine: kept for it to say so.
        HeadCase{"LastLineWithoutEnd", "a\r\nb", 5, "a\r\nb", 1},
        HeadCase{"Empty", "", 5, "", 0},
        // Not a CSV file: the bytes the engine refuses stay in the head.
        HeadCase{"FirstLineWithoutEnd", "abc", 5, "abc", 0}),
    caseName);

TEST(BaseHeadTest, RecordsBeyondTheFirstPieceAreFound) {
    tabweld::testing::ScratchDir dir;
    const std::string path = dir.path("base.csv");
    const std::string record = std::string(60000, 'x') + "\r\n";
    std::string file;
    for (int i = 0; i < 4; ++i) file += record;
    tabweld::testing::writeFile(path, file);
    const BaseHead head = readBaseHead(path, 3);
    EXPECT_EQ(head.records, 3u);
    EXPECT_EQ(head.bytes, file.substr(0, 3 * record.size()));
}

TEST(BaseHeadTest, MissingFileIsNotOpened) {
    tabweld::testing::ScratchDir dir;
    EXPECT_FALSE(readBaseHead(dir.path("none.csv")).opened);
}

struct CountsCase {
    const char* name;
    std::string console;
    std::optional<EngineCounts> counts;
};

class EngineCountsTest : public ::testing::TestWithParam<CountsCase> {};

TEST_P(EngineCountsTest, ReadsTheThreeCountLines) {
    EXPECT_EQ(parseEngineCounts(GetParam().console), GetParam().counts);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, EngineCountsTest,
    ::testing::Values(
        CountsCase{"Utf8",
                   "[TABWELD]START:2024/01/02 03:04:05\n入力件数  ：[00000005]\nマスタ件数：[00000004]\n"
                   "出力件数  ：[00000003]\n[TABWELD]END  :2024/01/02 03:04:05\n",
                   EngineCounts{5, 4, 3}},
        CountsCase{"Cp932AndWide",
                   "\x93\xfc\x97\xcd\x8c\x8f\x90\x94  \x81\x46[123456789012]\r\nx\x81\x46[00000000]\r\n"
                   "y\x81\x46[00000001]\r\n",
                   EngineCounts{123456789012u, 0, 1}},
        CountsCase{"Message", "[TABWELD]START:2024/01/02 03:04:05\n結合項目に誤りがあります。", std::nullopt},
        CountsCase{"OnlyTwo", "a[1]\nb[2]\n", std::nullopt},
        CountsCase{"NotDigits", "a[1]\nb[x]\nc[3]\n", std::nullopt},
        CountsCase{"EmptyBrackets", "a[1]\nb[]\nc[3]\n", std::nullopt}),
    caseName);

TEST(PreviewTableTest, HeadingsNameTheItemAndItsTitle) {
    const std::vector<ColumnEntry> items = {{"B1", "code"}, {"M3", "\x89\xbf\x8a\x69"}, {"B2", ""}};
    EXPECT_EQ(previewHeadings(items), (std::vector<std::string>{"B1 code", "M3 価格", "B2 "}));
}

struct RowsCase {
    const char* name;
    std::string output;
    std::size_t columns;
    std::vector<std::vector<std::string>> rows;
};

class PreviewRowsTest : public ::testing::TestWithParam<RowsCase> {};

TEST_P(PreviewRowsTest, SplitsRecordsIntoCells) {
    EXPECT_EQ(previewRows(GetParam().output, GetParam().columns), GetParam().rows);
}

using Rows = std::vector<std::vector<std::string>>;

INSTANTIATE_TEST_SUITE_P(
    Outputs, PreviewRowsTest,
    ::testing::Values(
        RowsCase{"Plain", "a,b\r\nc,d\r\n", 2, Rows{{"a", "b"}, {"c", "d"}}},
        RowsCase{"QuotedComma", "\"x,y\",z\r\n", 2, Rows{{"\"x,y\"", "z"}}},
        RowsCase{"EmptyFields", "a,,\r\n,\r\n", 3, Rows{{"a", "", ""}, {"", "", ""}}},
        RowsCase{"MoreFieldsThanColumns", "a,b,c\r\n", 2, Rows{{"a", "b,c"}}},
        RowsCase{"LineBreakInField", "a\nb,c\r\n", 2, Rows{{"a\u2193b", "c"}}},
        RowsCase{"Cp932", "\x83\x79\x83\x93,1\r\n", 2, Rows{{"ペン", "1"}}},
        RowsCase{"UnfinishedRecordLeftOut", "a,b\r\nc,d", 2, Rows{{"a", "b"}}},
        RowsCase{"NoOutput", "", 2, Rows{}}),
    caseName);

TEST(PreviewTableTest, LongFieldIsCutAtACharacter) {
    const std::string field(previewCellBytes - 1, 'x');
    // A three-byte character that straddles the cut is left out whole.
    const Rows rows = previewRows(field + "\xe3\x81\x82" + "tail\r\n", 1);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0], field + "\u2026");
}

}  // namespace
}  // namespace tabweld::gui::test
