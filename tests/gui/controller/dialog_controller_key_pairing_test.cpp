// DialogController, join key pairing: key set and key release, their
// messages in order, the renumbering, and the key texts.
#include "controller_fixture.h"

namespace tabweld::gui::test {
namespace {

// One step of a key scenario: the rows to select (0-based; empty: none)
// and the button to click.
struct KeyStep {
    std::vector<int> baseRows;
    std::vector<int> masterRows;
    bool set;  // key set, else key release
};

const std::string b = blankShown;

struct ScenarioCase {
    const char* name;
    std::vector<KeyStep> steps;
    std::vector<std::string> baseMarks;
    std::vector<std::string> masterMarks;
    std::string joinKeys;
    int nextKeyNumber;
};

using DialogControllerKeyScenarioTest = WithCases<ScenarioCase>;

TEST_P(DialogControllerKeyScenarioTest, PairsAreNumberedAndTheKeyTextsFollow) {
    const ScenarioCase& c = GetParam();
    loadFiles("a,b,c,d,e\r\n", "v,w,x,y,z\r\n");
    for (const KeyStep& step : c.steps) pairKeys(step.baseRows, step.masterRows, step.set);
    EXPECT_TRUE(view.takeTexts().empty());
    EXPECT_EQ(view.marks(ColumnList::Base), c.baseMarks);
    EXPECT_EQ(view.marks(ColumnList::Master), c.masterMarks);
    EXPECT_EQ(state().nextKeyNumber, c.nextKeyNumber);
    EXPECT_TRUE(view.commandLineText.ends_with(" \"" + c.joinKeys + "\" \"[]\""));
    EXPECT_EQ("(" + state().baseKeyText + ")(" + state().masterKeyText + ")", c.joinKeys);
    // Every set and release refills both lists: no row stays selected.
    EXPECT_TRUE(view.selectedRows(ColumnList::Base).empty());
    EXPECT_TRUE(view.selectedRows(ColumnList::Master).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Scenarios, DialogControllerKeyScenarioTest,
    ::testing::Values(
        ScenarioCase{"FirstSelectedRowsPair", {{{1, 4}, {2}, true}},
                     {b, "1", b, b, b}, {b, b, "1", b, b}, "(2)(3)", 2},
        ScenarioCase{"TwoPairsInSetOrder", {{{2}, {0}, true}, {{0}, {3}, true}},
                     {"2", b, "1", b, b}, {"1", b, b, "2", b}, "(3,1)(1,4)", 3},
        ScenarioCase{"ReleasingPair1RenumbersPair2",
                     {{{2}, {0}, true}, {{0}, {3}, true}, {{2}, {0}, false}},
                     {"1", b, b, b, b}, {b, b, b, "1", b}, "(1)(4)", 2},
        ScenarioCase{"ReleasingPair2Of3",
                     {{{0}, {4}, true}, {{1}, {3}, true}, {{2}, {2}, true}, {{1}, {3}, false}},
                     {"1", b, "2", b, b}, {b, b, "2", b, "1"}, "(1,3)(5,3)", 3},
        ScenarioCase{"ReleasingTheOnlyPair", {{{3}, {1}, true}, {{3}, {1}, false}},
                     {b, b, b, b, b}, {b, b, b, b, b}, "()()", 1},
        ScenarioCase{"AReleasedColumnCanPairAgain",
                     {{{0}, {0}, true}, {{0}, {0}, false}, {{0}, {1}, true}},
                     {"1", b, b, b, b}, {b, "1", b, b, b}, "(1)(2)", 2}),
    caseName);

// Pairs 1 (base row 0, master row 0) and 2 (base row 1, master row 1) are
// set before each step; a refused step shows its one message and changes
// nothing, not even the selection.
struct RefusedStepCase {
    const char* name;
    KeyStep step;
    const char* message;
};

class DialogControllerTwoPairsTest : public DialogControllerTest {
protected:
    DialogControllerTwoPairsTest() {
        loadFiles("a,b,c\r\n", "x,y,z\r\n");
        pairKeys({0}, {0});
        pairKeys({1}, {1});
    }
};

using DialogControllerRefusedKeyTest = WithCases<RefusedStepCase, DialogControllerTwoPairsTest>;

TEST_P(DialogControllerRefusedKeyTest, RefusedStepShowsItsMessageAndChangesNothing) {
    const RefusedStepCase& c = GetParam();
    const std::string line = view.commandLineText;
    const auto baseMarks = view.marks(ColumnList::Base);
    const auto masterMarks = view.marks(ColumnList::Master);
    pairKeys(c.step.baseRows, c.step.masterRows, c.step.set);
    ASSERT_EQ(view.prompts.size(), 1u);
    EXPECT_EQ(view.prompts[0].text, c.message);
    EXPECT_EQ(view.prompts[0].caption, "TABWELD");
    EXPECT_EQ(view.prompts[0].icon, MessageIcon::Information);
    EXPECT_EQ(view.prompts[0].buttons, MessageButtons::Ok);
    EXPECT_EQ(view.commandLineText, line);
    EXPECT_EQ(view.marks(ColumnList::Base), baseMarks);
    EXPECT_EQ(view.marks(ColumnList::Master), masterMarks);
    EXPECT_EQ(state().nextKeyNumber, 3);
    EXPECT_EQ(view.selectedRows(ColumnList::Base), c.step.baseRows);
}

// The messages, by the check that fails.
constexpr const char* noBase = "ベースファイルの項目が選択されていません。";
constexpr const char* noMaster = "マスタファイルの項目が選択されていません。";
constexpr const char* baseSet = "ベースファイルのキーは設定済みです。";
constexpr const char* masterSet = "マスタファイルのキーは設定済みです。";

INSTANTIATE_TEST_SUITE_P(
    Steps, DialogControllerRefusedKeyTest,
    ::testing::Values(
        RefusedStepCase{"SetNoBaseRow", {{}, {2}, true}, noBase},
        RefusedStepCase{"SetNothingSelected", {{}, {}, true}, noBase},
        RefusedStepCase{"SetNoMasterRow", {{2}, {}, true}, noMaster},
        RefusedStepCase{"SetBaseIsKeyMasterToo", {{0}, {1}, true}, baseSet},
        RefusedStepCase{"SetBaseIsKeyMasterFree", {{1}, {2}, true}, baseSet},
        RefusedStepCase{"SetMasterIsKey", {{2}, {0}, true}, masterSet},
        RefusedStepCase{"SetFirstSelectedBaseRowCounts", {{0, 2}, {2}, true}, baseSet},
        RefusedStepCase{"ReleaseNoBaseRow", {{}, {0}, false}, noBase},
        RefusedStepCase{"ReleaseNoMasterRow", {{0}, {}, false}, noMaster},
        RefusedStepCase{"ReleaseBlankBaseRowMasterKey", {{2}, {0}, false}, "キー項目ではありません。"},
        RefusedStepCase{"ReleasePairs1And2", {{0}, {1}, false}, "選択した項目のキーが一致しません。"},
        RefusedStepCase{"ReleaseKeyAndBlank", {{1}, {2}, false}, "選択した項目のキーが一致しません。"}),
    caseName);

// Beyond the nine pairs of a small file: pair numbers and column numbers of
// five digits are kept whole in the marks and the key texts.
TEST_F(DialogControllerTest, ManyPairsAndWideColumnNumbersAreNotCut) {
    std::string header;
    for (int c = 1; c <= 12000; ++c) {
        if (c > 1) header += ',';
        header += std::to_string(c);
    }
    loadFiles(header + "\r\n", header + "\r\n");
    for (int r = 0; r < 12; ++r) pairKeys({r}, {11999 - r});
    pairKeys({11999}, {0});
    EXPECT_EQ(state().nextKeyNumber, 14);
    EXPECT_EQ(view.rows[0][11999].mark, "13");
    EXPECT_EQ(state().baseKeyText, "1,2,3,4,5,6,7,8,9,10,11,12,12000");
    EXPECT_EQ(state().masterKeyText,
              "12000,11999,11998,11997,11996,11995,11994,11993,11992,11991,11990,11989,1");
}

}  // namespace
}  // namespace tabweld::gui::test
