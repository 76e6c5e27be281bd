// Memory exhausted during the join pass, under a range of address-space
// limits: a run either completes with the same output as without a limit, or
// ends with "領域を取得できません。\n" and 255, its output then holding
// exactly whole records from the start of the complete output, never a torn
// one.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <string>

#include "console_text.h"
#include "engine_process.h"
#include "sample_files.h"
#include "scratch_dir.h"

namespace tabweld::testing {
namespace {

TEST(JoinMemoryTest, OutputHoldsOnlyWholeRecords) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves terabytes of address space: no limit can be set";
#else
    ScratchDir dir;
    writeFile(dir.path("base.csv"), kBase + manyBaseRecords(100000));
    writeFile(dir.path("master.csv"), kMaster);
    // Output records ten times as long as the base records: each block's
    // output grows to many megabytes while it is composed.
    const std::string items = "[B1,B2,B2,B2,B2,B2,B2,B2,B2,B2,B2,M3,B3]";
    const std::vector<std::string> args = {dir.path("base.csv"), dir.path("master.csv"), dir.path("out.csv"),
                                           kKeys, items, "-L"};
    ASSERT_EQ(runEngine(args).status, 0);
    const std::string complete = readFile(dir.path("out.csv"));

    const std::string noMemory = cp932("領域を取得できません。\n");
    int failedWithOutput = 0;
    for (rlim_t mib = 20; mib <= 120; mib += 4) {
        EngineOptions options;
        options.inChild = [mib] {
            const rlimit limit{mib << 20, mib << 20};
            return ::setrlimit(RLIMIT_AS, &limit) == 0;
        };
        const EngineRun run = runEngine(args, options);
        const std::string output = readFile(dir.path("out.csv"));
        const std::string where = std::to_string(mib) + " MiB";
        if (run.status == 0) {
            EXPECT_TRUE(output == complete) << where << ": " << output.size() << " of " << complete.size() << " bytes";
            continue;
        }
        EXPECT_EQ(run.status, 255) << where;
        const std::string console = maskTimestamps(run.console);
        EXPECT_TRUE(console == kStartLine + noMemory || console == noMemory) << where << ": " << console;
        ASSERT_LE(output.size(), complete.size()) << where;
        EXPECT_TRUE(output == complete.substr(0, output.size())) << where;
        EXPECT_TRUE(output.empty() || output.ends_with("\r\n")) << where << ": torn after " << output.size();
        if (!output.empty()) ++failedWithOutput;
    }
    // The range must reach the join pass, not only the start of the run.
    EXPECT_GT(failedWithOutput, 0);
#endif
}

}  // namespace
}  // namespace tabweld::testing
