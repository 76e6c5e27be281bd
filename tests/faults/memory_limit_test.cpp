// Memory exhausted while the master file is loaded: the program runs with a
// lowered address-space limit and a master file, streamed through a pipe,
// that needs more. The run must end with "領域を取得できません。\n" and exit
// status 255, without a crash, counts or END line.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdio>

#include "console_text.h"
#include "engine_process.h"
#include "sample_files.h"
#include "scratch_dir.h"

namespace tabweld_faults {
namespace {

constexpr rlim_t kAddressSpaceLimit = rlim_t{160} << 20;
// Stops feeding the master there: a program that never runs out of memory
// then completes its run, and the test fails instead of running on.
constexpr size_t kMaxMasterBytes = size_t{1} << 30;

struct MemoryCase {
    const char* name;
    const char* items;
    size_t valueBytes;  // length of the second field of every master record
};

class MemoryLimitTest : public ::testing::TestWithParam<MemoryCase> {};

TEST_P(MemoryLimitTest, LoadingTheMasterReportsNoMemory) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves terabytes of address space: no limit can be set";
#else
    ScratchDir dir;
    writeFile(dir.path("base.csv"), kBase);
    const MemoryCase& c = GetParam();

    EngineOptions options;
    size_t fed = 0;
    size_t key = 0;
    const std::string value(c.valueBytes, 'v');
    options.input = [&](std::string& chunk) {
        if (fed >= kMaxMasterBytes) return false;
        chunk.clear();
        char line[32];
        for (int i = 0; i < 4096; ++i) {
            std::snprintf(line, sizeof line, "K%012zu,", key++);
            chunk += line;
            chunk += value;
            chunk += "\r\n";
        }
        fed += chunk.size();
        return true;
    };
    options.inChild = [] {
        const rlimit limit{kAddressSpaceLimit, kAddressSpaceLimit};
        return ::setrlimit(RLIMIT_AS, &limit) == 0;
    };

    const EngineRun run = runEngine(
        {dir.path("base.csv"), "/dev/stdin", dir.path("out.csv"), "(1)(1)", c.items}, options);

    EXPECT_EQ(run.status, 255);
    EXPECT_EQ(maskTimestamps(run.console), kStartLine + cp932("領域を取得できません。\n"));
    EXPECT_EQ(readFile(dir.path("out.csv")), "");
    EXPECT_LT(fed, kMaxMasterBytes) << "the master was loaded whole within the limit";
#endif
}

INSTANTIATE_TEST_SUITE_P(
    Master, MemoryLimitTest,
    ::testing::Values(
        // Millions of short keys and no M items: the key table outgrows the
        // limit.
        MemoryCase{"ManyShortKeys", "[B1]", 0},
        // Long M values: the stored texts outgrow the limit.
        MemoryCase{"LongValues", "[B1,M2]", 1000}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tabweld_faults
