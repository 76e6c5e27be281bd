// Every allocation of a small run failed in turn: a preloaded library
// (fault_injection_shim.cpp) fails the n-th allocation, for every n from the first
// to the last one of the run. Each run must either end with
// "領域を取得できません。\n" and 255, or give exactly the result of a run
// without failures; never a crash, an abort or another message. Output left
// by a failed run holds whole records only, and nothing of an older output
// file of the same name once the run has started.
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

struct OutputBefore {
    const char* name;
    bool older;  // an older output file is there before each run
};

void PrintTo(const OutputBefore& c, std::ostream* os) { *os << c.name; }

class AllocationFailureTest : public ::testing::TestWithParam<OutputBefore> {};

TEST_P(AllocationFailureTest, EveryFailedAllocationIsTheMemoryMessage) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizers own malloc: no other allocator can be preloaded";
#else
    const OutputBefore& c = GetParam();
    ScratchDir dir;
    // Longer than the run's output, and no prefix of it: what is left of it
    // shows.
    std::string older;
    for (int i = 0; i < 20000; ++i) older += "an older result\r\n";
    auto prepareOutput = [&] {
        ::unlink(dir.path("out.csv").c_str());
        if (c.older) writeFile(dir.path("out.csv"), older);
    };
    writeFile(dir.path("base.csv"), kBase + manyBaseRecords(2000));
    writeFile(dir.path("master.csv"), kMaster);
    const std::vector<std::string> args = {dir.path("base.csv"), dir.path("master.csv"), dir.path("out.csv"),
                                           kKeys, kItems, "-L"};
    const std::string countFile = dir.path("count");
    prepareOutput();
    const EngineRun clean = runFailingAllocation(args, 0, countFile);
    ASSERT_EQ(clean.status, 0) << clean.console;
    const std::string cleanOutput = readFile(dir.path("out.csv"));
    const long total = std::atol(readFile(countFile).c_str());
    ASSERT_GT(total, 10);

    const std::string noMemory = cp932("領域を取得できません。\n");
    int failures = 0;
    for (long n = 1; n <= total + 2; ++n) {
        prepareOutput();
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
            // A run that failed before it started may not have reached the
            // output at all; one that started has emptied the older file.
            if (c.older && console == noMemory && output == older) continue;
            EXPECT_TRUE(output == cleanOutput.substr(0, output.size())) << where;
            EXPECT_TRUE(output.empty() || output.ends_with("\r\n")) << where;
        }
    }
    // The failures must reach the run, not only fall where they do no harm.
    EXPECT_GT(failures, 0);
#endif
}

INSTANTIATE_TEST_SUITE_P(Outputs, AllocationFailureTest,
                         ::testing::Values(OutputBefore{"NoOutputBefore", false},
                                           OutputBefore{"OlderOutputBefore", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tabweld::testing
