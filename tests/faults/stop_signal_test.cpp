// A run stopped from outside: a stop signal (SIGINT, SIGTERM, SIGHUP,
// SIGALRM, SIGUSR1, SIGUSR2, SIGXCPU, SIGVTALRM, SIGPROF) half way through
// the join cuts the unfinished output back to empty through the file the run
// has open, removes its name only when the run created the file, prints
// nothing more, and ends the program by the same signal. Links and files
// that existed keep their names, mode and inode; devices and FIFOs are left
// alone. A signal ignored when the run starts stays ignored. A write beyond
// the file size limit is reported like any failed write.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>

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

// Waits, polling, until `done` holds or a generous time has passed (a busy
// machine only makes the wait longer). Returns whether it holds.
template <class Condition>
bool waitFor(Condition done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// What the output path is when the run starts.
enum class Output {
    kNew,       // nothing: the run creates the file
    kExisting,  // an older file, which the run empties
    kSymlink,   // a symbolic link to an older file
    kHardLink,  // a second name of an older file
};

struct StopCase {
    const char* name;
    int signal;
    Output output;
};

void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

class StopSignalTest : public ::testing::TestWithParam<StopCase> {};

// The base is standard input, fed without end: once the output holds joined
// records, the signal is sent.
TEST_P(StopSignalTest, CleansUpTheUnfinishedOutputAndEndsBySignal) {
    const StopCase& c = GetParam();
    ScratchDir dir;
    writeFile(dir.path("master.csv"), kMaster);
    const std::string output = dir.path("out.csv");
    const std::string older = "an older result\r\n";
    const std::string other = dir.path("other.csv");  // the file a link names
    switch (c.output) {
        case Output::kNew:
            break;
        case Output::kExisting:
            writeFile(output, older);
            ASSERT_EQ(::chmod(output.c_str(), 0640), 0);
            break;
        case Output::kSymlink:
            writeFile(other, older);
            ASSERT_EQ(::symlink(other.c_str(), output.c_str()), 0);
            break;
        case Output::kHardLink:
            writeFile(other, older);
            ASSERT_EQ(::link(other.c_str(), output.c_str()), 0);
            break;
    }
    struct stat before {};
    const bool existed = ::stat(output.c_str(), &before) == 0;
    // Joined records are in the output once it is neither missing, empty nor
    // the older file not yet emptied.
    auto joinedRecordsWritten = [&] {
        const off_t size = fileSize(output);
        return size > 0 && (!existed || size != static_cast<off_t>(older.size()));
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
    // Only the START line: nothing is printed after the signal.
    EXPECT_EQ(maskTimestamps(run.console), kStartLine);
    struct stat after {};
    switch (c.output) {
        case Output::kNew:
            EXPECT_FALSE(exists(output));
            break;
        case Output::kExisting:
            ASSERT_EQ(::lstat(output.c_str(), &after), 0);
            EXPECT_EQ(after.st_size, 0);
            EXPECT_EQ(after.st_ino, before.st_ino);
            EXPECT_EQ(after.st_mode & 07777, 0640u);
            break;
        case Output::kSymlink:
            ASSERT_EQ(::lstat(output.c_str(), &after), 0);
            EXPECT_TRUE(S_ISLNK(after.st_mode));
            EXPECT_EQ(fileSize(other), 0);
            break;
        case Output::kHardLink:
            ASSERT_EQ(::lstat(output.c_str(), &after), 0);
            EXPECT_EQ(after.st_ino, before.st_ino);
            EXPECT_EQ(after.st_size, 0);
            EXPECT_EQ(fileSize(other), 0);
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(Signals, StopSignalTest,
                         ::testing::Values(StopCase{"Interrupt", SIGINT, Output::kNew},
                                           StopCase{"Terminate", SIGTERM, Output::kNew},
                                           StopCase{"HangUp", SIGHUP, Output::kNew},
                                           StopCase{"Alarm", SIGALRM, Output::kNew},
                                           StopCase{"User1", SIGUSR1, Output::kNew},
                                           StopCase{"User2", SIGUSR2, Output::kNew},
                                           StopCase{"CpuTimeLimit", SIGXCPU, Output::kNew},
                                           StopCase{"VirtualTimer", SIGVTALRM, Output::kNew},
                                           StopCase{"ProfilingTimer", SIGPROF, Output::kNew},
                                           StopCase{"TerminateExistingOutput", SIGTERM, Output::kExisting},
                                           StopCase{"TerminateSymlinkOutput", SIGTERM, Output::kSymlink},
                                           StopCase{"TerminateHardLinkOutput", SIGTERM, Output::kHardLink}),
                         [](const auto& info) { return std::string(info.param.name); });

// A CPU-time limit reached (`ulimit -S -t`): SIGXCPU, sent by the kernel
// itself, cleans up as any stop signal does.
TEST(StopSignalCpuLimitTest, CpuTimeLimitRemovesTheOutput) {
    ScratchDir dir;
    writeFile(dir.path("master.csv"), kMaster);
    const std::string output = dir.path("out.csv");
    const std::string records = manyBaseRecords(20000);
    EngineOptions options;
    options.inChild = [] {
        rlimit limit {};
        if (::getrlimit(RLIMIT_CPU, &limit) != 0) return false;
        limit.rlim_cur = 1;  // the hard limit stays: SIGXCPU, not SIGKILL
        return ::setrlimit(RLIMIT_CPU, &limit) == 0;
    };
    options.input = [&](std::string& chunk) {
        chunk = records;
        return true;  // until the program has gone
    };
    const EngineRun run = runEngine({"/dev/stdin", dir.path("master.csv"), output, kKeys, kItems}, options);
    EXPECT_EQ(run.status, -SIGXCPU);
    EXPECT_EQ(maskTimestamps(run.console), kStartLine);
    EXPECT_FALSE(exists(output));
}

// An output FIFO without a reader: the run waits in its open, where a stop
// signal still ends it (and nothing is created or removed).
TEST(StopSignalOutputKindTest, FifoWithoutReaderCanBeStopped) {
    ScratchDir dir;
    writeFile(dir.path("base.csv"), kBase);
    writeFile(dir.path("master.csv"), kMaster);
    const std::string fifo = dir.path("out.fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    std::atomic<pid_t> child{0};
    std::thread stopper;
    EngineOptions options;
    options.onStart = [&](pid_t pid) {
        child = pid;
        stopper = std::thread([pid] {
            // Once the program sits in its open of the FIFO: the system call
            // it is in is the first number of /proc/PID/syscall.
            const std::string syscallFile = "/proc/" + std::to_string(pid) + "/syscall";
            const bool waiting = waitFor([&] {
                std::ifstream in(syscallFile);
                long number = -1;
                return (in >> number) && number == SYS_openat;
            });
            ::kill(pid, waiting ? SIGTERM : SIGKILL);
            // A program that cannot take the signal there is ended all the
            // same, so that the test fails instead of waiting for ever.
            const std::string statFile = "/proc/" + std::to_string(pid) + "/stat";
            const bool ended = waitFor([&] {
                std::ifstream in(statFile);
                std::string pidText, name, state;
                return !(in >> pidText >> name >> state) || state == "Z";
            });
            if (!ended) ::kill(pid, SIGKILL);
        });
    };
    const EngineRun run = runEngine({dir.path("base.csv"), dir.path("master.csv"), fifo, kKeys, kItems}, options);
    stopper.join();
    EXPECT_EQ(run.status, -SIGTERM);
    EXPECT_EQ(run.console, "");
    struct stat st {};
    ASSERT_EQ(::lstat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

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
            // Once the run has opened its output, well past the start.
            EXPECT_TRUE(waitFor([&] { return exists(output); }));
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
