// Every allocation of a small run failed in turn: a preloaded library
// (fault_injection_shim.cpp) fails the n-th allocation, for every n from the first
// to the last one of the run. Each run must either end with
// "領域を取得できません。\n" and 255, or give exactly the result of a run
// without failures; never a crash, an abort or another message. Output left
// by a failed run holds whole records only.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "console_text.h"
#include "engine_process.h"
#include "sample_files.h"
#include "scratch_dir.h"

namespace tabweld::testing {
namespace {

// Unused where the sanitizers skip the test.
[[maybe_unused]] EngineRun runFailingAllocation(const std::vector<std::string>& args, long n, const std::string& countFile) {
    EngineOptions options;
    options.inChild = [n, &countFile] {
        ::setenv("LD_PRELOAD", TABWELD_FAULT_SHIM, 1);
        ::setenv("TABWELD_FAIL_ALLOCATION", std::to_string(n).c_str(), 1);
        ::setenv("TABWELD_ALLOCATION_COUNT_FILE", countFile.c_str(), 1);
        return true;
    };
    return runEngine(args, options);
}

TEST(AllocationFailureTest, EveryFailedAllocationIsTheMemoryMessage) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizers own malloc: no other allocator can be preloaded";
#else
    ScratchDir dir;
    writeFile(dir.path("base.csv"), kBase + manyBaseRecords(2000));
    writeFile(dir.path("master.csv"), kMaster);
    const std::vector<std::string> args = {dir.path("base.csv"), dir.path("master.csv"), dir.path("out.csv"),
                                           kKeys, kItems, "-L"};
    const std::string countFile = dir.path("count");
    const EngineRun clean = runFailingAllocation(args, 0, countFile);
    ASSERT_EQ(clean.status, 0) << clean.console;
    const std::string cleanOutput = readFile(dir.path("out.csv"));
    const long total = std::atol(readFile(countFile).c_str());
    ASSERT_GT(total, 10);

    const std::string noMemory = cp932("領域を取得できません。\n");
    int failures = 0;
    for (long n = 1; n <= total + 2; ++n) {
        ::unlink(dir.path("out.csv").c_str());
        const EngineRun run = runFailingAllocation(args, n, countFile);
        const std::string where = "allocation " + std::to_string(n) + " of " + std::to_string(total);
        if (run.status == 0) {
            EXPECT_EQ(maskTimestamps(run.console), maskTimestamps(clean.console)) << where;
            EXPECT_TRUE(readFile(dir.path("out.csv")) == cleanOutput) << where;
            continue;
        }
        ++failures;
        ASSERT_EQ(run.status, 255) << where << ": " << run.console;
        const std::string console = maskTimestamps(run.console);
        EXPECT_TRUE(console == noMemory || console == kStartLine + noMemory) << where << ": " << console;
        if (exists(dir.path("out.csv"))) {
            const std::string output = readFile(dir.path("out.csv"));
            EXPECT_TRUE(output == cleanOutput.substr(0, output.size())) << where;
            EXPECT_TRUE(output.empty() || output.ends_with("\r\n")) << where;
        }
    }
    // The failures must reach the run, not only fall where they do no harm.
    EXPECT_GT(failures, 0);
#endif
}

}  // namespace
}  // namespace tabweld::testing
