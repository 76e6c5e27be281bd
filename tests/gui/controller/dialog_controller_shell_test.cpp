// DialogController, the shell: the state it starts in, where it looks for
// the engine, the About command, Enter, closing, and the end of the session.
#include "controller_fixture.h"

namespace tabweld::gui::test {
namespace {

TEST_F(DialogControllerTest, StartsWithInnerJoinEmptyListsAndTheEmptyCommandLine) {
    EXPECT_FALSE(view.leftJoin);
    EXPECT_EQ(view.leftJoinSets, 1);
    EXPECT_EQ(view.commandLineText, emptyCommandLine);
    for (const auto& rows : view.rows) EXPECT_TRUE(rows.empty());
    EXPECT_EQ(state().nextKeyNumber, 1);
    EXPECT_TRUE(state().joinOption.empty());
    EXPECT_TRUE(view.prompts.empty());
    EXPECT_EQ(state().ownDirectory, programDirectory());
    EXPECT_EQ(state().enginePath, programDirectory() + "TABWELD");
}

// The engine is TABWELD in the dialog program's own directory, whatever the
// program's own name.
TEST(DialogControllerProgramTest, EngineIsLookedForNextToTheProgramWhateverItsName) {
    FakeView view;
    MemoryFolderStore folders;
    DialogController controller(view, folders, "/opt/some tools/renamed-dialog");
    controller.OnInitDialog();
    EXPECT_EQ(controller.state().ownDirectory, "/opt/some tools/");
    EXPECT_EQ(controller.state().enginePath, "/opt/some tools/TABWELD");
    EXPECT_EQ(controller.state().engineName, "TABWELD");
}

TEST_F(DialogControllerTest, AboutOpensTheAboutBoxAndChangesNothing) {
    loadFiles("a,b\r\n", "x,y\r\n");
    const std::string line = view.commandLineText;
    controller->OnAbout();
    ASSERT_EQ(view.prompts.size(), 1u);
    EXPECT_EQ(view.prompts[0].kind, PromptKind::About);
    EXPECT_EQ(view.commandLineText, line);
    EXPECT_FALSE(view.closed);
}

TEST_F(DialogControllerTest, EnterChangesNothing) {
    loadFiles("a,b\r\n", "x,y\r\n");
    const std::string line = view.commandLineText;
    controller->OnOkCommand();
    EXPECT_EQ(view.commandLineText, line);
    EXPECT_FALSE(view.closed);
    EXPECT_TRUE(view.prompts.empty());
}

TEST_F(DialogControllerTest, ExitClosesTheDialog) {
    controller->OnCancelCommand();
    EXPECT_TRUE(view.closed);
}

TEST_F(DialogControllerTest, EndOfTheSessionWithoutARunClosesTheDialog) {
    controller->OnEndSession();
    EXPECT_TRUE(view.closed);
    EXPECT_EQ(view.askedToEnd, 0);
}

}  // namespace
}  // namespace tabweld::gui::test
