// DialogController, the preview of the first output records: when a
// preview is made (only for a complete command, again after every change,
// a newer one ending the older), what its engine is given (the head of the
// base file and a scratch output, never the output file), what it shows
// afterwards (the table, the counts, the hint, the engine's message), the
// engine's progress while it runs, what the pane's line and button say,
// and how runs, the pane's fold and the user's button meet it. The
// preview's engine
// is played by the test through a FakePreviewView.
#include "controller_fixture.h"
#include "command_line.h"
#include "fake_preview_view.h"
#include "run_policy.h"

#include <filesystem>

namespace tabweld::gui::test {
namespace {

using tabweld::testing::exists;
using tabweld::testing::readFile;

ProcessEnd exited(int code) { return ProcessEnd{false, code, {}}; }

// The engine's count lines in code page 932, as the dialog's engine prints them.
std::string counts(int input, int master, int output) {
    char text[256];
    std::snprintf(text, sizeof text,
                  "[TABWELD]START:2024/01/02 03:04:05\n"
                  "\x93\xfc\x97\xcd\x8c\x8f\x90\x94  \x81\x46[%08d]\n"
                  "\x83\x7d\x83\x58\x83\x5e\x8c\x8f\x90\x94\x81\x46[%08d]\n"
                  "\x8f\x6f\x97\xcd\x8c\x8f\x90\x94  \x81\x46[%08d]\n"
                  "[TABWELD]END  :2024/01/02 03:04:05\n",
                  input, master, output);
    return text;
}

class DialogPreviewTest : public DialogControllerTest {
public:
    // The steps the tables of cases take.
    using DialogControllerTest::addOutput;
    using DialogControllerTest::pairKeys;
    using DialogControllerTest::view;
    using DialogControllerTest::writeFile;
    DialogPreview& p() { return controller->preview(); }
    int lastJob() const { return preview.launches.back().first; }
    // The preview engine of `job` writes `output` and prints `console`.
    void finish(int job, std::string_view output, const std::string& console, ProcessEnd end = exited(0)) {
        const EngineLaunch& launch = jobLaunch(job);
        tabweld::testing::writeFile(launch.arguments[2], output);
        p().OnPreviewOutput(job, console);
        p().OnPreviewFinished(job, end);
    }

protected:
    DialogPreviewTest() {
        installEngine();
        controller->preview().setView(&preview);
    }

    // A complete command: base code,name,qty and master id,code,price, key
    // pair base 1 with master 2, items B1, B2 and M3.
    void completeCommand() {
        loadFiles("code,name,qty\r\nA01,pen,3\r\n", "id,code,price\r\n1,A01,120\r\n");
        pairKeys({0}, {1});
        addOutput(ColumnList::Base, {0, 1});
        addOutput(ColumnList::Master, {2});
    }
    // Fires the timer; the preview's engine must start.
    const EngineLaunch& startedLaunch() {
        const std::size_t before = preview.launches.size();
        p().OnPreviewTimer();
        EXPECT_EQ(preview.launches.size(), before + 1);
        return preview.launches.back().second;
    }
    const EngineLaunch& jobLaunch(int job) {
        for (const auto& [j, launch] : preview.launches)
            if (j == job) return launch;
        ADD_FAILURE() << "no launch of job " << job;
        return preview.launches.back().second;
    }

    FakePreviewView preview;
};

TEST_F(DialogPreviewTest, NothingStartsUntilTheCommandIsComplete) {
    loadFiles("code,name,qty\r\n", "id,code,price\r\n");
    pairKeys({0}, {1});
    // Keys but no item yet: still incomplete, and the pane says what is
    // missing.
    EXPECT_TRUE(preview.timers.empty());
    ASSERT_FALSE(preview.shown.empty());
    EXPECT_FALSE(preview.last().running);
    EXPECT_EQ(preview.last().statusLine,
              "ベースファイル、マスタファイル、結合キー、出力項目がそろうと、先頭の出力データをここに表示します。");
    p().OnPreviewTimer();
    EXPECT_TRUE(preview.launches.empty());
    addOutput(ColumnList::Base, {0});
    ASSERT_EQ(preview.timers.size(), 1u);
    EXPECT_TRUE(preview.last().running);
    EXPECT_EQ(preview.last().status, "先頭の出力データを作成しています...");
    EXPECT_TRUE(preview.folds.empty()) << "the preview does not fold or unfold the pane by itself";
}

// Each way of making the command incomplete again takes the preview back to
// its explanation and starts no engine.
struct IncompleteCase {
    const char* name;
    std::function<void(DialogPreviewTest&, DialogController&)> step;
};

class PreviewIncompleteTest : public WithCases<IncompleteCase, DialogPreviewTest> {};

TEST_P(PreviewIncompleteTest, ShowsWhatIsMissing) {
    completeCommand();
    const EngineLaunch launch = startedLaunch();
    GetParam().step(*this, *controller);
    EXPECT_EQ(preview.ended, 1);
    EXPECT_FALSE(preview.last().running);
    EXPECT_EQ(preview.last().status,
              "ベースファイル、マスタファイル、結合キー、出力項目がそろうと、先頭の出力データをここに表示します。");
    EXPECT_TRUE(preview.last().table.rows.empty());
    p().OnPreviewTimer();
    EXPECT_EQ(preview.launches.size(), 1u);
    // The ended engine's scratch files are gone.
    EXPECT_FALSE(exists(launch.arguments[0]));
}

INSTANTIATE_TEST_SUITE_P(
    Steps, PreviewIncompleteTest,
    ::testing::Values(
        IncompleteCase{"BaseEmptied", [](DialogPreviewTest&, DialogController& c) { c.OnChangeBasePath(""); }},
        IncompleteCase{"MasterEmptied", [](DialogPreviewTest&, DialogController& c) { c.OnChangeMasterPath(""); }},
        IncompleteCase{"KeyReleased",
                       [](DialogPreviewTest& t, DialogController&) { t.pairKeys({0}, {1}, false); }},
        IncompleteCase{"ItemsDeleted",
                       [](DialogPreviewTest& t, DialogController& c) {
                           t.view.select(ColumnList::Output, {0, 1, 2});
                           c.OnOutputDelete();
                       }}),
    caseName);

TEST_F(DialogPreviewTest, EngineGetsTheRunsCommandWithTheHeadAndAScratchOutput) {
    std::string base = "code,name\r\n";
    for (int i = 0; i < 60; ++i) base.append("K").append(std::to_string(i)).append(",line\nbreak\r\n");
    controller->OnChangeBasePath(writeFile("base.csv", base));
    controller->OnChangeMasterPath(writeFile("master.csv", "id,code,price\r\n"));
    pairKeys({0}, {1});
    addOutput(ColumnList::Base, {1});
    controller->OnAllBase();
    controller->OnChangeOutputPath(writeFile("out.csv", "keep me"));
    const EngineLaunch launch = startedLaunch();

    const std::vector<std::string> run = engineArguments(state());
    ASSERT_EQ(launch.arguments.size(), run.size());
    EXPECT_EQ(launch.program, state().enginePath);
    EXPECT_EQ(launch.environment, engineLaunch(state()).environment);
    EXPECT_TRUE(launch.progress);
    EXPECT_TRUE(launch.report);
    for (std::size_t i : {1u, 3u, 4u, 5u}) EXPECT_EQ(launch.arguments[i], run[i]) << i;
    // The head: the first 50 records (the header line among them), each
    // with its bare line feed, cut after the 50th record's CR LF.
    std::string head = "code,name\r\n";
    for (int i = 0; i < 49; ++i) head.append("K").append(std::to_string(i)).append(",line\nbreak\r\n");
    EXPECT_EQ(readFile(launch.arguments[0]), head);
    // Output to a new file of the same scratch folder, not the output file.
    const std::filesystem::path scratch = std::filesystem::path(launch.arguments[0]).parent_path();
    EXPECT_EQ(std::filesystem::path(launch.arguments[2]).parent_path(), scratch);
    EXPECT_NE(launch.arguments[2], state().outputPath);
    EXPECT_FALSE(exists(launch.arguments[2]));

    finish(lastJob(), "line\nbreak\r\n", counts(50, 1, 50));
    EXPECT_EQ(readFile(state().outputPath), "keep me");
    EXPECT_FALSE(exists(scratch.string()));
}

TEST_F(DialogPreviewTest, WorksWithoutAnOutputPath) {
    completeCommand();
    ASSERT_TRUE(state().outputPath.empty());
    const EngineLaunch launch = startedLaunch();
    EXPECT_FALSE(launch.arguments[2].empty());
    finish(lastJob(), "code,name,price\r\nA01,pen,120\r\n", counts(2, 2, 2));
    EXPECT_EQ(preview.last().table.rows.size(), 2u);
}

TEST_F(DialogPreviewTest, ShowsTheRecordsWrittenUnderTheItemsHeadings) {
    completeCommand();
    startedLaunch();
    finish(lastJob(), "code,name,price\r\nA01,\"pen, red\",120\r\nB02,,\r\npartial", counts(3, 2, 2));
    const PreviewShown& shown = preview.last();
    EXPECT_FALSE(shown.running);
    EXPECT_EQ(shown.status, "ベースファイルの先頭 3 件から、出力 2 件");
    EXPECT_TRUE(shown.hint.empty());
    EXPECT_EQ(shown.table.headings, (std::vector<std::string>{"B1 code", "B2 name", "M3 price"}));
    EXPECT_EQ(shown.table.rows, (std::vector<std::vector<std::string>>{
                                    {"code", "name", "price"}, {"A01", "\"pen, red\"", "120"}, {"B02", "", ""}}));
    EXPECT_TRUE(view.prompts.empty());
}

// The hint comes for an inner join that wrote nothing, and only then.
struct HintCase {
    const char* name;
    bool leftJoin;
    int written;
    bool hint;
};

class PreviewHintTest : public WithCases<HintCase, DialogPreviewTest> {};

TEST_P(PreviewHintTest, OnlyForAnInnerJoinThatWroteNothing) {
    completeCommand();
    if (GetParam().leftJoin) controller->OnAllBase();
    startedLaunch();
    std::string output;
    for (int i = 0; i < GetParam().written; ++i) output += "A01,pen,120\r\n";
    finish(lastJob(), output, counts(2, 2, GetParam().written));
    EXPECT_EQ(preview.last().hint,
              GetParam().hint ? "キーが一致するデータがありません。結合キーの組み合わせが正しいか確かめてください。" : "");
    EXPECT_EQ(preview.last().table.rows.size(), static_cast<std::size_t>(GetParam().written));
}

INSTANTIATE_TEST_SUITE_P(Joins, PreviewHintTest,
                         ::testing::Values(HintCase{"InnerNone", false, 0, true},
                                           HintCase{"InnerSome", false, 2, false},
                                           HintCase{"LeftNone", true, 0, false},
                                           HintCase{"LeftSome", true, 2, false}),
                         caseName);

// With the engine's report of the join, the hint explains the keys that do
// not match, the header lines set apart (the base's key is its column 1's
// title "code", the master's its column 2's "product", the first master
// key), and tells of the master's duplicates; an engine that reported no
// counts, or reports of an older engine only, leave the plain hint where it
// was.
struct ExplanationCase {
    const char* name;
    bool leftJoin;
    int written;
    std::vector<std::string> report;  // the report channel's bytes, in pieces
    bool olderJob;                    // they come from an engine ended before
    const char* hint;
};

class PreviewExplanationTest : public WithCases<ExplanationCase, DialogPreviewTest> {};

TEST_P(PreviewExplanationTest, HintExplainsTheKeysFromTheReport) {
    const ExplanationCase& c = GetParam();
    loadFiles("code,name,qty\r\nA01,pen,3\r\n", "id,product,price\r\n1,A01,120\r\n");
    pairKeys({0}, {1});
    addOutput(ColumnList::Base, {0, 1});
    addOutput(ColumnList::Master, {2});
    if (c.leftJoin) controller->OnAllBase();
    startedLaunch();
    const int olderJob = lastJob();
    if (c.olderJob) {
        p().OnPreviewRefresh();
        startedLaunch();
    }
    for (const std::string& piece : c.report) p().OnPreviewReport(c.olderJob ? olderJob : lastJob(), piece);
    std::string output;
    for (int i = 0; i < c.written; ++i) output += "A01,pen,120\r\n";
    finish(lastJob(), output, counts(4, 2, c.written));
    EXPECT_EQ(preview.last().hint, c.hint);
    EXPECT_EQ(preview.last().status, "ベースファイルの先頭 4 件から、出力 " + std::to_string(c.written) + " 件");
}

const std::string unmatchedReport =
    "matched 1\nunmatched 3\nunmatched \"code\"\nunmatched \"X01\"\nunmatched \"x02\"\n"
    "near case \"x02\" \"X02\"\nmaster \"product\"\nmaster \"M001\"\nmaster \"M002\"\n";
const std::string noMatchHint = "キーが一致するデータがありません。結合キーの組み合わせが正しいか確かめてください。";

INSTANTIATE_TEST_SUITE_P(
    Reports, PreviewExplanationTest,
    ::testing::Values(
        ExplanationCase{"InnerJoinThatWroteNothing",
                        false, 0,
                        {"matched 0\nunmatched 3\nunmatched \"code\"\nunmatched \"X01\"\n",
                         "master \"product\"\nmaster \"M001\"\nmas", "ter \"M002\"\r\n"},
                        false,
                        "ベースの 2 件中 0 件のキーがマスタにあります。"
                        "ベースのキー X01 はマスタにありません。マスタのキーは M001, M002 などです。"
                        "結合キーの列が正しいか確かめてください。"},
        ExplanationCase{"LeftJoinWithUnmatchedRecords", true, 3, {unmatchedReport}, false,
                        "ベースの 3 件中 1 件のキーがマスタにあります。"
                        "ベースのキー x02 とマスタのキー X02 は大文字と小文字の違いだけです。"},
        ExplanationCase{"LeftJoinWhoseOnlyUnmatchedRecordIsItsHeader", true, 4,
                        {"matched 3\nunmatched 1\nunmatched \"code\"\nmaster \"product\"\n"}, false, ""},
        ExplanationCase{"InnerJoinThatWroteSome", false, 1, {unmatchedReport}, false, ""},
        ExplanationCase{"Duplicates", false, 3,
                        {"matched 3\nunmatched 1\nduplicates 2\nduplicate \"A01\"\nunmatched \"code\"\n"}, false,
                        "マスタに同じキーのデータが 2 件あります。最初のデータが使われます（例: A01）。"},
        ExplanationCase{"NoReportInnerJoin", false, 0, {}, false, noMatchHint.c_str()},
        ExplanationCase{"NoReportLeftJoin", true, 4, {}, false, ""},
        ExplanationCase{"ReportWithoutItsCounts", false, 0, {"unmatched \"X01\"\n"}, false, noMatchHint.c_str()},
        ExplanationCase{"ReportOfAnOlderEngine", false, 0, {unmatchedReport}, true, noMatchHint.c_str()}),
    caseName);

// Keyed on a column titled "code" in both files, the headers match each
// other, as in the samples: the base's header is left out of the matched
// records, the master's of its keys.
TEST_F(DialogPreviewTest, HeadersThatMatchAreLeftOutOfTheExplanation) {
    completeCommand();
    controller->OnAllBase();
    startedLaunch();
    p().OnPreviewReport(lastJob(), "matched 4\nunmatched 1\nunmatched \"C09\"\nmaster \"code\"\nmaster \"A01\"\n");
    finish(lastJob(), "code,name,price\r\nA01,pen,120\r\n", counts(5, 2, 5));
    EXPECT_EQ(preview.last().hint,
              "ベースの 4 件中 3 件のキーがマスタにあります。"
              "ベースのキー C09 はマスタにありません。マスタのキーは A01 などです。"
              "結合キーの列が正しいか確かめてください。");
}

TEST_F(DialogPreviewTest, EngineFailureShowsItsMessageInThePreview) {
    completeCommand();
    startedLaunch();
    const std::string failed =
        "[TABWELD]START:2024/01/02 03:04:05\n"
        "\x83\x7d\x83\x58\x83\x5e\x83\x74\x83\x40\x83\x43\x83\x8b\x82\xaa\x82\x62\x82\x72"
        "\x82\x75\x83\x74\x83\x40\x83\x43\x83\x8b\x82\xc5\x82\xcd\x82\xa0\x82\xe8\x82\xdc"
        "\x82\xb9\x82\xf1";
    const std::string scratch = jobLaunch(lastJob()).arguments[0];
    p().OnPreviewOutput(lastJob(), failed);
    p().OnPreviewFinished(lastJob(), exited(255));
    EXPECT_EQ(preview.last().status,
              "[TABWELD]START:2024/01/02 03:04:05\nマスタファイルがＣＳＶファイルではありません");
    EXPECT_TRUE(preview.last().table.headings.empty());
    EXPECT_TRUE(view.prompts.empty());
    EXPECT_FALSE(exists(scratch));
}

TEST_F(DialogPreviewTest, EngineEndedBySignalSaysSo) {
    completeCommand();
    startedLaunch();
    p().OnPreviewFinished(lastJob(), ProcessEnd{true, 11, "SIGSEGV"});
    EXPECT_NE(preview.last().status.find("SIGSEGV"), std::string::npos) << preview.last().status;
}

// Every change of what the preview depends on makes it again; the engine
// still running is ended, and what it reports afterwards is not shown.
struct ChangeCase {
    const char* name;
    std::function<void(DialogPreviewTest&, DialogController&)> step;
};

class PreviewChangeTest : public WithCases<ChangeCase, DialogPreviewTest> {};

TEST_P(PreviewChangeTest, MakesThePreviewAgainAndDropsTheOlderOne) {
    completeCommand();
    const EngineLaunch older = startedLaunch();
    const int olderJob = lastJob();
    const std::size_t timers = preview.timers.size();
    GetParam().step(*this, *controller);
    EXPECT_EQ(preview.ended, 1);
    EXPECT_FALSE(exists(older.arguments[0]));
    ASSERT_GT(preview.timers.size(), timers);
    const EngineLaunch& newer = startedLaunch();
    EXPECT_NE(lastJob(), olderJob);
    EXPECT_NE(newer.arguments[0], older.arguments[0]);
    // The older engine's late reports change nothing.
    const std::size_t shownBefore = preview.shown.size();
    p().OnPreviewOutput(olderJob, counts(1, 1, 1));
    p().OnPreviewFinished(olderJob, exited(0));
    EXPECT_EQ(preview.shown.size(), shownBefore);
    EXPECT_TRUE(preview.last().running);
    EXPECT_TRUE(p().running());
}

INSTANTIATE_TEST_SUITE_P(
    Changes, PreviewChangeTest,
    ::testing::Values(
        ChangeCase{"Option", [](DialogPreviewTest&, DialogController& c) { c.OnAllBase(); }},
        ChangeCase{"ItemAdded", [](DialogPreviewTest& t, DialogController&) { t.addOutput(ColumnList::Master, {0}); }},
        ChangeCase{"KeyAdded", [](DialogPreviewTest& t, DialogController&) { t.pairKeys({2}, {0}); }},
        ChangeCase{"MasterRewritten",
                   [](DialogPreviewTest& t, DialogController& c) {
                       // Same header, other records: the same path read again.
                       c.OnChangeMasterPath(t.writeFile("master.csv", "id,code,price\r\n2,B02,99,x\r\n"));
                       t.pairKeys({0}, {1});
                   }},
        ChangeCase{"OtherBase",
                   [](DialogPreviewTest& t, DialogController& c) {
                       c.OnChangeBasePath(t.writeFile("base2.csv", "code,name,qty\r\nB02,cap,1\r\n"));
                       t.pairKeys({0}, {1});
                   }}),
    caseName);

// The progress channel's bytes, in the pieces they come in, of the running
// preview's engine and of the one a change has ended just before it.
struct ProgressCase {
    const char* name;
    std::vector<std::pair<bool, std::string>> pieces;  // from the older engine?, bytes
    std::string progress;                              // shown after the last piece
};

class PreviewProgressTest : public WithCases<ProgressCase, DialogPreviewTest> {};

TEST_P(PreviewProgressTest, ShowsTheRunningEnginesPhaseAndPercent) {
    completeCommand();
    startedLaunch();
    const int olderJob = lastJob();
    controller->OnAllBase();
    startedLaunch();
    const int job = lastJob();
    for (const auto& [older, bytes] : GetParam().pieces) p().OnPreviewProgress(older ? olderJob : job, bytes);
    EXPECT_EQ(preview.last().progress, GetParam().progress);
    // The line shows the progress after the status, two blanks between.
    const std::string running = "先頭の出力データを作成しています...";
    EXPECT_EQ(preview.last().statusLine,
              GetParam().progress.empty() ? running : running + "  " + GetParam().progress);
    // The rest of the pane stays as it was while the preview is made.
    EXPECT_TRUE(preview.last().running);
    EXPECT_EQ(preview.last().button, "中止");
    EXPECT_EQ(preview.last().status, running);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, PreviewProgressTest,
    ::testing::Values(ProgressCase{"MasterLoad", {{false, "master 420 1000\n"}}, "マスタ読込中　42%"},
                      ProgressCase{"LineInPieces",
                                   {{false, "mas"}, {false, "ter 999 1000"}, {false, "\nmaster 1000"}},
                                   "マスタ読込中　99%"},
                      ProgressCase{"LatestLineOfAPiece",
                                   {{false, "master 1000 1000\njoin 10 40\n"}},
                                   "結合中　25%"},
                      ProgressCase{"SizeNotKnown", {{false, "master 420 -\n"}}, "マスタ読込中"},
                      ProgressCase{"OlderEngineIgnored", {{true, "master 420 1000\n"}}, ""},
                      ProgressCase{"OlderEngineAmongNewer",
                                   {{false, "master 100 1000\n"}, {true, "master 900 1000\n"}},
                                   "マスタ読込中　10%"},
                      ProgressCase{"NoProgressLine", {{false, "master 42x 1000\n"}}, ""}),
    caseName);

// A report that changes nothing shown is not shown again; the progress is
// gone once the preview has ended, however it ended.
struct ProgressEndCase {
    const char* name;
    std::function<void(DialogPreviewTest&, DialogController&, int job)> end;
};

class PreviewProgressEndTest : public WithCases<ProgressEndCase, DialogPreviewTest> {};

TEST_P(PreviewProgressEndTest, ClearsTheProgress) {
    completeCommand();
    controller->OnChangeOutputPath(dir.path("out.csv"));
    startedLaunch();
    const int job = lastJob();
    p().OnPreviewProgress(job, "master 500 1000\n");
    ASSERT_EQ(preview.last().progress, "マスタ読込中　50%");
    const std::size_t shown = preview.shown.size();
    p().OnPreviewProgress(job, "master 501 1000\n");
    EXPECT_EQ(preview.shown.size(), shown);
    GetParam().end(*this, *controller, job);
    EXPECT_EQ(preview.last().progress, "");
    // Its engine's late lines do not bring it back.
    p().OnPreviewProgress(job, "master 900 1000\n");
    EXPECT_EQ(preview.last().progress, "");
}

INSTANTIATE_TEST_SUITE_P(
    Ends, PreviewProgressEndTest,
    ::testing::Values(
        ProgressEndCase{"Finished",
                        [](DialogPreviewTest& t, DialogController&, int job) {
                            t.finish(job, "code,name,price\r\n", counts(2, 2, 1));
                        }},
        ProgressEndCase{"Failed",
                        [](DialogPreviewTest& t, DialogController&, int job) {
                            t.finish(job, "", "", exited(255));
                        }},
        ProgressEndCase{"StoppedByTheUser",
                        [](DialogPreviewTest& t, DialogController&, int) { t.p().OnPreviewStop(); }},
        ProgressEndCase{"Changed", [](DialogPreviewTest&, DialogController& c, int) { c.OnAllBase(); }},
        ProgressEndCase{"RunStarted", [](DialogPreviewTest&, DialogController& c, int) { c.OnRun(); }}),
    caseName);

TEST_F(DialogPreviewTest, SameCommandAgainDoesNotStartAnotherPreview) {
    completeCommand();
    startedLaunch();
    const std::size_t timers = preview.timers.size();
    controller->OnMatchedOnly();  // the option it already has
    controller->OnChangeOutputPath(dir.path("elsewhere.csv"));
    EXPECT_EQ(preview.timers.size(), timers);
    EXPECT_EQ(preview.ended, 0);
}

// The pane's one button: "中止" while a preview waits for its delay or its
// engine runs, which stops it; "更新" otherwise, which makes it again.
struct ButtonCase {
    const char* name;
    std::function<void(DialogPreviewTest&)> before;  // from a complete command, its timer pending
    bool stops;
};

class PreviewButtonTest : public WithCases<ButtonCase, DialogPreviewTest> {};

TEST_P(PreviewButtonTest, DoesWhatItSays) {
    completeCommand();
    GetParam().before(*this);
    const PreviewShown before = preview.last();
    EXPECT_EQ(before.button, GetParam().stops ? "中止" : "更新");
    const std::size_t launches = preview.launches.size();
    const int ended = preview.ended;
    p().OnPreviewButton();
    if (GetParam().stops) {
        EXPECT_FALSE(preview.last().running);
        EXPECT_EQ(preview.last().button, "更新");
        EXPECT_EQ(preview.last().statusLine, "プレビューを中止しました。");
        EXPECT_FALSE(p().running());
        // Nothing is waiting to start any more.
        p().OnPreviewTimer();
        EXPECT_EQ(preview.launches.size(), launches);
    } else {
        EXPECT_EQ(preview.ended, ended);
        EXPECT_TRUE(preview.last().running);
        EXPECT_EQ(preview.last().button, "中止");
        startedLaunch();
    }
}

INSTANTIATE_TEST_SUITE_P(
    States, PreviewButtonTest,
    ::testing::Values(
        ButtonCase{"Waiting", [](DialogPreviewTest&) {}, true},
        ButtonCase{"EngineRunning", [](DialogPreviewTest& t) { t.p().OnPreviewTimer(); }, true},
        ButtonCase{"Finished",
                   [](DialogPreviewTest& t) {
                       t.p().OnPreviewTimer();
                       t.finish(t.lastJob(), "A01,pen,120\r\n", counts(2, 2, 1));
                   },
                   false},
        ButtonCase{"Failed",
                   [](DialogPreviewTest& t) {
                       t.p().OnPreviewTimer();
                       t.finish(t.lastJob(), "", "", exited(255));
                   },
                   false},
        ButtonCase{"Stopped", [](DialogPreviewTest& t) { t.p().OnPreviewButton(); }, false}),
    caseName);

TEST_F(DialogPreviewTest, UserStopsAndRefreshes) {
    completeCommand();
    const EngineLaunch launch = startedLaunch();
    p().OnPreviewStop();
    EXPECT_EQ(preview.ended, 1);
    EXPECT_FALSE(preview.last().running);
    EXPECT_EQ(preview.last().status, "プレビューを中止しました。");
    EXPECT_FALSE(exists(launch.arguments[0]));
    p().OnPreviewRefresh();
    startedLaunch();
    EXPECT_TRUE(preview.last().running);
}

// An engine's message of several lines shows on the pane's one line, its
// lines joined by a blank; the status keeps them.
TEST_F(DialogPreviewTest, StatusLineIsOneLine) {
    completeCommand();
    std::filesystem::remove(programDirectory() + "TABWELD");
    p().OnPreviewTimer();
    EXPECT_EQ(preview.last().status, "プログラムが存在しないため実行できません。\n" + programDirectory() + "TABWELD");
    EXPECT_EQ(preview.last().statusLine, "プログラムが存在しないため実行できません。 " + programDirectory() + "TABWELD");
}

TEST_F(DialogPreviewTest, RunEndsThePreviewAndItIsMadeAgainAfter) {
    completeCommand();
    controller->OnChangeOutputPath(dir.path("out.csv"));
    startedLaunch();
    controller->OnRun();
    ASSERT_TRUE(controller->running());
    EXPECT_EQ(preview.ended, 1);
    p().OnPreviewTimer();
    EXPECT_EQ(preview.launches.size(), 1u);
    controller->OnEngineFinished(exited(0));
    ASSERT_FALSE(controller->running());
    startedLaunch();
}

TEST_F(DialogPreviewTest, ClosingTheDialogEndsThePreview) {
    completeCommand();
    const EngineLaunch launch = startedLaunch();
    controller->OnCancelCommand();
    EXPECT_TRUE(view.closed);
    EXPECT_EQ(preview.ended, 1);
    EXPECT_FALSE(exists(launch.arguments[0]));
}

// The fold is the controller's: told to the view as the window opens, then
// changed by the pane's button (only when it changes) and unfolded by the
// menu item. Folded or not, the preview is made and shown.
TEST_F(DialogPreviewTest, FoldedPaneStillPreviewsAndTheMenuUnfoldsIt) {
    p().setFolded(true);
    EXPECT_EQ(preview.folds, (std::vector<bool>{true}));
    EXPECT_TRUE(p().folded());
    completeCommand();
    startedLaunch();
    finish(lastJob(), "code,name,price\r\n", counts(2, 2, 1));
    EXPECT_EQ(preview.last().statusLine, "ベースファイルの先頭 2 件から、出力 1 件");
    EXPECT_EQ(preview.last().table.rows.size(), 1u);

    p().OnPreviewFold();  // already folded
    p().OnPreviewUnfold();
    p().OnPreviewUnfold();
    p().OnPreviewFold();
    EXPECT_EQ(preview.folds, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(preview.ended, 0) << "folding does not stop a preview";

    // A change while folded makes the preview again.
    controller->OnAllBase();
    startedLaunch();
    p().OnPreviewCommand();
    EXPECT_EQ(preview.folds.back(), false);
    EXPECT_FALSE(p().folded());
    EXPECT_TRUE(p().running()) << "unfolding keeps the preview being made";
    // Unfolded already, the menu item makes no other change of the fold.
    p().OnPreviewCommand();
    EXPECT_EQ(preview.folds.size(), 4u);
}

TEST_F(DialogPreviewTest, MissingEngineOrBaseIsSaidInThePreview) {
    completeCommand();
    std::filesystem::remove(programDirectory() + "TABWELD");
    p().OnPreviewTimer();
    EXPECT_TRUE(preview.launches.empty());
    EXPECT_EQ(preview.last().status,
              "プログラムが存在しないため実行できません。\n" + programDirectory() + "TABWELD");
    installEngine();
    std::filesystem::remove(state().basePath);
    p().OnPreviewRefresh();
    p().OnPreviewTimer();
    EXPECT_TRUE(preview.launches.empty());
    EXPECT_EQ(preview.last().status, "ベースファイルのオープンに失敗しました。");
    EXPECT_TRUE(view.prompts.empty());
}

}  // namespace
}  // namespace tabweld::gui::test
