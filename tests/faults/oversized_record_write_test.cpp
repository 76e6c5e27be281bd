// Output records too large for what a block's output may hold are written to
// the output piece by piece, as they are composed: a write that fails inside
// one (here at the file size limit) still leaves the output ending after the
// last whole record, reported like any failed write.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <string>

#include "console_text.h"
#include "engine_process.h"
#include "scratch_dir.h"

namespace tabweld::testing {
namespace {

TEST(OversizedRecordWriteTest, FailedWriteInsideARecordKeepsWholeRecords) {
    ScratchDir dir;
    // Records of the key k give 4.8 MB of output each, those of s a few bytes.
    std::string base;
    for (int i = 0; i < 3; ++i) base += "s,1\r\nk,2\r\ns,3\r\n";
    writeFile(dir.path("base.csv"), base);
    writeFile(dir.path("master.csv"), "k," + std::string(12000, 'v') + "\r\ns,x\r\n");
    std::string items = "[B2";
    for (int i = 0; i < 400; ++i) items += ",M2";
    items += "]";
    const std::vector<std::string> args = {dir.path("base.csv"), dir.path("master.csv"), dir.path("full.csv"),
                                           "(1)(1)", items};
    ASSERT_EQ(runEngine(args).status, 0);
    const std::string complete = readFile(dir.path("full.csv"));

    // Halfway through the second large record.
    const rlim_t limit = complete.find("\r\n2,", complete.find("\r\n2,") + 2) + 2400000;
    ASSERT_LT(limit, complete.size());
    EngineOptions options;
    options.inChild = [limit] {
        const rlimit fileSize{limit, limit};
        return ::setrlimit(RLIMIT_FSIZE, &fileSize) == 0;
    };
    std::vector<std::string> cutArgs = args;
    cutArgs[2] = dir.path("out.csv");
    const EngineRun run = runEngine(cutArgs, options);

    EXPECT_EQ(run.status, 255);
    EXPECT_EQ(maskTimestamps(run.console), kStartLine + cp932("出力ファイルの書き込みに失敗しました。"));
    // Every record that ended below the limit, and nothing of the one cut.
    const std::string written = readFile(dir.path("out.csv"));
    const size_t wholeRecords = complete.rfind("\r\n", limit - 2) + 2;
    EXPECT_TRUE(written == complete.substr(0, wholeRecords)) << written.size() << " bytes written of " << complete.size();
}

}  // namespace
}  // namespace tabweld::testing
