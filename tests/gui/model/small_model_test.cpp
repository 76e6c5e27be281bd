// The model's small pieces: the dialog texts and their placeholders, the
// files a drag carries, the folder a file dialog opens in, and the output
// items text built as items are added.
#include "dialog_texts.h"
#include "case_name.h"
#include "dropped_files.h"
#include "output_items.h"
#include "remembered_folder.h"
#include "run_policy.h"
#include "scratch_dir.h"

#include <gtest/gtest.h>

namespace tabweld::gui {
namespace {

TEST(DialogTextsTest, PlaceholdersAreFilledInOrder) {
    EXPECT_EQ(formatText(DialogText::EndedWithStatus, {"3"}), "TABWELDが異常終了しました（終了ステータス 3）。");
    // Arguments go in as the text they are, so the caller pads the seconds to two digits itself.
    EXPECT_EQ(formatText(DialogText::ElapsedTime, {"2", "05"}), "経過時間　2:05");
    // A placeholder without an argument stays; arguments are not reread.
    EXPECT_EQ(formatText(DialogText::ElapsedTime, {"%2"}), "経過時間　%2:%2");
    // An argument that no placeholder asks for is dropped without a trace in the text.
    EXPECT_EQ(formatText(DialogText::Copied, {"unused"}), "クリップボードにコピーしました。");
}

// The About box names the program as this system names it.
TEST(DialogTextsTest, AboutBoxNamesTheProgramOfThisSystem) {
#ifdef _WIN32
    // Compares the characters; EXPECT_EQ on two C strings would compare their addresses.
    EXPECT_STREQ(dialogText(DialogText::AboutProgram), "TABWELDGUI.exe");
#else
    EXPECT_STREQ(dialogText(DialogText::AboutProgram), "TABWELDGUI");
#endif
    EXPECT_STREQ(dialogText(DialogText::AboutVersion), "TABWELD Version 1.3");
}

struct DropCase {
    const char* name;
    std::string uriList;
    // Raw bytes with no change of encoding: %83%78 becomes the two bytes 83 and 78, whatever
    // character set they belong to.
    std::vector<std::string> paths;
};

class DroppedPathsTest : public ::testing::TestWithParam<DropCase> {};

// An entry counts only if its scheme is file and its host is empty or localhost. Lines may end in
// CRLF, in a bare line feed or with the text itself, and a percent sign without two hexadecimal
// digits after it stays as it is.
TEST_P(DroppedPathsTest, LocalFilesAsTheirBytes) {
    EXPECT_EQ(droppedPaths(GetParam().uriList), GetParam().paths);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, DroppedPathsTest,
    ::testing::Values(
        DropCase{"TwoFiles", "file:///a/b.csv\r\nfile:///c.csv\r\n", {"/a/b.csv", "/c.csv"}},
        DropCase{"PercentEncodedBytes", "file:///d/%83%78%20x.csv", {"/d/\x83\x78 x.csv"}},
        DropCase{"Localhost", "file://localhost/e.csv\n", {"/e.csv"}},
        DropCase{"CommentsAndOtherSchemes", "# c\r\nhttp://x/y.csv\r\nfile://host/z.csv\r\n", {}},
        DropCase{"StrayPercent", "file:///100%.csv\r\nfile:///%zz", {"/100%.csv", "/%zz"}},
        DropCase{"Nothing", "", {}}),
    test::caseName);

// Keeps the folder in memory, open to the test, which sets it beforehand and reads back what was
// saved.
class TestStore final : public FolderStore {
public:
    std::string folder;
    std::string load() const override { return folder; }
    void save(const std::string& kept) override { folder = kept; }
};

TEST(RememberedFolderTest, BoxFolderElseTheOneKept) {
    tabweld::testing::ScratchDir dir;
    TestStore store;
    store.folder = "/kept/";
    EXPECT_EQ(folderOf(dir.path("x.csv")), dir.path(""));
    // A path that is itself a folder gives that folder, not its parent.
    EXPECT_EQ(folderOf(dir.path()), dir.path(""));
    EXPECT_EQ(folderOf("x.csv"), "");
    // x.csv is never created: the folder alone has to exist for the box's path to win over the
    // kept one.
    EXPECT_EQ(browseStartFolder(dir.path("x.csv"), store), dir.path(""));
    EXPECT_EQ(browseStartFolder(dir.path("no such dir/x.csv"), store), "/kept/");
    EXPECT_EQ(browseStartFolder("", store), "/kept/");
    // An empty choice must not wipe out the folder kept earlier.
    rememberChosenFile("", store);
    EXPECT_EQ(store.folder, "/kept/");
    rememberChosenFile(dir.path("y.csv"), store);
    EXPECT_EQ(store.folder, dir.path(""));
}

TEST(OutputItemsTextTest, AppendingGivesWhatRebuildingGives) {
    DialogState state;
    const std::vector<ColumnEntry> columns{{"", "a"}, {"", "b"}, {"", "c"}};
    for (const std::vector<int>& rows : {std::vector<int>{0, 2}, {1}, {}, {0, 1, 2}}) {
        // Taken before the items are added, since it marks where the new ones begin; taken
        // afterwards, it would leave nothing to append.
        const std::size_t first = state.outputColumns.size();
        addOutputItems(state, columns, 'B', rows);
        appendOutputItemsText(state, first);
    }
    // Rows count from 0 and items from 1, so rows 0 and 2 give B1,B3. The empty selection adds no
    // stray comma, and items chosen again are listed again.
    EXPECT_EQ(state.outputItemsText, "B1,B3,B2,B1,B2,B3");
    const std::string appended = state.outputItemsText;
    buildOutputItemsText(state);
    EXPECT_EQ(state.outputItemsText, appended);
}

TEST(RunPolicyTest, OnlyTheEnginesOwnEndsAreNormal) {
    EXPECT_TRUE(endedNormally({false, 0, {}}));
    // A POSIX exit status keeps only the low eight bits, so an exit with -1 arrives as 255; both
    // forms have to count as normal.
    EXPECT_TRUE(endedNormally({false, 255, {}}));
    EXPECT_TRUE(endedNormally({false, -1, {}}));
    EXPECT_TRUE(endedAbnormally({false, 1, {}}));
    EXPECT_TRUE(endedAbnormally({true, 15, "SIGTERM"}));
    // The leading flag decides before the number does: 0 is normal without it and abnormal with
    // it.
    EXPECT_TRUE(endedAbnormally({true, 0, {}}));
}

}  // namespace
}  // namespace tabweld::gui
