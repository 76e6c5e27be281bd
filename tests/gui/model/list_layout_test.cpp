// The list views' columns and the engine output box's text size: what both
// front ends lay out, decided once.
#include "list_cell.h"
#include "list_columns.h"
#include "output_box_size.h"

#include "case_name.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tabweld::gui {
namespace {

// Turns a list's column titles into plain strings in column order, so that one vector comparison
// checks the number of columns, their order and their wording together.
std::vector<std::string> titles(ListKind kind) {
    std::vector<std::string> result;
    for (const ListColumn& column : listColumns(kind)) result.push_back(dialogText(column.title));
    return result;
}

TEST(ListColumnsTest, FileListsShowItemKeyAndContentTheOutputListItemShownAndContent) {
    EXPECT_EQ(titles(ListKind::FileColumns), (std::vector<std::string>{"項目", "キー", "内容"}));
    EXPECT_EQ(titles(ListKind::OutputItems), (std::vector<std::string>{"項目", "表示", "内容"}));
    for (const ListKind kind : {ListKind::FileColumns, ListKind::OutputItems}) {
        const auto& columns = listColumns(kind);
        EXPECT_EQ(columns[0].width, 40);
        EXPECT_EQ(columns[1].width, 40);
        // The content column is reached through contentColumn in both lists, so it has to stand at
        // the same index in each. A list that moved it would fail here on the width or on the
        // title.
        EXPECT_EQ(columns[contentColumn].width, 180);
        EXPECT_EQ(columns[contentColumn].title, DialogText::ContentColumn);
    }
}

// Measured in a font whose digit is 8 wide and whose lines are 16 high.
struct AreaCase {
    const char* name;
    // In pixels, not characters: the area adds one digit's width to it, so 400 becomes 408.
    int widestLine;
    int lines;
    TextAreaSize area;
};

class OutputTextAreaTest : public ::testing::TestWithParam<AreaCase> {};

// The width is the widest line plus 8, held between 40 * 8 = 320 and 100 * 8 = 800. The height is
// the line count, held between 4 and 30, times 16. So 2000 pixels and 30 lines give 800 x 480, and
// 312 pixels reach the least width exactly, as 312 + 8 = 320.
TEST_P(OutputTextAreaTest, TextSizeWithinFortyToAHundredColumnsAndFourToThirtyLines) {
    EXPECT_EQ(outputTextArea(GetParam().widestLine, GetParam().lines, 8, 16), GetParam().area);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, OutputTextAreaTest,
    ::testing::Values(AreaCase{"EmptyTextGetsTheLeast", 0, 1, {320, 64}},
                      AreaCase{"ShortLinesGetTheLeastWidth", 100, 4, {320, 64}},
                      AreaCase{"WidthFollowsTheWidestLinePlusAColumn", 400, 10, {408, 160}},
                      AreaCase{"ExactlyTheLeastWidthLessAColumn", 312, 5, {320, 80}},
                      AreaCase{"WideLinesStopAtAHundredColumns", 2000, 30, {800, 480}},
                      AreaCase{"ManyLinesStopAtThirty", 400, 5000, {408, 480}}),
    tabweld::gui::test::caseName);

// A cell shows a title up to 259 UTF-16 units (what a Windows list view's
// cell holds), never half of a surrogate pair; a smaller buffer cuts more.
struct CellCase {
    const char* name;
    std::u16string text;
    // The room in the caller's buffer. The smaller of this and 259 is the bound, so 3 cuts to 3
    // while 70000 still gives 259.
    std::size_t units;
    // Counted in UTF-16 units, so a surrogate pair that is kept adds two.
    std::size_t shown;
};

class ListCellTest : public ::testing::TestWithParam<CellCase> {};

TEST_P(ListCellTest, CellShowsWholeCharactersUpToItsBound) {
    EXPECT_EQ(listCellLength(std::u16string_view(GetParam().text), GetParam().units), GetParam().shown);
}

const std::u16string pair = u"\U0001F600";  // one character, two units

// After 258 units a pair would end at 260, past the bound of 259, so both halves go and 258
// remain. After 257 it ends exactly at 259 and stays, and only the y behind it is lost.
INSTANTIATE_TEST_SUITE_P(
    Titles, ListCellTest,
    ::testing::Values(CellCase{"ShortTitleWhole", u"code", listCellUnits, 4},
                      CellCase{"EmptyTitle", u"", listCellUnits, 0},
                      CellCase{"ExactlyTheBound", std::u16string(259, u'x'), listCellUnits, 259},
                      CellCase{"LongTitleCut", std::u16string(4096, u'x'), listCellUnits, 259},
                      CellCase{"PairAcrossTheBoundDropped", std::u16string(258, u'x') + pair, listCellUnits, 258},
                      CellCase{"PairBeforeTheBoundKept", std::u16string(257, u'x') + pair + u"y", listCellUnits, 259},
                      CellCase{"SmallerBufferCutsMore", u"abcdef", 3, 3},
                      CellCase{"LargerBufferStillTheBound", std::u16string(300, u'x'), 70000, 259},
                      CellCase{"NoRoom", u"abc", 0, 0}),
    tabweld::gui::test::caseName);

TEST(OutputTextAreaLeastTest, FortyColumnsAndFourLines) {
    EXPECT_EQ(outputTextAreaLeast(8, 16), (TextAreaSize{320, 64}));
    // A zero width taken as it stands would give an area of no width; counted as one it gives 40 *
    // 1 = 40.
    EXPECT_EQ(outputTextAreaLeast(0, 16).width, 40) << "a font without a width counts one";
}

}  // namespace
}  // namespace tabweld::gui
