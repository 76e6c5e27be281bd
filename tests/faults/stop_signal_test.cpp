// A run stopped from outside: SIGINT, SIGTERM or SIGHUP half way through the
// join removes the unfinished output (a regular file the run created or
// truncated, never a device or FIFO), prints nothing more, and ends the
// program by the same signal. A signal ignored when the run starts stays
// ignored. A write beyond the file size limit is reported like any failed
// write.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>

#include "console_text.h"
#include "engine_process.h"
#include "sample_files.h"
#include "scratch_dir.h"

namespace tabweld::testing {
namespace {

off_t fileSize(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_size : -1;
}

struct StopCase {
    const char* name;
    int signal;
    bool outputExisted;  // an older file of that name is truncated by the run
};

void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

class StopSignalTest : public ::testing::TestWithParam<StopCase> {};

// The base is standard input, fed without end: once the output holds joined
// records, the signal is sent.
TEST_P(StopSignalTest, RemovesTheUnfinishedOutputAndEndsBySignal) {
    const StopCase& c = GetParam();
    ScratchDir dir;
    writeFile(dir.path("master.csv"), kMaster);
    const std::string output = dir.path("out.csv");
    const std::string older = "an older result\r\n";
    if (c.outputExisted) writeFile(output, older);
    // Joined records are in the output once it is neither missing, empty nor
    // the older file not yet truncated.
    auto joinedRecordsWritten = [&] {
        const off_t size = fileSize(output);
        return size > 0 && (!c.outputExisted || size != static_cast<off_t>(older.size()));
    };
    std::atomic<pid_t> child{0};
    bool signalled = false;
    const std::string records = manyBaseRecords(20000);
    EngineOptions options;
    options.onStart = [&](pid_t pid) { child = pid; };
    options.input = [&](std::string& chunk) {
        if (!signalled && joinedRecordsWritten()) {
            ::kill(child, c.signal);
            signalled = true;
        }
        chunk = records;
        return true;  // until the program has gone
    };
    const EngineRun run = runEngine({"/dev/stdin", dir.path("master.csv"), output, kKeys, kItems}, options);
    ASSERT_TRUE(signalled);
    EXPECT_EQ(run.status, -c.signal);
    EXPECT_FALSE(exists(output));
    // Only the START line: nothing is printed after the signal.
    EXPECT_EQ(maskTimestamps(run.console), kStartLine);
}

INSTANTIATE_TEST_SUITE_P(Signals, StopSignalTest,
                         ::testing::Values(StopCase{"Interrupt", SIGINT, false},
                                           StopCase{"Terminate", SIGTERM, false},
                                           StopCase{"HangUp", SIGHUP, false},
                                           StopCase{"TerminateTruncatedOutput", SIGTERM, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Stopped while the master loads (the output still empty): removed as well.
TEST(StopSignalWhileLoadingTest, RemovesTheEmptyOutput) {
    ScratchDir dir;
    writeFile(dir.path("base.csv"), kBase);
    const std::string output = dir.path("out.csv");
    std::atomic<pid_t> child{0};
    bool signalled = false;
    EngineOptions options;
    options.onStart = [&](pid_t pid) { child = pid; };
    options.input = [&](std::string& chunk) {
        if (!signalled && exists(output)) {
            ::kill(child, SIGTERM);
            signalled = true;
        }
        chunk = kMaster.substr(kMaster.find('\n') + 1);
        ::usleep(1000);
        return true;
    };
    const EngineRun run = runEngine({dir.path("base.csv"), "/dev/stdin", output, kKeys, kItems}, options);
    ASSERT_TRUE(signalled);
    EXPECT_EQ(run.status, -SIGTERM);
    EXPECT_FALSE(exists(output));
}

// The output a FIFO or a device: never removed.
TEST(StopSignalOutputKindTest, FifoOutputIsNotRemoved) {
    ScratchDir dir;
    writeFile(dir.path("master.csv"), kMaster);
    const std::string fifo = dir.path("out.fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    // A reader that drains the FIFO, so that the run goes on writing.
    const pid_t reader = ::fork();
    if (reader == 0) {
        ::execl("/bin/sh", "sh", "-c", ("cat > /dev/null < " + fifo).c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    std::atomic<pid_t> child{0};
    int fed = 0;
    const std::string records = manyBaseRecords(20000);
    EngineOptions options;
    options.onStart = [&](pid_t pid) { child = pid; };
    options.input = [&](std::string& chunk) {
        if (++fed == 20) ::kill(child, SIGTERM);
        chunk = records;
        return true;
    };
    const EngineRun run = runEngine({"/dev/stdin", dir.path("master.csv"), fifo, kKeys, kItems}, options);
    ::kill(reader, SIGKILL);
    ::waitpid(reader, nullptr, 0);
    EXPECT_EQ(run.status, -SIGTERM);
    struct stat st {};
    ASSERT_EQ(::lstat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// A signal ignored when the program starts (as under nohup) stays ignored:
// the run completes.
TEST(StopSignalIgnoredTest, IgnoredHangUpLetsTheRunComplete) {
    ScratchDir dir;
    writeFile(dir.path("master.csv"), kMaster);
    const std::string output = dir.path("out.csv");
    std::atomic<pid_t> child{0};
    int fed = 0;
    EngineOptions options;
    options.onStart = [&](pid_t pid) { child = pid; };
    options.inChild = [] { return ::signal(SIGHUP, SIG_IGN) != SIG_ERR; };
    options.input = [&](std::string& chunk) {
        if (fed == 1) {
            // Once the run has opened its output, well past the start (a
            // minute at most: a run that never opens it fails below).
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
            while (!exists(output) && std::chrono::steady_clock::now() < deadline) ::usleep(1000);
            EXPECT_TRUE(exists(output));
            ::kill(child, SIGHUP);
        }
        if (fed == 3) return false;
        chunk = fed == 0 ? kBase : manyBaseRecords(3000);
        ++fed;
        return true;
    };
    const EngineRun run = runEngine({"/dev/stdin", dir.path("master.csv"), output, kKeys, kItems}, options);
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(exists(output));
}

// A file size limit below the output's size: the failed write is reported
// (not a silent death by SIGXFSZ), and the output ends after a whole record.
TEST(FileSizeLimitTest, ReportsTheFailedWriteAndKeepsWholeRecords) {
    ScratchDir dir;
    const std::string base = kBase + manyBaseRecords(60000);
    writeFile(dir.path("base.csv"), base);
    writeFile(dir.path("master.csv"), kMaster);
    // The complete output, for comparison.
    const EngineRun full =
        runEngine({dir.path("base.csv"), dir.path("master.csv"), dir.path("full.csv"), kKeys, kItems, "-L"});
    ASSERT_EQ(full.status, 0);
    const std::string expected = readFile(dir.path("full.csv"));

    constexpr rlim_t kLimit = 1000003;  // cuts a record
    EngineOptions options;
    options.inChild = [] {
        const rlimit limit{kLimit, kLimit};
        return ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
    };
    const EngineRun run = runEngine(
        {dir.path("base.csv"), dir.path("master.csv"), dir.path("out.csv"), kKeys, kItems, "-L"}, options);
    EXPECT_EQ(run.status, 255);
    EXPECT_EQ(maskTimestamps(run.console), kStartLine + cp932("出力ファイルの書き込みに失敗しました。"));
    const std::string written = readFile(dir.path("out.csv"));
    EXPECT_LE(written.size(), kLimit);
    EXPECT_GT(written.size(), kLimit - 200);
    EXPECT_EQ(written, expected.substr(0, written.size()));
    EXPECT_EQ(written.substr(written.size() - 2), "\r\n");
}

}  // namespace
}  // namespace tabweld::testing
