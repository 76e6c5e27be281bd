// Output to a full disk: the device /dev/full, where every write fails, and a
// small file system that fills up part-way through the output. The run must
// end with the write failure message and exit status 255, print no counts,
// leave the inputs untouched and what was written a true prefix of the
// output. An older output that cannot be emptied fails the same way, before
// a byte is written, and so does an output FIFO whose reader has gone.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "console_text.h"
#include "engine_process.h"
#include "sample_files.h"
#include "scratch_dir.h"

namespace tabweld::testing {
namespace {

const std::string kWriteFailed = "出力ファイルの書き込みに失敗しました。";

struct DevFullCase {
    const char* name;
    size_t extraBaseRecords;  // beyond the sample base file
};

// Test names and failure messages show the case by its name.
void PrintTo(const DevFullCase& c, std::ostream* os) { *os << c.name; }

class DevFullTest : public ::testing::TestWithParam<DevFullCase> {};

TEST_P(DevFullTest, ReportsTheFailedWrite) {
    ScratchDir dir;
    const std::string base = kBase + manyBaseRecords(GetParam().extraBaseRecords);
    writeFile(dir.path("base.csv"), base);
    writeFile(dir.path("master.csv"), kMaster);

    const EngineRun run =
        runEngine({dir.path("base.csv"), dir.path("master.csv"), "/dev/full", kKeys, kItems, "-L"});

    EXPECT_EQ(run.status, 255);
    EXPECT_EQ(maskTimestamps(run.console), kStartLine + cp932(kWriteFailed));
    EXPECT_EQ(readFile(dir.path("base.csv")), base);
    EXPECT_EQ(readFile(dir.path("master.csv")), kMaster);
}

INSTANTIATE_TEST_SUITE_P(
    Output, DevFullTest,
    ::testing::Values(
        // All output fits in the write buffer: the failure shows when the
        // output is written out at the end.
        DevFullCase{"SmallOutputFailsAtClose", 0},
        // Several megabytes: the failure shows while records are joined.
        DevFullCase{"LargeOutputFailsDuringThePass", 60000}),
    [](const auto& info) { return std::string(info.param.name); });

// A tmpfs of 256 KiB mounted for the test; skipped where mounting is not
// allowed (no root, or a container without the capability).
class SmallFileSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        mountPoint_ = dir_.path("small");
        ASSERT_EQ(::mkdir(mountPoint_.c_str(), 0755), 0);
        if (::mount("tabweld-test", mountPoint_.c_str(), "tmpfs", 0, "size=256k") != 0) {
            GTEST_SKIP() << "cannot mount a small tmpfs here: " << std::strerror(errno);
        }
        mounted_ = true;
    }
    void TearDown() override {
        if (mounted_) ::umount2(mountPoint_.c_str(), MNT_DETACH);
    }

    ScratchDir dir_;
    std::string mountPoint_;
    bool mounted_ = false;
};

TEST_F(SmallFileSystemTest, FillsUpPartWayAndKeepsATruePrefix) {
    // About 3.6 MB of output: more than the file system and the write buffer
    // hold.
    const std::string base = kBase + manyBaseRecords(60000);
    writeFile(dir_.path("base.csv"), base);
    writeFile(dir_.path("master.csv"), kMaster);
    const std::vector<std::string> joinArguments = {kKeys, kItems, "-L"};

    // The same run onto a file system with room gives the full output.
    std::vector<std::string> args = {dir_.path("base.csv"), dir_.path("master.csv"), dir_.path("full.csv")};
    args.insert(args.end(), joinArguments.begin(), joinArguments.end());
    const EngineRun reference = runEngine(args);
    ASSERT_EQ(reference.status, 0) << reference.console;
    const std::string fullOutput = readFile(dir_.path("full.csv"));
    ASSERT_GT(fullOutput.size(), 1024u * 1024u);

    const std::string output = mountPoint_ + "/out.csv";
    args[2] = output;
    const EngineRun run = runEngine(args);

    EXPECT_EQ(run.status, 255);
    EXPECT_EQ(maskTimestamps(run.console), kStartLine + cp932(kWriteFailed));
    const std::string written = readFile(output);
    EXPECT_GT(written.size(), 0u);
    EXPECT_LT(written.size(), fullOutput.size());
    EXPECT_EQ(written, fullOutput.substr(0, written.size())) << "the written part is not a prefix";
    EXPECT_EQ(readFile(dir_.path("base.csv")), base);
    EXPECT_EQ(readFile(dir_.path("master.csv")), kMaster);
}

// An older output file is emptied while the master loads; when that fails
// (a preloaded library fails ftruncate), nothing is joined onto its old
// bytes.
TEST(OlderOutputTest, NotEmptiedIsTheWriteFailure) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizers' runtime must come first: no library can be preloaded";
#else
    ScratchDir dir;
    writeFile(dir.path("base.csv"), kBase);
    writeFile(dir.path("master.csv"), kMaster);
    const std::string older = "an older result\r\n";
    writeFile(dir.path("out.csv"), older);
    EngineOptions options;
    options.inChild = [] {
        ::setenv("LD_PRELOAD", TABWELD_FAULT_SHIM, 1);
        ::setenv("TABWELD_FAIL_TRUNCATE", "1", 1);
        return true;
    };
    const EngineRun run =
        runEngine({dir.path("base.csv"), dir.path("master.csv"), dir.path("out.csv"), kKeys, kItems}, options);
    EXPECT_EQ(run.status, 255);
    EXPECT_EQ(maskTimestamps(run.console), kStartLine + cp932(kWriteFailed));
    EXPECT_EQ(readFile(dir.path("out.csv")), older);
    EXPECT_EQ(readFile(dir.path("base.csv")), kBase);
#endif
}

// An output FIFO whose reader goes away part-way (a consumer that stops
// early): the next write fails, as on a full disk, with the write failure
// message, instead of the program dying silently of SIGPIPE.
TEST(OutputFifoTest, ReaderGoneIsTheWriteFailure) {
    ScratchDir dir;
    writeFile(dir.path("base.csv"), kBase + manyBaseRecords(60000));
    writeFile(dir.path("master.csv"), kMaster);
    const std::string fifo = dir.path("out.fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    // A reader that takes the first bytes and goes.
    const pid_t reader = ::fork();
    if (reader == 0) {
        ::execl("/bin/sh", "sh", "-c", ("head -c 100 < " + fifo + " > /dev/null").c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    const EngineRun run = runEngine({dir.path("base.csv"), dir.path("master.csv"), fifo, kKeys, kItems, "-L"});
    int readerStatus = 0;
    ::waitpid(reader, &readerStatus, 0);
    EXPECT_EQ(run.status, 255);
    EXPECT_EQ(maskTimestamps(run.console), kStartLine + cp932(kWriteFailed));
}

}  // namespace
}  // namespace tabweld::testing
