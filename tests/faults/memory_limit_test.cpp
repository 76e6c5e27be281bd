// Memory exhausted while the master file is loaded: the program runs with a
// lowered address-space limit and a master file, streamed through a pipe,
// that needs more. The run must end with "領域を取得できません。\n" and exit
// status 255, without a crash, counts or END line. The limits range from one
// that leaves no room for the file buffers to one that lets millions of
// records load first.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdio>
#include <string>
#include <tuple>
#include <vector>

#include "console_text.h"
#include "engine_process.h"
#include "sample_files.h"
#include "scratch_dir.h"

namespace tabweld::testing {
namespace {

// Stops feeding the master there: a program that never runs out of memory
// then completes its run, and the test fails instead of running on.
constexpr size_t kMaxMasterBytes = size_t{1} << 30;

struct MasterShape {
    const char* name;
    const char* items;
    size_t valueBytes;  // length of the second field of every master record
};

// Test names and failure messages show the shape by its name.
void PrintTo(const MasterShape& s, std::ostream* os) { *os << s.name; }

const MasterShape kShapes[] = {
    // Short keys and no M items: the key table outgrows the limit.
    {"ShortKeys", "[B1]", 0},
    // Long M values: the stored texts outgrow the limit.
    {"LongValues", "[B1,M2]", 1000},
};

// Address-space limits in MiB. The smallest leaves no room for the file
// buffers after the program has started; in between, memory runs out while
// the messages would otherwise still have to be converted.
const rlim_t kLimitsMiB[] = {7, 12, 16, 24, 64};

using MemoryCase = std::tuple<MasterShape, rlim_t>;

class MemoryLimitTest : public ::testing::TestWithParam<MemoryCase> {};

TEST_P(MemoryLimitTest, LoadingTheMasterReportsNoMemory) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves terabytes of address space: no limit can be set";
#else
    ScratchDir dir;
    writeFile(dir.path("base.csv"), kBase);
    const MasterShape& shape = std::get<0>(GetParam());
    const rlim_t limitBytes = std::get<1>(GetParam()) << 20;

    EngineOptions options;
    size_t fed = 0;
    size_t key = 0;
    const std::string value(shape.valueBytes, 'v');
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
    options.inChild = [limitBytes] {
        const rlimit limit{limitBytes, limitBytes};
        return ::setrlimit(RLIMIT_AS, &limit) == 0;
    };

    const EngineRun run = runEngine(
        {dir.path("base.csv"), "/dev/stdin", dir.path("out.csv"), "(1)(1)", shape.items}, options);

    EXPECT_EQ(run.status, 255);
    // With the smallest limits memory can run out before the START line.
    const std::string noMemory = cp932("領域を取得できません。\n");
    const std::string console = maskTimestamps(run.console);
    EXPECT_TRUE(console == kStartLine + noMemory || console == noMemory) << console;
    if (exists(dir.path("out.csv"))) {
        EXPECT_EQ(readFile(dir.path("out.csv")), "");
    }
    EXPECT_LT(fed, kMaxMasterBytes) << "the master was loaded whole within the limit";
#endif
}

INSTANTIATE_TEST_SUITE_P(Master, MemoryLimitTest,
                         ::testing::Combine(::testing::ValuesIn(kShapes), ::testing::ValuesIn(kLimitsMiB)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::to_string(std::get<1>(info.param)) + "MiB";
                         });

// Worker threads are a speed-up, not a need: where not one can be started
// (here every thread's stack would be larger than the address space allowed),
// the join runs on the main thread and gives the same output and counts.
TEST(ThreadLimitTest, JoinsWithoutWorkerThreads) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves terabytes of address space: no limit can be set";
#else
    ScratchDir dir;
    writeFile(dir.path("base.csv"), kBase + manyBaseRecords(30000));
    writeFile(dir.path("master.csv"), kMaster);
    EngineOptions options;
    options.inChild = [] {
        // New threads get stacks of the stack limit's size.
        const rlimit stack{rlim_t{1} << 30, rlim_t{1} << 30};
        const rlimit space{rlim_t{256} << 20, rlim_t{256} << 20};
        return ::setrlimit(RLIMIT_STACK, &stack) == 0 && ::setrlimit(RLIMIT_AS, &space) == 0;
    };
    const std::vector<std::string> args = {dir.path("base.csv"), dir.path("master.csv"), dir.path("out.csv"), kKeys,
                                           kItems, "-L"};
    const EngineRun limited = runEngine(args, options);
    const std::string limitedOutput = readFile(dir.path("out.csv"));
    const EngineRun normal = runEngine(args);

    EXPECT_EQ(limited.status, 0) << limited.console;
    EXPECT_EQ(normal.status, 0);
    EXPECT_EQ(maskTimestamps(limited.console), maskTimestamps(normal.console));
    // Compared whole, reported by size: the files are large.
    const std::string normalOutput = readFile(dir.path("out.csv"));
    EXPECT_TRUE(limitedOutput == normalOutput)
        << limitedOutput.size() << " bytes without threads, " << normalOutput.size() << " with";
    EXPECT_EQ(limitedOutput.substr(0, kLeftJoinOutput.size()), kLeftJoinOutput);
#endif
}

}  // namespace
}  // namespace tabweld::testing
