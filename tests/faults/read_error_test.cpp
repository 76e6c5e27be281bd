// A read error part-way through an input file is no end of input: the run
// ends with a message that names the file and exit status 255, after the
// START line and without counts. /proc/self/mem is a file that opens but
// fails every read at its start (nothing is mapped at address 0) with EIO.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "console_text.h"
#include "engine_process.h"
#include "sample_files.h"
#include "scratch_dir.h"

namespace tabweld::testing {
namespace {

struct ReadErrorCase {
    const char* name;
    bool baseFails;  // otherwise the master fails
    const char* message;
};

// Test names and failure messages show the case by its name.
void PrintTo(const ReadErrorCase& c, std::ostream* os) { *os << c.name; }

class ReadErrorTest : public ::testing::TestWithParam<ReadErrorCase> {};

TEST_P(ReadErrorTest, NamesTheFileThatFailed) {
    ScratchDir dir;
    writeFile(dir.path("base.csv"), kBase);
    writeFile(dir.path("master.csv"), kMaster);
    const ReadErrorCase& c = GetParam();
    const std::string failing = "/proc/self/mem";

    const EngineRun run = runEngine({c.baseFails ? failing : dir.path("base.csv"),
                                     c.baseFails ? dir.path("master.csv") : failing,
                                     dir.path("out.csv"), kKeys, kItems, "-L"});

    EXPECT_EQ(run.status, 255);
    EXPECT_EQ(maskTimestamps(run.console), kStartLine + cp932(c.message));
    EXPECT_EQ(readFile(dir.path("out.csv")), "");
}

INSTANTIATE_TEST_SUITE_P(
    Input, ReadErrorTest,
    ::testing::Values(ReadErrorCase{"Base", true, "ベースファイルの読み込みに失敗しました。"},
                      ReadErrorCase{"Master", false, "マスタファイルの読み込みに失敗しました。"}),
    [](const auto& info) { return std::string(info.param.name); });

// Reads of the base file give its first bytes, then fail (a preloaded
// library injects the error): the whole records among those bytes are
// joined before the failure is reported, as reading one record at a time
// would have, whatever the block the failure falls in.
TEST(ReadErrorAfterDataTest, JoinsTheRecordsReadBeforeTheFailure) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizers' runtime must come first: no library can be preloaded";
#else
    ScratchDir dir;
    const std::string base = kBase + manyBaseRecords(40000);
    writeFile(dir.path("base.csv"), base);
    writeFile(dir.path("master.csv"), kMaster);
    const std::vector<std::string> args = {dir.path("base.csv"), dir.path("master.csv"), dir.path("out.csv"),
                                           kKeys, kItems, "-L"};
    ASSERT_EQ(runEngine(args).status, 0);
    const std::string complete = readFile(dir.path("out.csv"));

    // Failing after 100 bytes, inside the first block, and after 1.5 MB,
    // with a block joined.
    for (const size_t failAfter : {size_t{100}, size_t{1500000}}) {
        EngineOptions options;
        options.inChild = [&] {
            ::setenv("LD_PRELOAD", TABWELD_FAULT_SHIM, 1);
            ::setenv("TABWELD_FAIL_READ_PATH", dir.path("base.csv").c_str(), 1);
            ::setenv("TABWELD_FAIL_READ_AFTER", std::to_string(failAfter).c_str(), 1);
            return true;
        };
        const EngineRun run = runEngine(args, options);
        EXPECT_EQ(run.status, 255);
        EXPECT_EQ(maskTimestamps(run.console), kStartLine + cp932("ベースファイルの読み込みに失敗しました。"));
        // The records that end within the bytes read: all joined (left join:
        // one output record each).
        const std::string read = base.substr(0, failAfter);
        const size_t wholeRecords = static_cast<size_t>(std::count(read.begin(), read.end(), '\n'));
        const std::string output = readFile(dir.path("out.csv"));
        EXPECT_EQ(static_cast<size_t>(std::count(output.begin(), output.end(), '\n')), wholeRecords) << failAfter;
        EXPECT_TRUE(output == complete.substr(0, output.size())) << failAfter;
    }
#endif
}

}  // namespace
}  // namespace tabweld::testing
