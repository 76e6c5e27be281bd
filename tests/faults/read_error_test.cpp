// A read error part-way through an input file is no end of input: the run
// ends with a message that names the file and exit status 255, after the
// START line and without counts. /proc/self/mem is a file that opens but
// fails every read at its start (nothing is mapped at address 0) with EIO.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace tabweld::testing
