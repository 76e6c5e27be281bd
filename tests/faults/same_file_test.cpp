// The output path names an input file: as the same path, through a symbolic
// link, a hard link or another spelling of its path. Creating the output would empty the input
// before it is read, so the run is refused with "出力ファイルが入力ファイルと
// 同じです。" and exit status 255 before the START line, and both inputs stay
// as they were. Paths that merely lead somewhere else, or to a device, are
// not refused.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include "console_text.h"
#include "engine_process.h"
#include "sample_files.h"
#include "scratch_dir.h"

namespace tabweld::testing {
namespace {

enum class Link { kSamePath, kSymbolic, kHard, kSpelling };

struct SameFileCase {
    const char* name;
    const char* target;  // "base.csv" or "master.csv"
    Link link;
};

// Test names and failure messages show the case by its name.
void PrintTo(const SameFileCase& c, std::ostream* os) { *os << c.name; }

class SameFileTest : public ::testing::TestWithParam<SameFileCase> {
protected:
    void SetUp() override {
        writeFile(dir_.path("base.csv"), kBase);
        writeFile(dir_.path("master.csv"), kMaster);
    }
    EngineRun run(const std::string& output) {
        return runEngine({dir_.path("base.csv"), dir_.path("master.csv"), output, kKeys, kItems, "-L"});
    }
    ScratchDir dir_;
};

TEST_P(SameFileTest, RefusesAndLeavesTheInputsUntouched) {
    const SameFileCase& c = GetParam();
    std::string output;
    switch (c.link) {
        case Link::kSamePath:
            output = dir_.path(c.target);
            break;
        case Link::kSymbolic:
            output = dir_.path("link.csv");
            ASSERT_EQ(::symlink(dir_.path(c.target).c_str(), output.c_str()), 0);
            break;
        case Link::kHard:
            output = dir_.path("link.csv");
            ASSERT_EQ(::link(dir_.path(c.target).c_str(), output.c_str()), 0);
            break;
        case Link::kSpelling:
            // Through ".", "..", a doubled slash and a directory of its own.
            ASSERT_EQ(::mkdir(dir_.path("sub").c_str(), 0755), 0);
            output = dir_.path("./sub/..") + "//" + c.target;
            break;
    }

    const EngineRun result = run(output);

    EXPECT_EQ(result.status, 255);
    EXPECT_EQ(result.console, cp932("出力ファイルが入力ファイルと同じです。"));
    EXPECT_EQ(readFile(dir_.path("base.csv")), kBase);
    EXPECT_EQ(readFile(dir_.path("master.csv")), kMaster);
}

INSTANTIATE_TEST_SUITE_P(
    Output, SameFileTest,
    ::testing::Values(SameFileCase{"SamePathAsBase", "base.csv", Link::kSamePath},
                      SameFileCase{"SamePathAsMaster", "master.csv", Link::kSamePath},
                      SameFileCase{"SymlinkToBase", "base.csv", Link::kSymbolic},
                      SameFileCase{"HardLinkToBase", "base.csv", Link::kHard},
                      SameFileCase{"SymlinkToMaster", "master.csv", Link::kSymbolic},
                      SameFileCase{"HardLinkToMaster", "master.csv", Link::kHard},
                      SameFileCase{"OtherSpellingOfBase", "base.csv", Link::kSpelling}),
    [](const auto& info) { return std::string(info.param.name); });

// A symbolic link to a file that is no input is written through.
TEST_F(SameFileTest, SymlinkToAnotherFileIsWrittenThrough) {
    writeFile(dir_.path("old.csv"), "old\r\n");
    ASSERT_EQ(::symlink(dir_.path("old.csv").c_str(), dir_.path("link.csv").c_str()), 0);

    const EngineRun result = run(dir_.path("link.csv"));

    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(maskTimestamps(result.console), completedRun(5, 4, 5));
    EXPECT_EQ(readFile(dir_.path("old.csv")), kLeftJoinOutput);
}

// A device is no regular file, even when an input is one as well.
TEST_F(SameFileTest, DeviceOutputIsNotRefused) {
    const EngineRun result = run("/dev/null");

    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(maskTimestamps(result.console), completedRun(5, 4, 5));
}

// Standard output that is the output file (`> out.csv`, `>> out.csv`, by
// another name): the run is refused before a record is written, and the only
// bytes written are the message, through standard output. Standard output on
// another file, or on the same device, is fine.
struct ConsoleCase {
    const char* name;
    const char* consoleFile;  // what standard output is opened on
    bool append;              // opened as `>>` opens it
    bool refused;
};

void PrintTo(const ConsoleCase& c, std::ostream* os) { *os << c.name; }

class ConsoleIsOutputTest : public ::testing::TestWithParam<ConsoleCase> {};

TEST_P(ConsoleIsOutputTest, RefusesBeforeWritingARecord) {
    const ConsoleCase& c = GetParam();
    ScratchDir dir;
    writeFile(dir.path("base.csv"), kBase);
    writeFile(dir.path("master.csv"), kMaster);
    const std::string older = "older\r\n";
    writeFile(dir.path("out.csv"), older);
    ASSERT_EQ(::symlink(dir.path("out.csv").c_str(), dir.path("link.csv").c_str()), 0);
    const std::string console =
        c.consoleFile[0] == '/' ? std::string(c.consoleFile) : dir.path(c.consoleFile);
    EngineOptions options;
    options.inChild = [&] {
        const int fd = ::open(console.c_str(), O_WRONLY | O_CREAT | (c.append ? O_APPEND : O_TRUNC), 0644);
        if (fd < 0 || ::dup2(fd, STDOUT_FILENO) < 0) return false;
        ::close(fd);
        return true;
    };
    const EngineRun run =
        runEngine({dir.path("base.csv"), dir.path("master.csv"), dir.path("out.csv"), kKeys, kItems, "-L"}, options);
    const std::string message = cp932("出力ファイルが標準出力と同じです。");
    if (c.refused) {
        EXPECT_EQ(run.status, 255);
        EXPECT_EQ(readFile(dir.path("out.csv")), (c.append ? older : "") + message);
    } else {
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(readFile(dir.path("out.csv")), kLeftJoinOutput);
    }
    EXPECT_EQ(readFile(dir.path("base.csv")), kBase);
    EXPECT_EQ(readFile(dir.path("master.csv")), kMaster);
}

INSTANTIATE_TEST_SUITE_P(
    Console, ConsoleIsOutputTest,
    ::testing::Values(ConsoleCase{"Redirected", "out.csv", false, true},
                      ConsoleCase{"Appended", "out.csv", true, true},
                      ConsoleCase{"ThroughASymlink", "link.csv", false, true},
                      ConsoleCase{"AnotherFile", "console.txt", false, false},
                      ConsoleCase{"NullDevice", "/dev/null", false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The output's path leads to the very pipe or FIFO standard output is
// (`/dev/stdout` with standard output piped): refused like a standard output
// that is the output file, the message the only bytes written. A device
// (the null device) takes both the records and the console text as before.
struct ConsoleStreamCase {
    const char* name;
    const char* console;  // what standard output is: "pipe" (the test's), "fifo" or a device's path
    const char* output;   // the output's path
    bool refused;
};

void PrintTo(const ConsoleStreamCase& c, std::ostream* os) { *os << c.name; }

class ConsoleStreamIsOutputTest : public ::testing::TestWithParam<ConsoleStreamCase> {};

TEST_P(ConsoleStreamIsOutputTest, RefusedOnlyForTheSamePipe) {
    const ConsoleStreamCase& c = GetParam();
    ScratchDir dir;
    writeFile(dir.path("base.csv"), kBase);
    writeFile(dir.path("master.csv"), kMaster);
    const std::string fifo = dir.path("console.fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string output = c.output[0] == '/' ? std::string(c.output) : dir.path(c.output);
    const std::string console = c.console == std::string("fifo") ? fifo : std::string(c.console);
    const bool piped = console == "pipe";
    EngineOptions options;
    options.inChild = [&console, piped] {
        if (piped) return true;
        // A FIFO opened for reading and writing does not wait for a reader;
        // the few bytes written stay in it.
        const int fd = ::open(console.c_str(), O_RDWR);
        if (fd < 0 || ::dup2(fd, STDOUT_FILENO) < 0) return false;
        ::close(fd);
        return true;
    };
    const EngineRun run = runEngine({dir.path("base.csv"), dir.path("master.csv"), output, kKeys, kItems}, options);
    const std::string message = cp932("出力ファイルが標準出力と同じです。");
    if (c.refused) {
        EXPECT_EQ(run.status, 255);
        EXPECT_EQ(run.console, piped ? message : "");
    } else {
        // Standard output on the null device: nothing to capture.
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.console, "");
    }
    EXPECT_EQ(readFile(dir.path("base.csv")), kBase);
    EXPECT_EQ(readFile(dir.path("master.csv")), kMaster);
}

INSTANTIATE_TEST_SUITE_P(
    ConsoleStream, ConsoleStreamIsOutputTest,
    ::testing::Values(ConsoleStreamCase{"DevStdoutOnAPipe", "pipe", "/dev/stdout", true},
                      ConsoleStreamCase{"ProcDescriptorOnAPipe", "pipe", "/proc/self/fd/1", true},
                      ConsoleStreamCase{"FifoByItsName", "fifo", "console.fifo", true},
                      ConsoleStreamCase{"DevStdoutOnAFifo", "fifo", "/dev/stdout", true},
                      ConsoleStreamCase{"DevStdoutOnTheNullDevice", "/dev/null", "/dev/stdout", false},
                      ConsoleStreamCase{"NullDeviceOnTheNullDevice", "/dev/null", "/dev/null", false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tabweld::testing
