// The preview against the real engine: the controller's preview started on
// the built TABWELD (copied beside the dialog program), and the same engine
// run by the test with the same command on the same head of the base file.
// The preview's rows must be exactly the records that run writes, and its
// counts the counts that run prints: for a left join, an inner join with
// matches, an inner join with none (the hint), and a base file longer than
// the head whose quoted fields hold line breaks and commas.
#include "controller_fixture.h"
#include "base_head.h"
#include "command_line.h"
#include "dialog_texts.h"
#include "engine_counts.h"
#include "preview_table.h"

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <optional>

namespace tabweld::gui::test {
namespace {

using tabweld::testing::readFile;

// The preview pane played by the test, with the real engine: the
// engine's reports come on its process's thread and are queued; the test
// hands them to the preview on its own thread, as a front end's event loop
// does. The head the preview wrote is kept before the preview removes it.
class EnginePreviewView final : public PreviewView {
public:
    explicit EnginePreviewView(DialogPreview& preview) : preview_(preview) {}
    ~EnginePreviewView() override { process_.reset(); }

    std::vector<PreviewShown> shown;
    std::string head;                   // the bytes of the head the engine was given
    std::optional<EngineLaunch> launch;  // the last launch

    void setPreviewFolded(bool) override {}
    void showPreview(const PreviewShown& s) override { shown.push_back(s); }
    bool startPreviewEngine(int job, const EngineLaunch& l) override {
        launch = l;
        head = readFile(l.arguments[0]);
        process_ = std::make_unique<EngineProcess>();
        return process_->start(
            l,
            [this, job](std::string_view bytes) {
                push(Report{job, std::string(bytes), std::nullopt});
            },
            [this, job](const ProcessEnd& end) { push(Report{job, {}, end}); });
    }
    void endPreviewEngine() override { process_.reset(); }
    void startPreviewTimer(int) override {}

    // Hands the engine's reports to the preview until its end has been
    // handed; false when it did not come within a generous bound.
    bool deliverUntilEnd() {
        const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        for (;;) {
            std::deque<Report> reports;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                if (!changed_.wait_until(lock, until, [this] { return !reports_.empty(); })) return false;
                reports.swap(reports_);
            }
            for (const Report& report : reports) {
                if (!report.end) {
                    preview_.OnPreviewOutput(report.job, report.output);
                    continue;
                }
                preview_.OnPreviewFinished(report.job, *report.end);
                return true;
            }
        }
    }

private:
    struct Report {
        int job;
        std::string output;
        std::optional<ProcessEnd> end;
    };
    void push(Report report) {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            reports_.push_back(std::move(report));
        }
        changed_.notify_one();
    }

    DialogPreview& preview_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Report> reports_;
    std::unique_ptr<EngineProcess> process_;
};

// How a run of the engine by the test ended.
struct EngineRun {
    int status = -1;  // the exit status; -1 when ended by a signal or not at all
    std::string console;
};

// Runs `program` with `arguments` to its end: its console text and exit
// status, through the dialog's own process layer.
EngineRun runToEnd(const std::string& program, std::vector<std::string> arguments) {
    std::mutex mutex;
    std::condition_variable ended;
    EngineRun run;
    std::optional<ProcessEnd> end;
    EngineProcess process;
    EngineLaunch launch;
    launch.program = program;
    launch.arguments = std::move(arguments);
    const bool started = process.start(
        launch,
        [&](std::string_view bytes) {
            const std::lock_guard<std::mutex> lock(mutex);
            run.console.append(bytes);
        },
        [&](const ProcessEnd& e) {
            const std::lock_guard<std::mutex> lock(mutex);
            end = e;
            ended.notify_one();
        });
    EXPECT_TRUE(started);
    std::unique_lock<std::mutex> lock(mutex);
    EXPECT_TRUE(ended.wait_for(lock, std::chrono::minutes(2), [&] { return end.has_value(); }));
    run.status = end && !end->signalled ? end->code : -1;
    return run;
}

// A base file of 80 records after its header, longer than the head: keys
// K0 to K3 in turn, each name quoted and holding a comma and a line break.
std::string quotedBase() {
    std::string base = "code,name,qty\r\n";
    for (int i = 0; i < 80; ++i)
        base.append("K")
            .append(std::to_string(i % 4))
            .append(",\"name ")
            .append(std::to_string(i))
            .append(",\nsecond line\",")
            .append(std::to_string(i))
            .append("\r\n");
    return base;
}
// Two of its keys in the master, one with a quoted maker holding a comma.
const std::string quotedMaster = "id,code,price,maker\r\n1,K1,100,\"A, Co\"\r\n2,K2,200,B\r\n";

struct EngineCase {
    const char* name;
    bool samples;  // the sample files of examples/, else the quoted fixture
    bool leftJoin;
    int baseKeyRow;  // the base column paired with the master's code (row 1)
    std::size_t baseRecords;
    std::size_t written;
};

class PreviewEngineTest : public WithCases<EngineCase> {
protected:
    PreviewEngineTest() : preview(controller->preview()) {
        std::filesystem::copy_file(TABWELD_ENGINE_PATH, programDirectory() + "TABWELD",
                                   std::filesystem::copy_options::overwrite_existing);
        preview.setView(&engineView);
        preview.setDelay(0);
    }
    ~PreviewEngineTest() override { preview.setView(nullptr); }

    DialogPreview& preview;
    EnginePreviewView engineView{preview};
};

TEST_P(PreviewEngineTest, RowsAndCountsAreThoseOfARunOnTheSameHead) {
    const EngineCase& c = GetParam();
    if (c.samples) {
        controller->OnChangeBasePath(TABWELD_EXAMPLES_DIR "/BASE.CSV");
        controller->OnChangeMasterPath(TABWELD_EXAMPLES_DIR "/MAST.CSV");
    } else {
        controller->OnChangeBasePath(writeFile("base.csv", quotedBase()));
        controller->OnChangeMasterPath(writeFile("master.csv", quotedMaster));
    }
    pairKeys({c.baseKeyRow}, {1});
    addOutput(ColumnList::Base, {0, 1});
    addOutput(ColumnList::Master, {2, 3});
    addOutput(ColumnList::Base, {2});
    if (c.leftJoin) controller->OnAllBase();
    const std::string outputPath = dir.path("out.csv");
    controller->OnChangeOutputPath(outputPath);

    preview.OnPreviewTimer();
    ASSERT_TRUE(engineView.launch) << "the preview's engine did not start";
    ASSERT_TRUE(engineView.deliverUntilEnd()) << "the preview's engine did not end";
    const PreviewShown& shown = engineView.shown.back();
    ASSERT_FALSE(shown.running) << shown.status;
    // The head is the model's own head of the base file.
    const BaseHead head = readBaseHead(state().basePath);
    EXPECT_EQ(engineView.head, head.bytes);
    EXPECT_EQ(head.records, c.baseRecords);

    // The same command, run by the test on that head, into a file of its own.
    const std::string headPath = writeFile("head.csv", engineView.head);
    const std::string runOutput = dir.path("run.csv");
    std::vector<std::string> arguments = engineArguments(state());
    arguments[0] = headPath;
    arguments[2] = runOutput;
    const EngineRun run = runToEnd(state().enginePath, arguments);
    ASSERT_EQ(run.status, 0) << run.console;
    const std::optional<EngineCounts> counts = parseEngineCounts(run.console);
    ASSERT_TRUE(counts) << run.console;
    EXPECT_EQ(counts->input, c.baseRecords);
    EXPECT_EQ(counts->output, c.written);

    EXPECT_EQ(shown.status, formatText(DialogText::PreviewCounts,
                                       {std::to_string(counts->input), std::to_string(counts->output)}));
    const std::string written = readFile(runOutput);
    EXPECT_EQ(shown.table.headings, previewHeadings(state().outputColumns));
    EXPECT_EQ(shown.table.rows, previewRows(written, 5));
    EXPECT_EQ(shown.table.rows.size(), c.written);
    EXPECT_EQ(shown.hint, c.written == 0 && !c.leftJoin ? dialogText(DialogText::PreviewNoMatch) : "");
    // Neither the output file nor the scratch files are left behind.
    EXPECT_FALSE(tabweld::testing::exists(outputPath));
    EXPECT_FALSE(tabweld::testing::exists(engineView.launch->arguments[0]));
    EXPECT_FALSE(tabweld::testing::exists(engineView.launch->arguments[2]));
}

INSTANTIATE_TEST_SUITE_P(
    Joins, PreviewEngineTest,
    ::testing::Values(
        // The samples: five base records (the header among them), four of
        // which find their code in the master.
        EngineCase{"SamplesLeftJoin", true, true, 0, 5, 5},
        EngineCase{"SamplesInnerJoin", true, false, 0, 5, 4},
        // The base's names paired with the master's codes: no match.
        EngineCase{"SamplesInnerJoinWithoutMatches", true, false, 1, 5, 0},
        // The head: the header and the first 49 records; the header and
        // the records keyed K1 and K2 find theirs.
        EngineCase{"QuotedFieldsLeftJoin", false, true, 0, 50, 50},
        EngineCase{"QuotedFieldsInnerJoin", false, false, 0, 50, 25}),
    caseName);

// The rows of the samples' inner join, as the table shows them.
TEST_F(DialogControllerTest, PreviewOfTheSamplesShowsTheirJoinedRecords) {
    std::filesystem::copy_file(TABWELD_ENGINE_PATH, programDirectory() + "TABWELD");
    DialogPreview& preview = controller->preview();
    EnginePreviewView engineView(preview);
    preview.setView(&engineView);
    controller->OnChangeBasePath(TABWELD_EXAMPLES_DIR "/BASE.CSV");
    controller->OnChangeMasterPath(TABWELD_EXAMPLES_DIR "/MAST.CSV");
    pairKeys({0}, {1});
    addOutput(ColumnList::Base, {0, 1});
    addOutput(ColumnList::Master, {2, 3});
    addOutput(ColumnList::Base, {2});
    preview.OnPreviewTimer();
    ASSERT_TRUE(engineView.deliverUntilEnd());
    const PreviewShown& shown = engineView.shown.back();
    EXPECT_EQ(shown.status, "ベースファイルの先頭 5 件から、出力 4 件");
    EXPECT_EQ(shown.table.headings,
              (std::vector<std::string>{"B1 code", "B2 name", "M3 price", "M4 maker", "B3 qty"}));
    EXPECT_EQ(shown.table.rows, (std::vector<std::vector<std::string>>{
                                    {"code", "name", "price", "maker", "qty"},
                                    {"A01", "ペン", "120", "東京文具", "3"},
                                    {"B02", "\"インク, 黒\"", "", "", "5"},
                                    {"A01", "パッド", "120", "東京文具", "1"}}));
    preview.setView(nullptr);
}

}  // namespace
}  // namespace tabweld::gui::test
