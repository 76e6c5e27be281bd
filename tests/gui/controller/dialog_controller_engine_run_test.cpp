// DialogController, running the engine: the checks before a run, what is
// started, the run's progress, stopping it, removing a killed run's
// unfinished output, and the text shown after it. The run itself is played
// by the test: it reports the engine's output and end and fires the timers.
#include "controller_fixture.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

namespace tabweld::gui::test {
namespace {

using tabweld::testing::exists;

const std::string overwriteQuestion = "出力ファイルが存在します。\n\n上書きしますか？";

ProcessEnd exited(int code) { return ProcessEnd{false, code, {}}; }
ProcessEnd signalled(int number, std::string name) { return ProcessEnd{true, number, std::move(name)}; }

class DialogControllerRunTest : public DialogControllerTest {
protected:
    DialogControllerRunTest() { installEngine(); }

    // Run, with the engine started.
    void run() {
        controller->OnRun();
        ASSERT_EQ(view.launches.size(), 1u);
        ASSERT_TRUE(controller->running());
    }
    // The engine prints `output` in the pieces given and ends with `end`.
    void finish(std::vector<std::string> output, ProcessEnd end) {
        for (const std::string& piece : output) controller->OnEngineOutput(piece);
        controller->OnEngineFinished(end);
    }
    // The one prompt shown, which must be the engine's output.
    std::string shownOutput() {
        EXPECT_EQ(view.prompts.size(), 1u);
        if (view.prompts.empty()) return {};
        EXPECT_EQ(view.prompts.back().kind, PromptKind::EngineOutput);
        return view.prompts.back().text;
    }
};

TEST_F(DialogControllerTest, MissingEngineIsReportedAndNothingStarts) {
    view.commandLineText = "hand edit";
    controller->OnRun();
    ASSERT_EQ(view.prompts.size(), 1u);
    EXPECT_EQ(view.prompts[0].text,
              "プログラムが存在しないため実行できません。\n" + programDirectory() + "TABWELD");
    EXPECT_EQ(view.prompts[0].caption, "TABWELD");
    EXPECT_EQ(view.prompts[0].icon, MessageIcon::Error);
    EXPECT_EQ(view.prompts[0].buttons, MessageButtons::Ok);
    EXPECT_TRUE(view.launches.empty());
    EXPECT_EQ(view.commandLineText, "hand edit");
    EXPECT_FALSE(view.running);
}

TEST_F(DialogControllerRunTest, ExistingOutputAnsweredNoRunsNothing) {
    controller->OnChangeOutputPath(writeFile("out.csv", "old\r\n"));
    view.commandLineText = "hand edit";
    view.answers = {MessageAnswer::No};
    controller->OnRun();
    ASSERT_EQ(view.prompts.size(), 1u);
    EXPECT_EQ(view.prompts[0].text, overwriteQuestion);
    EXPECT_EQ(view.prompts[0].icon, MessageIcon::Question);
    EXPECT_EQ(view.prompts[0].buttons, MessageButtons::YesNo);
    EXPECT_TRUE(view.launches.empty());
    EXPECT_EQ(view.commandLineText, "hand edit");
}

TEST_F(DialogControllerRunTest, ExistingOutputAnsweredYesRecomposesAndRuns) {
    const std::string out = writeFile("out.csv", "old\r\n");
    controller->OnChangeOutputPath(out);
    const std::string composed = view.commandLineText;
    view.commandLineText = "hand edit";
    view.answers = {MessageAnswer::Yes};
    run();
    EXPECT_EQ(view.commandLineText, composed);
    EXPECT_TRUE(view.running);
    EXPECT_EQ(view.launches[0].arguments,
              (std::vector<std::string>{"", "", out, "()()", "[]"}));
    EXPECT_EQ(view.unscripted, 0);
}

TEST_F(DialogControllerRunTest, EmptyOutputPathAsksNothing) {
    run();
    EXPECT_TRUE(view.prompts.empty());
}

// Whatever is at the output path is asked about before the engine may
// replace it, whether the dialog could read it or not.
using DialogControllerOutputKindTest = WithCases<const char*, DialogControllerRunTest>;

TEST_P(DialogControllerOutputKindTest, OutputThatCannotBeReadIsAskedAboutAll) {
    const std::string kind = GetParam();
    const std::string out = dir.path("out.csv");
    int socketFd = -1;
    if (kind == "write-only file") {
        writeFile("out.csv", "old\r\n");
        ASSERT_EQ(::chmod(out.c_str(), 0200), 0);
    } else if (kind == "socket") {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, out.c_str(), sizeof address.sun_path - 1);
        socketFd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_EQ(::bind(socketFd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    } else {
        ASSERT_EQ(::mkfifo(out.c_str(), 0600), 0);
    }
    controller->OnChangeOutputPath(out);
    view.answers = {MessageAnswer::No};
    controller->OnRun();
    EXPECT_EQ(view.takeTexts(), std::vector<std::string>{overwriteQuestion});
    EXPECT_TRUE(view.launches.empty());
    if (socketFd >= 0) ::close(socketFd);
}

INSTANTIATE_TEST_SUITE_P(Kinds, DialogControllerOutputKindTest,
                         ::testing::Values("write-only file", "socket", "fifo without writer"));

// The engine gets the five arguments (and -L) exactly as the texts hold
// them, and code page 932 console text whatever the user's environment asks
// for, since the dialog decodes it as such.
struct ArgumentsCase {
    const char* base;
    const char* master;
    bool leftJoin;
};

using DialogControllerArgumentsTest = WithCases<ArgumentsCase, DialogControllerRunTest>;

TEST_P(DialogControllerArgumentsTest, EngineGetsTheTextsAsTypedAndCodePage932) {
    const ArgumentsCase& c = GetParam();
    controller->OnChangeBasePath(c.base);
    controller->OnChangeMasterPath(c.master);
    controller->OnChangeOutputPath("no such dir/out put.csv");
    if (c.leftJoin) controller->OnAllBase();
    run();
    const EngineLaunch& launch = view.launches[0];
    EXPECT_EQ(launch.program, programDirectory() + "TABWELD");
    std::vector<std::string> expected{c.base, c.master, "no such dir/out put.csv", "()()", "[]"};
    if (c.leftJoin) expected.push_back("-L");
    EXPECT_EQ(launch.arguments, expected);
    EXPECT_EQ(launch.environment,
              (std::vector<std::pair<std::string, std::string>>{{"TABWELD_CONSOLE_ENCODING", "CP932"}}));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, DialogControllerArgumentsTest,
    ::testing::Values(ArgumentsCase{"my base file.csv", "master  two.csv", false},
                      ArgumentsCase{"say \"hi\".csv", "it's.csv", true},
                      ArgumentsCase{"$HOME `id` ; echo x", "a|b&c>d*", false},
                      ArgumentsCase{"C:\\data\\ベース.csv", "\\\"", true}));

// A relative output path counts from the current directory, for the
// question as for the engine, which runs there.
TEST_F(DialogControllerRunTest, RelativeOutputPathCountsFromTheCurrentDirectory) {
    writeFile("rel.csv", "x\r\n");
    const std::string before = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    controller->OnChangeOutputPath("rel.csv");
    view.answers = {MessageAnswer::No};
    controller->OnRun();
    std::filesystem::current_path(before);
    EXPECT_EQ(view.takeTexts(), std::vector<std::string>{overwriteQuestion});
    EXPECT_EQ(state().outputPath, "rel.csv");
}

// An engine that cannot be started gets its message, and nothing else: no
// output box follows, since nothing ran.
TEST_F(DialogControllerRunTest, EngineThatCannotStartGivesOnlyItsMessage) {
    view.startSucceeds = false;
    controller->OnRun();
    ASSERT_EQ(view.prompts.size(), 1u);
    EXPECT_EQ(view.prompts[0].text, "プログラムが存在しないか、引数に誤りがあるため実行できません。");
    EXPECT_EQ(view.prompts[0].icon, MessageIcon::Error);
    EXPECT_TRUE(view.prompts[0].running);
    EXPECT_FALSE(view.running);
    EXPECT_FALSE(controller->running());
    EXPECT_TRUE(view.timers.empty());
}

// Everything the engine printed is shown in one box, decoded from code page
// 932, pieces joined, the last line without a line feed included; the box
// comes while the dialog still shows the run, which ends after it.
TEST_F(DialogControllerRunTest, OutputIsShownWholeAndDecoded) {
    run();
    // 入力件数  ：[00000005] in code page 932, split inside a character.
    finish({"[TABWELD]START\r\n\x93\xfc\x97", "\xcd\x8c\x8f\x90\x94  \x81\x46[00000005]\r\n", "tail"},
           exited(0));
    EXPECT_EQ(shownOutput(), "[TABWELD]START\r\n入力件数  ：[00000005]\r\ntail");
    EXPECT_EQ(view.prompts[0].caption, "TABWELD");
    EXPECT_TRUE(view.prompts[0].running);
    EXPECT_FALSE(view.running);
    EXPECT_FALSE(controller->running());
    EXPECT_EQ(state().engineOutput,
              "[TABWELD]START\r\n\x93\xfc\x97\xcd\x8c\x8f\x90\x94  \x81\x46[00000005]\r\ntail");
}

// A run shows its progress window once it has lasted the time set; a run
// over before then shows none.
TEST_F(DialogControllerRunTest, ALastingRunShowsItsProgress) {
    controller->setRunTimings({250, 900});
    run();
    ASSERT_EQ(view.timers.size(), 1u);
    EXPECT_EQ(view.timers[0], std::make_pair(RunTimer::ShowProgress, 250));
    controller->OnRunTimer(RunTimer::ShowProgress);
    EXPECT_TRUE(view.progressShown);
    finish({"done"}, exited(0));
    EXPECT_FALSE(view.progressShown);
    EXPECT_EQ(view.progressShows, 1);
    // A timer of the run that fires after it changes nothing.
    controller->OnRunTimer(RunTimer::ShowProgress);
    EXPECT_FALSE(view.progressShown);
}

TEST_F(DialogControllerRunTest, WhileARunIsOnTheDialogStaysAndTakesNoSecondRunOrDrop) {
    run();
    view.answers = {MessageAnswer::No};
    controller->OnCancelCommand();
    EXPECT_FALSE(view.closed);
    controller->OnRun();
    EXPECT_EQ(view.launches.size(), 1u);
    EXPECT_FALSE(controller->acceptsDrop(PathBox::Base, "file:///tmp/x.csv\r\n"));
    EXPECT_FALSE(controller->OnDropPaths(PathBox::Base, {"/tmp/x.csv"}));
    finish({}, exited(0));
    controller->OnCancelCommand();
    EXPECT_TRUE(view.closed);
}

// "中止" asks the engine to end and starts the grace period; at its end an
// engine still there is killed. An engine that obeys cleans up its
// unfinished output itself (removes a file it created, empties one that was
// there); a killed one's is cleaned up the same way by the dialog, unless
// the engine never touched the file. The report says what became of it.
struct StopCase {
    const char* name;
    bool obeys;          // the engine ends when asked (by SIGTERM)
    bool writes;         // it wrote to the output before
    bool outputExisted;  // an older output was there before the run
    const char* shown;
    bool outputLeft;
    const char* outputBytes;  // what a file left holds
};

using DialogControllerStopTest = WithCases<StopCase, DialogControllerRunTest>;

TEST_P(DialogControllerStopTest, StopEndsTheEngineAndLeavesNoUnfinishedOutput) {
    const StopCase& c = GetParam();
    const std::string out = dir.path("out.csv");
    if (c.outputExisted) {
        writeFile("out.csv", "old\r\n");
        view.answers = {MessageAnswer::Yes};
    }
    controller->OnChangeOutputPath(out);
    controller->setRunTimings({100, 300});
    run();
    view.prompts.clear();
    controller->OnEngineOutput("START\n");
    if (c.writes) writeFile("out.csv", "partial, and more than before");
    controller->OnRunTimer(RunTimer::ShowProgress);
    controller->OnStopRun();
    controller->OnStopRun();  // a second click changes nothing
    EXPECT_EQ(view.askedToEnd, 1);
    ASSERT_FALSE(view.timers.empty());
    EXPECT_EQ(view.timers.back(), std::make_pair(RunTimer::EndEngine, 300));
    EXPECT_EQ(std::count(view.timers.begin(), view.timers.end(), view.timers.back()), 1);
    if (c.obeys) {
        // What the engine does with its output when asked to stop.
        if (c.writes && c.outputExisted) writeFile("out.csv", "");
        else if (c.writes) ::unlink(out.c_str());
        finish({}, signalled(15, "SIGTERM"));
        EXPECT_EQ(view.killed, 0);
    } else {
        controller->OnRunTimer(RunTimer::EndEngine);
        EXPECT_EQ(view.killed, 1);
        finish({}, signalled(9, "SIGKILL"));
    }
    EXPECT_EQ(shownOutput(), c.shown);
    EXPECT_EQ(exists(out), c.outputLeft);
    if (c.outputLeft) {
        EXPECT_EQ(tabweld::testing::readFile(out), c.outputBytes);
    }
}

const std::string stopped = "START\nTABWELDの実行を中止しました。";
const std::string removed = stopped + "\n書きかけの出力ファイルを削除しました。";
const std::string leftEmpty = stopped + "\n出力ファイルは空のまま残っています。";

INSTANTIATE_TEST_SUITE_P(
    Cases, DialogControllerStopTest,
    ::testing::Values(
        StopCase{"ObeysNewOutput", true, true, false, removed.c_str(), false, ""},
        StopCase{"ObeysRewrittenOutput", true, true, true, leftEmpty.c_str(), true, ""},
        StopCase{"KilledNewOutput", false, true, false, removed.c_str(), false, ""},
        StopCase{"KilledRewrittenOutput", false, true, true, leftEmpty.c_str(), true, ""},
        StopCase{"KilledOutputUntouched", false, false, true, stopped.c_str(), true, "old\r\n"}),
    caseName);

// An engine that cannot be asked to end is ended at once, without a grace
// period, and its unfinished output removed.
TEST_F(DialogControllerRunTest, EngineThatCannotBeAskedIsEndedAtOnce) {
    const std::string out = dir.path("out.csv");
    controller->OnChangeOutputPath(out);
    view.askSucceeds = false;
    run();
    view.prompts.clear();
    controller->OnEngineOutput("START\n");
    writeFile("out.csv", "partial");
    controller->OnStopRun();
    EXPECT_EQ(view.askedToEnd, 1);
    EXPECT_EQ(view.killed, 1);
    ASSERT_EQ(view.timers.size(), 1u) << "no grace period";
    finish({}, signalled(9, "SIGKILL"));
    EXPECT_EQ(shownOutput(), removed);
    EXPECT_FALSE(exists(out));
}

// An engine that completes in the grace period has not been stopped.
TEST_F(DialogControllerRunTest, RunThatCompletesAfterStopIsReportedAsItEnded) {
    run();
    controller->OnStopRun();
    finish({"END\n"}, exited(0));
    EXPECT_EQ(shownOutput(), "END\n");
    controller->OnRunTimer(RunTimer::EndEngine);
    EXPECT_EQ(view.killed, 0);
}

// An engine that crashes, is killed or ends with a status other than its
// own 0 and 255 (-1) gets a line saying so after whatever it printed.
struct EndCase {
    const char* name;
    const char* printed;
    ProcessEnd end;
    const char* shown;
};

using DialogControllerEndTest = WithCases<EndCase, DialogControllerRunTest>;

TEST_P(DialogControllerEndTest, AbnormalEndIsReportedAfterTheOutput) {
    run();
    finish({GetParam().printed}, GetParam().end);
    EXPECT_EQ(shownOutput(), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Ends, DialogControllerEndTest,
    ::testing::Values(
        EndCase{"Status0", "out\n", exited(0), "out\n"},
        EndCase{"Status255TheEnginesFailure", "out\n", exited(255), "out\n"},
        EndCase{"Status3", "out\n", exited(3), "out\nTABWELDが異常終了しました（終了ステータス 3）。"},
        EndCase{"StatusMinus1TheEnginesFailureOnWindows", "out\n", exited(-1), "out\n"},
        EndCase{"WindowsAccessViolationInHexadecimal", "out\n", exited(static_cast<int>(0xC0000005u)),
                "out\nTABWELDが異常終了しました（終了ステータス 0xC0000005）。"},
        EndCase{"SegmentationFault", "out\n", signalled(11, "SIGSEGV"),
                "out\nTABWELDが異常終了しました（シグナル 11 SIGSEGV）。"},
        EndCase{"TerminatedFromOutside", "out\n", signalled(15, "SIGTERM"),
                "out\nTABWELDが異常終了しました（シグナル 15 SIGTERM）。"},
        EndCase{"SignalWithoutName", "out\n", signalled(40, ""),
                "out\nTABWELDが異常終了しました（シグナル 40）。"},
        EndCase{"LastLineWithoutLineFeed", "x", exited(1),
                "x\nTABWELDが異常終了しました（終了ステータス 1）。"}),
    caseName);

// After a run that completed, the counts of the engine's report of the
// join follow its text, set apart by a blank line and a rule, the base's
// header line (its key "code" is not the master header's "product") left
// out of them (a run that completed in the grace period
// after "中止" has not been stopped); nothing follows a run that failed, was
// stopped or reported no counts.
struct SummaryCase {
    const char* name;
    std::vector<std::string> report;  // the report channel's bytes, in pieces
    ProcessEnd end;
    bool stop;          // the user stopped the run before it ended
    const char* shown;
};

using DialogControllerSummaryTest = WithCases<SummaryCase, DialogControllerRunTest>;

TEST_P(DialogControllerSummaryTest, ReportCountsFollowTheEnginesText) {
    const SummaryCase& c = GetParam();
    loadFiles("code,name,qty\r\n", "id,product,price\r\n");
    pairKeys({0}, {1});
    run();
    EXPECT_TRUE(view.launches[0].report);
    EXPECT_TRUE(view.launches[0].progress);
    if (c.stop) controller->OnStopRun();
    for (const std::string& piece : c.report) controller->OnEngineReport(piece);
    finish({"[TABWELD]END\n"}, c.end);
    EXPECT_EQ(shownOutput(), c.shown);
}

const std::string summaryReport =
    "matched 1234567\nunmatched 3\nduplicates 12\nunmatched \"code\"\nunmatched \"X01\"\nduplicate \"A01\"\n";
const std::string summaryShown =
    "[TABWELD]END\n\n"
    "――――――――――――――――――――\n"
    "キーが一致したベースのデータ: 1,234,567 件\n"
    "キーが一致しなかったベースのデータ: 2 件\n"
    "マスタの重複キー: 12 件\n";

INSTANTIATE_TEST_SUITE_P(
    Reports, DialogControllerSummaryTest,
    ::testing::Values(
        SummaryCase{"Completed", {summaryReport}, exited(0), false, summaryShown.c_str()},
        SummaryCase{"ReportInPieces",
                    {"matched 1234", "567\nunmat", "ched 3\r\ndup", "licates 12\nunmatched \"co", "de\"\n"},
                    exited(0), false, summaryShown.c_str()},
        SummaryCase{"NoReport", {}, exited(0), false, "[TABWELD]END\n"},
        SummaryCase{"ReportCutBeforeItsCounts", {"matched 5\n"}, exited(0), false, "[TABWELD]END\n"},
        SummaryCase{"EnginesFailure", {summaryReport}, exited(255), false, "[TABWELD]END\n"},
        SummaryCase{"Crash", {summaryReport}, signalled(11, "SIGSEGV"), false,
                    "[TABWELD]END\nTABWELDが異常終了しました（シグナル 11 SIGSEGV）。"},
        SummaryCase{"CompletedInTheGracePeriod", {summaryReport}, exited(0), true, summaryShown.c_str()},
        SummaryCase{"Stopped", {summaryReport}, signalled(15, "SIGTERM"), true,
                    "[TABWELD]END\nTABWELDの実行を中止しました。"}),
    caseName);

// Output beyond what a box can usefully show is kept as its first and its
// last 64 KiB, cut at line ends, with a line saying how many bytes were left
// out between them.
TEST_F(DialogControllerRunTest, EndlessOutputKeepsItsFirstAndLastPart) {
    run();
    const std::string line = "0123456789abcde\n";
    const int lines = 20 * 1000 * 1000 / 16;
    controller->OnEngineOutput("FIRST\n");
    std::string chunk;
    for (int i = 0; i < 4096; ++i) chunk += line;
    for (int sent = 0; sent < lines; sent += 4096)
        controller->OnEngineOutput(std::string_view(chunk).substr(
            0, static_cast<std::size_t>(std::min(4096, lines - sent)) * line.size()));
    finish({"LAST"}, exited(0));
    const std::string text = shownOutput();
    const std::uint64_t total = 6 + std::uint64_t(lines) * 16 + 4;
    const std::string& kept = state().engineOutput;
    EXPECT_TRUE(text.starts_with("FIRST\n0123456789abcde\n"));
    EXPECT_TRUE(text.ends_with("\n0123456789abcde\nLAST"));
    EXPECT_LE(kept.size(), 2u * 65536);
    EXPECT_GT(kept.size(), 2u * 65536 - 2 * 16);
    const std::string omitted = "\n（途中の " + std::to_string(total - kept.size()) + " バイトを省略しました）\n";
    EXPECT_NE(text.find(omitted), std::string::npos) << text.substr(65000, 200);
    // Only whole lines are kept on either side of the cut.
    EXPECT_EQ(kept.substr(6, kept.size() - 10).find_first_not_of("0123456789abcde\n"),
              std::string::npos);
    EXPECT_EQ((kept.size() - 10) % 16, 0u);
}

// The end of the session during a run stops the engine as "中止" does and
// closes the dialog once it has ended, without the output box.
TEST_F(DialogControllerRunTest, EndOfTheSessionStopsTheRunThenCloses) {
    const std::string out = dir.path("out.csv");
    controller->OnChangeOutputPath(out);
    run();
    controller->OnRunTimer(RunTimer::ShowProgress);
    controller->OnEndSession();
    EXPECT_EQ(view.askedToEnd, 1);
    EXPECT_FALSE(view.closed);
    writeFile("out.csv", "partial");
    controller->OnRunTimer(RunTimer::EndEngine);
    EXPECT_EQ(view.killed, 1);
    finish({}, signalled(9, "SIGKILL"));
    EXPECT_TRUE(view.closed);
    EXPECT_TRUE(view.prompts.empty());
    EXPECT_FALSE(view.running);
    EXPECT_FALSE(view.progressShown);
    EXPECT_FALSE(exists(out));
}

// A program that ends on the spot (its display gone) stops a run still on
// as "中止" would, there and then: a killed engine's output is removed.
TEST_F(DialogControllerRunTest, ProgramEndingStopsTheRunAtOnce) {
    for (const bool kills : {false, true}) {
        const std::string out = writeFile("out.csv", "old\r\n");
        controller->OnChangeOutputPath(out);
        view.answers = {MessageAnswer::Yes};
        view.launches.clear();
        controller->setRunTimings({100, 700});
        run();
        writeFile("out.csv", "partial, longer than before");
        view.endingNowKills = kills;
        view.prompts.clear();
        controller->OnProgramEnding();
        EXPECT_EQ(view.endedNow.back(), 700);
        EXPECT_FALSE(controller->running());
        EXPECT_TRUE(view.prompts.empty());
        // A killed engine's output that was there before is emptied, as
        // the engine itself would have left it.
        EXPECT_EQ(tabweld::testing::readFile(out), kills ? "" : "partial, longer than before");
    }
    // Without a run there is nothing to end.
    controller->OnProgramEnding();
    EXPECT_EQ(view.endedNow.size(), 2u);
}

// An output path that names the base or the master file, however it is
// spelt, is refused with the engine's own text before anything is asked or
// run: the user's input is never offered for overwriting. It is an error,
// as the engine's own refusal is.
struct SameFileCase {
    const char* name;
    bool master;             // the output names the master file, else the base
    const char* outputPath;  // relative to the scratch directory, after the links below
};

class DialogControllerSameFileTest : public WithCases<SameFileCase, DialogControllerRunTest> {
protected:
    void SetUp() override {
        writeFile("base.csv", "k,a\r\n");
        writeFile("mast.csv", "k,b\r\n");
        std::filesystem::create_directory(dir.path("sub"));
        std::filesystem::create_symlink(dir.path("base.csv"), dir.path("base-link.csv"));
        std::filesystem::create_hard_link(dir.path("mast.csv"), dir.path("mast-hard.csv"));
        controller->OnChangeBasePath(dir.path("base.csv"));
        controller->OnChangeMasterPath(dir.path("mast.csv"));
        view.prompts.clear();
    }
};

TEST_P(DialogControllerSameFileTest, OutputThatIsAnInputIsRefusedWithTheEnginesText) {
    const std::string before = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    controller->OnChangeOutputPath(GetParam().outputPath);
    view.answers = {MessageAnswer::Yes};
    controller->OnRun();
    std::filesystem::current_path(before);
    ASSERT_EQ(view.prompts.size(), 1u);
    EXPECT_EQ(view.prompts[0].text, "出力ファイルが入力ファイルと同じです。");
    EXPECT_EQ(view.prompts[0].icon, MessageIcon::Error);
    EXPECT_EQ(view.prompts[0].buttons, MessageButtons::Ok);
    EXPECT_TRUE(view.launches.empty());
    EXPECT_FALSE(view.running);
    EXPECT_EQ(tabweld::testing::readFile(dir.path(GetParam().master ? "mast.csv" : "base.csv")),
              GetParam().master ? "k,b\r\n" : "k,a\r\n");
}

INSTANTIATE_TEST_SUITE_P(
    Spellings, DialogControllerSameFileTest,
    ::testing::Values(SameFileCase{"BaseRelative", false, "base.csv"},
                      SameFileCase{"BaseDotSlash", false, "./base.csv"},
                      SameFileCase{"BaseThroughDotDot", false, "sub/../base.csv"},
                      SameFileCase{"BaseSymbolicLink", false, "base-link.csv"},
                      SameFileCase{"MasterRelative", true, "mast.csv"},
                      SameFileCase{"MasterHardLink", true, "mast-hard.csv"}),
    caseName);

// Another file beside the inputs is only asked about, as before.
TEST_F(DialogControllerRunTest, OutputBesideTheInputsIsOnlyAskedAbout) {
    loadFiles("k,a\r\n", "k,b\r\n");
    controller->OnChangeOutputPath(writeFile("out.csv", "old\r\n"));
    view.prompts.clear();
    view.answers = {MessageAnswer::No};
    controller->OnRun();
    EXPECT_EQ(view.takeTexts(), std::vector<std::string>{overwriteQuestion});
}

// The close box (or Alt+F4) during a run asks whether to stop it and end:
// Yes stops the run as "中止" does and closes the dialog once the engine
// has ended, without its output; No leaves the run and the dialog as they
// are.
TEST_F(DialogControllerRunTest, CloseBoxDuringARunAsksAndYesStopsThenCloses) {
    run();
    controller->OnRunTimer(RunTimer::ShowProgress);
    view.answers = {MessageAnswer::Yes};
    controller->OnCancelCommand();
    ASSERT_EQ(view.prompts.size(), 1u);
    EXPECT_EQ(view.prompts[0].text, "実行中です。中止して終了しますか？");
    EXPECT_EQ(view.prompts[0].icon, MessageIcon::Question);
    EXPECT_EQ(view.prompts[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(view.askedToEnd, 1);
    EXPECT_FALSE(view.closed) << "the dialog waits for the engine";
    controller->OnCancelCommand();  // asked again meanwhile: nothing more
    EXPECT_EQ(view.prompts.size(), 1u);
    finish({}, signalled(15, "SIGTERM"));
    EXPECT_TRUE(view.closed);
    EXPECT_EQ(view.prompts.size(), 1u) << "no output box";
    EXPECT_FALSE(view.running);
    EXPECT_FALSE(view.progressShown);
}

TEST_F(DialogControllerRunTest, CloseBoxDuringARunAnsweredNoChangesNothing) {
    run();
    view.answers = {MessageAnswer::No};
    controller->OnCancelCommand();
    EXPECT_EQ(view.takeTexts(), std::vector<std::string>{"実行中です。中止して終了しますか？"});
    EXPECT_EQ(view.askedToEnd, 0);
    EXPECT_TRUE(controller->running());
    finish({"END\n"}, exited(0));
    EXPECT_FALSE(view.closed);
    EXPECT_EQ(view.takeTexts(), std::vector<std::string>{"END\n"}) << "the output is shown as ever";
}

// A run that ends while the question is open (the question's own event
// loop delivers the engine's end): its output box does not come up over
// the question. Yes then closes without it; No shows it as ever, once the
// question is answered.
class DialogControllerEndWhileAskingTest : public DialogControllerRunTest,
                                           public ::testing::WithParamInterface<MessageAnswer> {};

TEST_P(DialogControllerEndWhileAskingTest, OutputWaitsForTheAnswer) {
    const bool yes = GetParam() == MessageAnswer::Yes;
    run();
    view.answers = {GetParam()};
    std::size_t promptsWhileAsking = 0;
    view.duringQuestion = [&] {
        finish({"END\n"}, exited(0));
        promptsWhileAsking = view.prompts.size();
    };
    controller->OnCancelCommand();
    EXPECT_EQ(promptsWhileAsking, 1u) << "only the question";
    EXPECT_EQ(view.askedToEnd, 0);
    EXPECT_FALSE(controller->running());
    EXPECT_FALSE(view.running);
    EXPECT_EQ(view.closed, yes);
    std::vector<std::string> expected{"実行中です。中止して終了しますか？"};
    if (!yes) expected.push_back("END\n");
    EXPECT_EQ(view.takeTexts(), expected);
}

INSTANTIATE_TEST_SUITE_P(Answers, DialogControllerEndWhileAskingTest,
                         ::testing::Values(MessageAnswer::Yes, MessageAnswer::No),
                         [](const ::testing::TestParamInfo<MessageAnswer>& info) {
                             return info.param == MessageAnswer::Yes ? "Yes" : "No";
                         });

}  // namespace
}  // namespace tabweld::gui::test
