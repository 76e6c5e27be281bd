// DialogController, output item list: adding selected base and master
// columns (button and double-click), deleting (button and Delete key) with
// the row selected afterwards, and the output items text.
#include "controller_fixture.h"

namespace tabweld::gui::test {
namespace {

// Starts each test with three base columns, a to c, two master columns, x and y, and an output
// list that the test itself fills. Rows are passed counting from 0 while marks count from 1, so
// base row 2 becomes B3.
class DialogControllerOutputTest : public DialogControllerTest {
protected:
    DialogControllerOutputTest() { loadFiles("a,b,c\r\n", "x,y\r\n"); }

    // Adds B1, B2, M1, M2, B3.
    void addFiveItems() {
        // The base list is used twice, with the master in between, so the expected marks show that
        // items stand in the order they were added and are not grouped by file.
        addOutput(ColumnList::Base, {0, 1});
        addOutput(ColumnList::Master, {0, 1});
        addOutput(ColumnList::Base, {2});
        // A failed ASSERT only leaves this helper, not the calling test, which would then go on
        // with a wrong list.
        ASSERT_EQ(view.marks(ColumnList::Output),
                  (std::vector<std::string>{"B1", "B2", "M1", "M2", "B3"}));
    }
};

TEST_F(DialogControllerOutputTest, SelectedRowsBecomeItemsWithTheirTitles) {
    addOutput(ColumnList::Base, {0, 2});
    // Index 2 of the view's rows is the output list and index 0 the base list. The size is
    // asserted first because the lines below index both rows directly.
    ASSERT_EQ(view.rows[2].size(), 2u);
    EXPECT_EQ(view.rows[2][0].mark, "B1");
    EXPECT_EQ(view.rows[2][0].title, "a");
    EXPECT_EQ(view.rows[2][1].mark, "B3");
    EXPECT_EQ(view.rows[2][1].title, "c");
    EXPECT_EQ(state().outputItemsText, "B1,B3");
    EXPECT_TRUE(view.commandLineText.ends_with("\"[B1,B3]\""));
    // The source keeps its selection; the output list has none.
    EXPECT_EQ(view.selectedRows(ColumnList::Base), (std::vector<int>{0, 2}));
    EXPECT_TRUE(view.selectedRows(ColumnList::Output).empty());
}

TEST_F(DialogControllerOutputTest, SameColumnTwiceGivesTwoItems) {
    addOutput(ColumnList::Base, {1});
    // No new selection is made here: base row 1 is still selected from the addition above, so the
    // button adds B2 a second time.
    controller->OnBaseToOutput();
    EXPECT_EQ(state().outputItemsText, "B2,B2");
    EXPECT_EQ(view.rows[2].size(), 2u);
}

TEST_F(DialogControllerOutputTest, DoubleClickAddsEverySelectedRow) {
    view.select(ColumnList::Base, {0, 1, 2});
    controller->OnDblclkBaseColumns();
    view.select(ColumnList::Master, {0, 1});
    controller->OnDblclkMasterColumns();
    EXPECT_EQ(state().outputItemsText, "B1,B2,B3,M1,M2");
}

TEST_F(DialogControllerOutputTest, AddingWithNothingSelectedDoesNothing) {
    controller->OnMasterToOutput();
    controller->OnDblclkBaseColumns();
    EXPECT_TRUE(view.rows[2].empty());
    EXPECT_TRUE(state().outputItemsText.empty());
    // Unlike deleting with nothing selected, adding with nothing selected brings up no message.
    EXPECT_TRUE(view.prompts.empty());
}

// What an addition does to the list view and the items text is in
// proportion to the items added: the view takes only the new rows.
TEST_F(DialogControllerOutputTest, AddingAppendsOnlyTheNewItems) {
    addFiveItems();
    // Taken after the setup, so that only refills caused by the next addition would show as a
    // difference.
    const int refills = view.refills[2];
    addOutput(ColumnList::Master, {0, 1});
    EXPECT_EQ(view.refills[2], refills);
    // The last append took the two new rows, not all seven.
    EXPECT_EQ(view.appends[2].back(), 2u);
    EXPECT_EQ(view.marks(ColumnList::Output),
              (std::vector<std::string>{"B1", "B2", "M1", "M2", "B3", "M1", "M2"}));
    EXPECT_EQ(state().outputItemsText, "B1,B2,M1,M2,B3,M1,M2");
}

struct DeleteCase {
    const char* name;
    // Rows counted from 0 in the five-item list, before anything is deleted.
    std::vector<int> selected;
    std::vector<std::string> left;
    // Row in the shortened list, or -1 when nothing is left to select. Deleting rows 1 and 3 makes
    // old row 4 the follower, and with two rows gone above it, it is now row 2. Deleting row 4 has
    // no follower, so the new last row, 3, is taken.
    int selectedAfter;
};

using DialogControllerDeleteTest = WithCases<DeleteCase, DialogControllerOutputTest>;

// The row that followed the bottom-most deleted row is selected after, or
// the new last row, so that holding Delete goes on deleting.
TEST_P(DialogControllerDeleteTest, DeleteSelectsTheFollowingRow) {
    const DeleteCase& c = GetParam();
    addFiveItems();
    view.select(ColumnList::Output, c.selected);
    controller->OnOutputDelete();
    EXPECT_EQ(view.marks(ColumnList::Output), c.left);
    std::string itemsText;
    // The comma goes before each mark except the first, as the text is empty only then. With no
    // marks left the text stays empty and the command line must end with an empty pair of
    // brackets.
    for (const std::string& mark : c.left) itemsText += (itemsText.empty() ? "" : ",") + mark;
    EXPECT_EQ(state().outputItemsText, itemsText);
    EXPECT_TRUE(view.commandLineText.ends_with("\"[" + itemsText + "]\""));
    EXPECT_EQ(view.selectedRows(ColumnList::Output),
              c.selectedAfter < 0 ? std::vector<int>{} : std::vector<int>{c.selectedAfter});
    EXPECT_TRUE(view.prompts.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Selections, DialogControllerDeleteTest,
    ::testing::Values(DeleteCase{"Rows1And3", {1, 3}, {"B1", "M1", "B3"}, 2},
                      DeleteCase{"LastRow", {4}, {"B1", "B2", "M1", "M2"}, 3},
                      DeleteCase{"FirstRow", {0}, {"B2", "M1", "M2", "B3"}, 0},
                      DeleteCase{"Rows3And4", {3, 4}, {"B1", "B2", "M1"}, 2},
                      DeleteCase{"AllRows", {0, 1, 2, 3, 4}, {}, -1}),
    caseName);

TEST_F(DialogControllerOutputTest, DeleteWithNothingSelectedShowsItsMessage) {
    addFiveItems();
    // The button and the Delete key must give the same message. Adding items selects none of them
    // in the output list, so both passes run without a selection.
    for (const bool byKey : {false, true}) {
        if (byKey)
            controller->OnKeydownOutputColumns(ListKey::Delete);
        else
            controller->OnOutputDelete();
        ASSERT_EQ(view.prompts.size(), 1u);
        EXPECT_EQ(view.prompts[0].text, "削除する項目が選択されていません。");
        EXPECT_EQ(view.prompts[0].icon, MessageIcon::Information);
        EXPECT_EQ(view.rows[2].size(), 5u);
        // Without this the second pass would count the first pass's message as well and fail its
        // size check.
        view.prompts.clear();
    }
}

TEST_F(DialogControllerOutputTest, HoldingDeleteEmptiesTheListAndOtherKeysDeleteNothing) {
    addFiveItems();
    // The only selection made before the loop: each later press deletes whatever row the previous
    // deletion left selected. Row 1 stays selected while B2, M1, M2 and B3 go in turn, then the
    // selection falls back to row 0 and B1 goes last.
    view.select(ColumnList::Output, {1});
    std::vector<std::string> seen;
    for (int repeat = 0; repeat < 5; ++repeat) {
        controller->OnKeydownOutputColumns(ListKey::Delete);
        std::string marks;
        for (const std::string& mark : view.marks(ColumnList::Output))
            marks += (marks.empty() ? "" : ",") + mark;
        seen.push_back(marks);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"B1,M1,M2,B3", "B1,M2,B3", "B1,B3", "B1", ""}));
    EXPECT_TRUE(state().outputItemsText.empty());
    addOutput(ColumnList::Base, {0});
    // A row is selected so that the other key has something it could delete; the unchanged list
    // then shows that the key itself is ignored.
    view.select(ColumnList::Output, {0});
    controller->OnKeydownOutputColumns(ListKey::Other);
    EXPECT_EQ(view.rows[2].size(), 1u);
    EXPECT_TRUE(view.prompts.empty());
}

TEST_F(DialogControllerOutputTest, ItemsOutliveANewBaseFile) {
    addOutput(ColumnList::Base, {2});
    // The new base has a single column, so B3 no longer exists in it. The item still keeps its
    // mark and the title read from the earlier file.
    controller->OnChangeBasePath(writeFile("short.csv", "only\r\n"));
    EXPECT_EQ(view.rows[0].size(), 1u);
    EXPECT_EQ(view.rows[2].at(0).mark, "B3");
    EXPECT_EQ(view.rows[2].at(0).title, "c");
    EXPECT_EQ(state().outputItemsText, "B3");
}

// The engine takes output items of at most three digits: a selection that
// reaches beyond column 999 adds the rest and says at once why some were
// left out.
struct LimitCase {
    const char* name;
    bool base;
    // Rows counted from 0, so row 998 is column 999, the last one accepted. They must be in
    // ascending order and not empty, because the test looks only at the last one to tell whether a
    // message is due.
    std::vector<int> rows;
    std::vector<std::string> marks;
};

using DialogControllerLimitTest = WithCases<LimitCase, DialogControllerOutputTest>;

TEST_P(DialogControllerLimitTest, ColumnsBeyond999AreLeftOutWithAMessage) {
    const LimitCase& c = GetParam();
    const std::string wide = std::string(1200, ',') + "\r\n";  // 1201 columns
    // Replaces the small files loaded by the fixture's constructor, whose few columns could not
    // reach the limit.
    loadFiles(wide, wide);
    addOutput(c.base ? ColumnList::Base : ColumnList::Master, c.rows);
    EXPECT_EQ(view.marks(ColumnList::Output), c.marks);
    const bool leftOut = c.rows.back() >= 999;
    // One message covers the whole selection: rows 999 and 1100 are both left out in the first
    // case, yet a single prompt is expected.
    ASSERT_EQ(view.prompts.size(), leftOut ? 1u : 0u);
    if (leftOut) {
        EXPECT_EQ(view.prompts[0].text,
                  "出力項目に設定できるのは項目番号1～999の項目だけです。\n"
                  "1000以降の項目は設定しませんでした。");
        EXPECT_EQ(view.prompts[0].icon, MessageIcon::Information);
    }
}

// The cases cover a selection that straddles the limit, one wholly beyond it, which adds nothing
// but still gives the message, and one that ends exactly on it, which gives none.
INSTANTIATE_TEST_SUITE_P(
    Columns, DialogControllerLimitTest,
    ::testing::Values(LimitCase{"BaseAroundTheLimit", true, {0, 997, 998, 999, 1100}, {"B1", "B998", "B999"}},
                      LimitCase{"MasterOnlyBeyond", false, {999, 1000}, {}},
                      LimitCase{"MasterUpTo999", false, {998}, {"M999"}}),
    caseName);

}  // namespace
}  // namespace tabweld::gui::test
