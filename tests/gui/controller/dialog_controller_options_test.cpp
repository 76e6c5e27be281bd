// DialogController, join option, clipboard, clear and the command line box:
// every change recomposes the line over hand edits.
#include "controller_fixture.h"

#include "command_line.h"

namespace tabweld::gui::test {
namespace {

// The clicks run in order on one dialog, and leftJoin is the state expected after the last of
// them.
struct OptionCase {
    const char* name;
    std::vector<bool> clicks;  // true: all base, false: matched only
    bool leftJoin;
};

using DialogControllerOptionTest = WithCases<OptionCase>;

TEST_P(DialogControllerOptionTest, RadioButtonsSetTheOption) {
    for (const bool allBase : GetParam().clicks) {
        view.commandLineText = "hand edit";  // overwritten by every click
        allBase ? controller->OnAllBase() : controller->OnMatchedOnly();
    }
    const bool left = GetParam().leftJoin;
    EXPECT_EQ(view.leftJoin, left);
    EXPECT_EQ(view.commandLineText, left ? emptyCommandLine + " \"-L\"" : emptyCommandLine);
    // The stored option carries its own leading space, so it can be appended to the line as it is.
    // With matched only it is empty, and the line equals emptyCommandLine with no trailing space.
    EXPECT_EQ(state().joinOption, left ? " \"-L\"" : "");
}

// The last click decides: all base followed by matched only leaves no option. Clicking all base
// twice must neither toggle the option off nor append a second "-L".
INSTANTIATE_TEST_SUITE_P(
    Clicks, DialogControllerOptionTest,
    ::testing::Values(OptionCase{"AllBase", {true}, true},
                      OptionCase{"AllBaseThenMatchedOnly", {true, false}, false},
                      OptionCase{"MatchedOnlyTwice", {false, false}, false},
                      OptionCase{"AllBaseTwice", {true, true}, true}),
    caseName);

TEST_F(DialogControllerTest, ClipboardTakesTheBoxTextWithHandEdits) {
    controller->OnChangeBasePath("b.csv");
    // This changes only the box, not the controller's state, so the edit reaches the clipboard
    // only if the copy reads the box text.
    view.commandLineText += " edited";
    controller->OnCopyCommandLine();
    EXPECT_EQ(view.clipboard, "TABWELD \"b.csv\" \"\" \"\" \"()()\" \"[]\" edited");
    // The copy message is the only prompt, so typing the path above must have shown none.
    ASSERT_EQ(view.prompts.size(), 1u);
    EXPECT_EQ(view.prompts[0].text, "クリップボードにコピーしました。");
    EXPECT_EQ(view.prompts[0].icon, MessageIcon::Information);
    EXPECT_EQ(view.prompts[0].buttons, MessageButtons::Ok);
}

TEST_F(DialogControllerTest, ClipboardThatDoesNotTakeTheTextShowsNothing) {
    // The confirmation depends on the clipboard taking the text; a failed copy must not be
    // reported as done.
    view.clipboardWorks = false;
    controller->OnCopyCommandLine();
    EXPECT_TRUE(view.prompts.empty());
}

// A name that is not UTF-8 is shown decoded in the box; while the box is
// unedited, the clipboard takes the line that names the file's own bytes.
TEST_F(DialogControllerTest, ClipboardNamesAFileByItsOwnBytes) {
    view.files = {std::string("/data/\x83\x78.csv")};  // ベ.csv in code page 932
    controller->OnOutputBrowse();
    EXPECT_EQ(view.commandLineText, "TABWELD \"\" \"\" \"/data/ベ.csv\" \"()()\" \"[]\"");
    controller->OnCopyCommandLine();
    // Byte 0x83 is 203 in octal and byte 0x78 is the letter x, so the two bytes of ベ become \203x
    // inside the printf argument.
    EXPECT_EQ(view.clipboard,
              "TABWELD \"\" \"\" \"$(printf '/data/\\203x.csv')\" \"()()\" \"[]\"");
}

class DialogControllerClearTest : public DialogControllerTest {
protected:
    // Files loaded, one key pair, two output items, output path, left join.
    void fillEverything() {
        // Files come first because reading a new header releases the key pairs.
        loadFiles("a,b\r\n", "x,y\r\n");
        controller->OnChangeOutputPath(dir.path("out.csv"));
        pairKeys({0}, {1});
        addOutput(ColumnList::Base, {1});
        addOutput(ColumnList::Master, {0});
        controller->OnAllBase();
        // A path to a missing file keeps the columns, the pair and the output items, so there is
        // still everything to clear, plus the other-file mark.
        controller->OnChangeBasePath(dir.path("missing.csv"));  // the base list: another file's
    }
};

TEST_F(DialogControllerClearTest, ClearAnsweredNoChangesNothing) {
    fillEverything();
    const std::string line = view.commandLineText;
    view.answers = {MessageAnswer::No};
    controller->OnClear();
    ASSERT_EQ(view.prompts.size(), 1u);
    EXPECT_EQ(view.prompts[0].text, "クリアします。よろしいですか？");
    EXPECT_EQ(view.prompts[0].icon, MessageIcon::Question);
    EXPECT_EQ(view.prompts[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(view.commandLineText, line);
    EXPECT_EQ(view.rows[2].size(), 2u);
    // One pair is set, so the next number is still 2.
    EXPECT_EQ(state().nextKeyNumber, 2);
    EXPECT_TRUE(view.leftJoin);
}

TEST_F(DialogControllerClearTest, ClearAnsweredYesReturnsToTheStartingState) {
    // The second pass clears a dialog that is already empty: it must ask again and end in the same
    // state.
    for (const bool filled : {true, false}) {
        if (filled) fillEverything();
        // Drops the question left from the first pass, so that the count below covers one clear.
        view.prompts.clear();
        view.answers = {MessageAnswer::Yes};
        controller->OnClear();
        EXPECT_EQ(view.prompts.size(), 1u);
        for (const std::string& text : view.pathTexts) EXPECT_TRUE(text.empty());
        for (const auto& rows : view.rows) EXPECT_TRUE(rows.empty());
        for (const std::string& file : view.otherFile) EXPECT_TRUE(file.empty());
        const DialogState& s = state();
        EXPECT_TRUE(s.baseColumns.empty() && s.masterColumns.empty() && s.outputColumns.empty());
        EXPECT_TRUE(s.basePath.empty() && s.masterPath.empty() && s.outputPath.empty());
        EXPECT_TRUE(s.baseKeyText.empty() && s.masterKeyText.empty() && s.outputItemsText.empty());
        EXPECT_TRUE(s.joinOption.empty());
        EXPECT_EQ(s.nextKeyNumber, 1);
        EXPECT_FALSE(view.leftJoin);
        EXPECT_EQ(view.commandLineText, emptyCommandLine);
    }
    // Key pairing starts again at pair 1.
    loadFiles("p,q\r\n", "r,s\r\n");
    pairKeys({1}, {1});
    EXPECT_EQ(view.marks(ColumnList::Base)[1], "1");
}

// Every change recomposes the line, dropping hand edits of the box.
using DialogControllerRecomposeTest = WithCases<int>;

TEST_P(DialogControllerRecomposeTest, EveryChangeRecomposesOverHandEdits) {
    loadFiles("a,b\r\n", "x,y\r\n");
    addOutput(ColumnList::Base, {0});
    view.commandLineText = "edited by hand";
    // Each number here needs a place in the Range below. A number without a case would change
    // nothing, and the box would keep the hand edit.
    switch (GetParam()) {
    case 0: controller->OnChangeOutputPath("o.csv"); break;
    case 1: pairKeys({1}, {1}); break;
    case 2: controller->OnBaseToOutput(); break;
    case 3:
        // Row 0 exists because the setup added one output item.
        view.select(ColumnList::Output, {0});
        controller->OnOutputDelete();
        break;
    case 4: controller->OnChangeBasePath("nothing here"); break;
    case 5: controller->OnAllBase(); break;
    }
    // The expected line is composed from the state after the change, so one check serves all the
    // cases.
    EXPECT_EQ(view.commandLineText, composeCommandLineText("TABWELD", state()));
    EXPECT_TRUE(view.commandLineText.starts_with("TABWELD \""));
}

// The end of Range is exclusive: this runs 0 to 5.
INSTANTIATE_TEST_SUITE_P(Changes, DialogControllerRecomposeTest, ::testing::Range(0, 6));

}  // namespace
}  // namespace tabweld::gui::test
