// End-to-end runs of the built TABWELD program over small files: the console
// bytes (timestamps masked), the exit status and the output file, byte for
// byte, for completed runs, runs that fail with a message, and argument lists
// that get the usage text. Faults of the surroundings (full disk, missing
// permissions, streams, an output that names an input) are the fault tests'.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "console_text.h"
#include "engine_process.h"
#include "messages.h"
#include "sample_files.h"
#include "scratch_dir.h"

namespace tabweld::testing {
namespace {

const std::string kWideField(5000, 'z');

// A scratch directory holding the input files the cases name, and the run of
// the program on an argument list.
class CliTest : public ::testing::Test {
protected:
    void SetUp() override {
        writeFile(dir_.path("BASE.CSV"), kBase);
        writeFile(dir_.path("MAST.CSV"), kMaster);
        writeFile(dir_.path("EMPTY.CSV"), "");
        // Two records, then a last line without its line end.
        writeFile(dir_.path("HALF.CSV"), "A01,x\r\nB02,y\r\nA01");
        writeFile(dir_.path("NOTCSV.CSV"), "a,b\r\nc,d");
        // A joined record: its first line is short, the second would overflow
        // the longest record.
        writeFile(dir_.path("LONG.CSV"), "A01,x\r\nB02\n" + std::string(64000, 'y') + "\r\n");
        writeFile(dir_.path("WIDE.CSV"), "A01," + kWideField + "\r\n");
        ASSERT_EQ(::mkdir(dir_.path("DIR").c_str(), 0755), 0);
    }

    // A name of the scratch directory's, or an absolute path as it is.
    std::string resolve(const std::string& name) const {
        return name.starts_with("/") ? name : dir_.path(name);
    }

    // Runs the program; the console with its timestamps masked.
    static EngineRun run(const std::vector<std::string>& args) {
        EngineRun result = runEngine(args);
        result.console = maskTimestamps(result.console);
        return result;
    }

    ScratchDir dir_;
};

// Runs that complete: three counts, exit status 0 and the output file.
struct CompletedCase {
    const char* name = "";
    std::string base = "BASE.CSV";
    std::string items = kItems;
    std::vector<std::string> option = {};
    unsigned long long inputCount = 0;
    unsigned long long masterCount = 0;
    unsigned long long outputCount = 0;
    std::string written;
    // An older file of the output's name, there before the run.
    std::optional<std::string> older = std::nullopt;
};

// An older output far longer than the new one: none of it may be left over.
const std::string kOlderOutput = [] {
    std::string text;
    for (int i = 0; i < 20000; ++i) text += "an older result\r\n";
    return text;
}();

void PrintTo(const CompletedCase& c, std::ostream* os) { *os << c.name; }

class CliCompletedRunTest : public CliTest, public ::testing::WithParamInterface<CompletedCase> {};

TEST_P(CliCompletedRunTest, PrintsCountsAndWritesOutput) {
    const CompletedCase& c = GetParam();
    std::vector<std::string> args = {resolve(c.base), resolve("MAST.CSV"), resolve("OUT.CSV"), kKeys, c.items};
    args.insert(args.end(), c.option.begin(), c.option.end());
    if (c.older) writeFile(resolve("OUT.CSV"), *c.older);

    const EngineRun r = run(args);

    EXPECT_EQ(r.console, completedRun(c.inputCount, c.masterCount, c.outputCount));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(readFile(resolve("OUT.CSV")), c.written);
}

INSTANTIATE_TEST_SUITE_P(
    Completed, CliCompletedRunTest,
    ::testing::Values(
        CompletedCase{.name = "InnerJoinOfWorkedExample",
                      .inputCount = 5, .masterCount = 4, .outputCount = 4, .written = kInnerJoinOutput},
        CompletedCase{.name = "LeftJoinUpperCaseOption", .option = {"-L"},
                      .inputCount = 5, .masterCount = 4, .outputCount = 5, .written = kLeftJoinOutput},
        CompletedCase{.name = "LeftJoinLowerCaseOption", .option = {"-l"},
                      .inputCount = 5, .masterCount = 4, .outputCount = 5, .written = kLeftJoinOutput},
        CompletedCase{.name = "EmptyBaseFileCompletes", .base = "EMPTY.CSV", .items = "[B1]",
                      .inputCount = 0, .masterCount = 4, .outputCount = 0, .written = ""},
        CompletedCase{.name = "OlderOutputReplacedWhole", .inputCount = 5, .masterCount = 4, .outputCount = 4,
                      .written = kInnerJoinOutput, .older = kOlderOutput},
        CompletedCase{.name = "OlderOutputEmptiedWhenNothingJoins", .base = "EMPTY.CSV", .items = "[B1]",
                      .inputCount = 0, .masterCount = 4, .outputCount = 0, .written = "", .older = kOlderOutput},
        CompletedCase{.name = "FieldOver4095BytesWrittenWhole", .base = "WIDE.CSV", .items = "[B2,M3]",
                      .inputCount = 1, .masterCount = 4, .outputCount = 1, .written = kWideField + ",120\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Runs that fail: one message (after the START line once the files are
// open), exit status 255, the inputs unchanged.
struct FailureCase {
    const char* name = "";
    std::string base = "BASE.CSV";
    std::string master = "MAST.CSV";
    std::string output = "OUT.CSV";
    std::string keys = kKeys;
    std::string items = "[B1]";
    const char* message = "";  // UTF-8
    bool afterStart = false;
    // The output file afterwards; none: the run creates none.
    std::optional<std::string> written = std::nullopt;
    // An older file of the output's name, there before the run.
    std::optional<std::string> older = std::nullopt;
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class CliFailureTest : public CliTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(CliFailureTest, PrintsOneMessageAndExits255) {
    const FailureCase& c = GetParam();
    const std::string output = resolve(c.output);
    if (c.older) writeFile(output, *c.older);
    const bool outputWasThere = exists(output);

    const EngineRun r = run({resolve(c.base), resolve(c.master), output, c.keys, c.items});

    EXPECT_EQ(r.console, (c.afterStart ? kStartLine : "") + cp932(c.message));
    EXPECT_EQ(r.status, 255);
    if (c.written) {
        EXPECT_EQ(readFile(output), *c.written);
    } else {
        EXPECT_EQ(exists(output), outputWasThere);
    }
    EXPECT_EQ(readFile(resolve("BASE.CSV")), kBase);
    EXPECT_EQ(readFile(resolve("MAST.CSV")), kMaster);
}

INSTANTIATE_TEST_SUITE_P(
    Failed, CliFailureTest,
    ::testing::Values(
        FailureCase{.name = "JoinKeysWrong", .keys = "(1)", .message = "結合項目に誤りがあります。"},
        FailureCase{.name = "BothTextsWrongReportsJoinKeys", .keys = "(1)", .items = "[X1]",
                    .message = "結合項目に誤りがあります。"},
        FailureCase{.name = "ItemsCheckedBeforeAnyFile", .base = "MISSING.CSV", .items = "[B1",
                    .message = "出力項目に誤りがあります。"},
        FailureCase{.name = "ItemColumnZero", .items = "[M2,B]", .message = "出力項目に誤りがあります。"},
        FailureCase{.name = "BaseMissing", .base = "MISSING.CSV", .message = "ベースファイルのオープンに失敗しました。"},
        FailureCase{.name = "BaseIsDirectory", .base = "DIR", .message = "ベースファイルのオープンに失敗しました。"},
        FailureCase{.name = "MasterMissing", .master = "MISSING.CSV",
                    .message = "マスタファイルのオープンに失敗しました。"},
        FailureCase{.name = "MasterIsDirectory", .master = "DIR", .message = "マスタファイルのオープンに失敗しました。"},
        FailureCase{.name = "OutputCannotBeCreated", .output = "NODIR/OUT.CSV",
                    .message = "出力ファイルのオープンに失敗しました。"},
        FailureCase{.name = "OutputIsDirectory", .output = "DIR", .message = "出力ファイルのオープンに失敗しました。"},
        FailureCase{.name = "MasterNotCsvLeavesOutputEmpty", .master = "NOTCSV.CSV",
                    .message = "マスタファイルがＣＳＶファイルではありません", .afterStart = true, .written = ""},
        FailureCase{.name = "MasterNotCsvEmptiesAnOlderOutput", .master = "NOTCSV.CSV",
                    .message = "マスタファイルがＣＳＶファイルではありません", .afterStart = true, .written = "",
                    .older = kOlderOutput},
        FailureCase{.name = "BaseNotCsvReplacesAnOlderOutput", .base = "HALF.CSV", .items = "[B2,M3]",
                    .message = "ベースファイルがＣＳＶファイルではありません", .afterStart = true,
                    .written = "x,120\r\ny,\r\n", .older = kOlderOutput},
        FailureCase{.name = "BaseNotCsvKeepsRecordsWrittenBefore", .base = "HALF.CSV", .items = "[B2,M3]",
                    .message = "ベースファイルがＣＳＶファイルではありません", .afterStart = true,
                    .written = "x,120\r\ny,\r\n"},
        FailureCase{.name = "RecordOver63999BytesIsNotCsv", .base = "LONG.CSV", .items = "[B2]",
                    .message = "ベースファイルがＣＳＶファイルではありません", .afterStart = true,
                    .written = "x\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Argument lists that get the usage text: the first `arguments` of a valid
// five, then `extra`. Nothing is opened or created.
struct UsageCase {
    const char* name = "";
    size_t arguments = 5;
    std::vector<std::string> extra = {};
};

void PrintTo(const UsageCase& c, std::ostream* os) { *os << c.name; }

class CliUsageTest : public CliTest, public ::testing::WithParamInterface<UsageCase> {};

TEST_P(CliUsageTest, PrintsUsageAndCreatesNothing) {
    const UsageCase& c = GetParam();
    const std::vector<std::string> valid = {resolve("BASE.CSV"), resolve("MAST.CSV"), resolve("OUT.CSV"), kKeys,
                                            "[B1]"};
    std::vector<std::string> args(valid.begin(), valid.begin() + static_cast<std::ptrdiff_t>(c.arguments));
    args.insert(args.end(), c.extra.begin(), c.extra.end());

    const EngineRun r = run(args);

    EXPECT_EQ(r.console, messageBytes(Message::kUsage));
    EXPECT_EQ(r.status, 255);
    EXPECT_FALSE(exists(resolve("OUT.CSV")));
}

INSTANTIATE_TEST_SUITE_P(
    WrongArguments, CliUsageTest,
    ::testing::Values(UsageCase{.name = "NoArguments", .arguments = 0},
                      UsageCase{.name = "FourArguments", .arguments = 4},
                      UsageCase{.name = "SevenArguments", .extra = {"-L", "-L"}},
                      UsageCase{.name = "OptionWithTrailingBlank", .extra = {"-L "}},
                      UsageCase{.name = "OptionWithDoubledHyphen", .extra = {"--L"}},
                      UsageCase{.name = "OptionWithoutHyphen", .extra = {"L"}},
                      UsageCase{.name = "EmptyOption", .extra = {""}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tabweld::testing
