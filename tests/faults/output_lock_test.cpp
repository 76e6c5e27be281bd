// One output file for two runs at once: a run whose output another run is
// writing, under any of its names, or that another process holds with an
// flock, is refused with "出力ファイルのオープンに失敗しました。" and exit
// status 255, and the file keeps its bytes, inode and mode; the run that
// holds it writes its whole output undisturbed. Devices are held by no run:
// two runs write the null device at once. (The two-run cases also run
// against the Windows engine under Wine, whose share modes refuse the
// second run; an flock is Linux's own.)
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "console_text.h"
#include "engine_process.h"
#include "sample_files.h"
#include "scratch_dir.h"

namespace tabweld::testing {
namespace {

const std::string kRefused = cp932("出力ファイルのオープンに失敗しました。");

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

// What a path shows of a file: its bytes, inode and mode (lstat: a link
// shows itself), or nothing when it does not exist.
struct FileState {
    bool present = false;
    ino_t inode = 0;
    mode_t mode = 0;
    std::string bytes;
    bool operator==(const FileState&) const = default;
};

FileState stateOf(const std::string& path) {
    FileState state;
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return state;
    state.present = true;
    state.inode = st.st_ino;
    state.mode = st.st_mode;
    if (S_ISREG(st.st_mode)) state.bytes = readFile(path);
    return state;
}

void PrintTo(const FileState& s, std::ostream* os) {
    *os << (s.present ? "inode " + std::to_string(s.inode) + ", mode " + std::to_string(s.mode) + ", bytes \"" +
                            s.bytes + "\""
                      : std::string("(missing)"));
}

// A FIFO base file whose writing end the test holds (opened for reading
// and writing, so that it opens before the run's reader comes): the run
// reading it sits in the middle of its join, output open, until the test
// closes it.
class HeldBase {
public:
    explicit HeldBase(const std::string& path) {
        EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
        fd_ = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        EXPECT_GE(fd_, 0);
    }
    ~HeldBase() { close(); }
    HeldBase(const HeldBase&) = delete;
    HeldBase& operator=(const HeldBase&) = delete;

    // Writes a few bytes (far fewer than the FIFO holds) and waits until the
    // run has read them all, or has ended (`ended`).
    bool feedAndWaitTaken(std::string_view bytes, const std::atomic<bool>& ended) {
        if (::write(fd_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) return false;
        return waitFor([&] {
            int left = 0;
            return ended || (::ioctl(fd_, FIONREAD, &left) == 0 && left == 0);
        });
    }
    // Writes the last bytes and closes: the run reads the end of the file.
    void finish(std::string_view bytes) {
        EXPECT_EQ(::write(fd_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        close();
    }

private:
    void close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }
    int fd_ = -1;
};

// What the output paths of the two runs name.
enum class Target {
    kNewFile,       // out.csv, which the first run creates
    kExistingFile,  // out.csv, an older file that the first run empties
    kSymlink,       // out.csv for the first run, a symbolic link to it for the second
    kHardLink,      // out.csv for the first run, a second name of it for the second
    kNullDevice,    // /dev/null for both
};

struct SecondRunCase {
    const char* name;
    Target target;
    bool refused;
};

void PrintTo(const SecondRunCase& c, std::ostream* os) { *os << c.name; }

class SecondRunTest : public ::testing::TestWithParam<SecondRunCase> {};

// The first run joins without -L (4 output records) and the second with it
// (5, longer): any byte of the second's in the file would show.
TEST_P(SecondRunTest, IsRefusedWhileTheFirstWritesTheFile) {
    const SecondRunCase& c = GetParam();
    ScratchDir dir;
    writeFile(dir.path("base.csv"), kBase);
    writeFile(dir.path("master.csv"), kMaster);
    const std::string file = dir.path("out.csv");
    std::string firstOutput = file;
    std::string secondOutput = file;
    switch (c.target) {
        case Target::kNewFile:
            break;
        case Target::kExistingFile:
            writeFile(file, "an older result\r\n");
            ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
            break;
        case Target::kSymlink:
            writeFile(file, "an older result\r\n");
            secondOutput = dir.path("link.csv");
            ASSERT_EQ(::symlink(file.c_str(), secondOutput.c_str()), 0);
            break;
        case Target::kHardLink:
            writeFile(file, "an older result\r\n");
            secondOutput = dir.path("alias.csv");
            ASSERT_EQ(::link(file.c_str(), secondOutput.c_str()), 0);
            break;
        case Target::kNullDevice:
            firstOutput = secondOutput = "/dev/null";
            break;
    }

    // The first run reads its header line and waits for the rest of the
    // base: by then it has opened its output and emptied an older file.
    HeldBase heldBase(dir.path("base.fifo"));
    const size_t headerEnd = kBase.find("\r\n") + 2;
    EngineRun first;
    std::atomic<bool> firstEnded{false};
    std::thread firstThread([&] {
        first = runEngine({dir.path("base.fifo"), dir.path("master.csv"), firstOutput, kKeys, kItems});
        firstEnded = true;
    });
    const bool firstWaits = heldBase.feedAndWaitTaken(std::string_view(kBase).substr(0, headerEnd), firstEnded);
    const bool firstEndedEarly = firstEnded;
    const FileState fileBefore = stateOf(file);
    const FileState secondPathBefore = stateOf(secondOutput);

    const EngineRun second =
        runEngine({dir.path("base.csv"), dir.path("master.csv"), secondOutput, kKeys, kItems, "-L"});
    const FileState fileBetween = stateOf(file);
    const FileState secondPathBetween = stateOf(secondOutput);

    heldBase.finish(std::string_view(kBase).substr(headerEnd));
    firstThread.join();
    ASSERT_TRUE(firstWaits);
    ASSERT_FALSE(firstEndedEarly) << maskTimestamps(first.console);

    if (c.refused) {
        EXPECT_EQ(second.status, 255);
        EXPECT_EQ(second.console, kRefused);
        EXPECT_EQ(fileBetween, fileBefore);
        EXPECT_EQ(secondPathBetween, secondPathBefore);
    } else {
        EXPECT_EQ(second.status, 0);
        EXPECT_EQ(maskTimestamps(second.console), completedRun(5, 4, 5));
    }
    EXPECT_EQ(first.status, 0);
    EXPECT_EQ(maskTimestamps(first.console), completedRun(5, 4, 4));
    if (c.target != Target::kNullDevice) {
        const FileState fileAfter = stateOf(file);
        EXPECT_EQ(fileAfter.bytes, kInnerJoinOutput);
        EXPECT_EQ(fileAfter.inode, fileBefore.inode);
        EXPECT_EQ(fileAfter.mode, fileBefore.mode);
    }
}

INSTANTIATE_TEST_SUITE_P(Outputs, SecondRunTest,
                         ::testing::Values(SecondRunCase{"NewFile", Target::kNewFile, true},
                                           SecondRunCase{"ExistingFile", Target::kExistingFile, true},
                                           SecondRunCase{"ThroughASymlink", Target::kSymlink, true},
                                           SecondRunCase{"ThroughAHardLink", Target::kHardLink, true},
                                           SecondRunCase{"NullDevice", Target::kNullDevice, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// An output file another process holds with flock(2) (as flock(1) holds it
// for a script): refused while the lock is held, whether exclusive or
// shared, and written as usual once it is let go.
struct HeldFileCase {
    const char* name;
    int lock;            // LOCK_EX or LOCK_SH
    const char* output;  // the name the run is given: the file or a link to it
};

void PrintTo(const HeldFileCase& c, std::ostream* os) { *os << c.name; }

class HeldFileTest : public ::testing::TestWithParam<HeldFileCase> {};

TEST_P(HeldFileTest, IsRefusedUntilLetGo) {
    const HeldFileCase& c = GetParam();
    ScratchDir dir;
    writeFile(dir.path("base.csv"), kBase);
    writeFile(dir.path("master.csv"), kMaster);
    const std::string file = dir.path("out.csv");
    writeFile(file, "an older result\r\n");
    ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
    ASSERT_EQ(::symlink(file.c_str(), dir.path("link.csv").c_str()), 0);
    const std::vector<std::string> args = {dir.path("base.csv"), dir.path("master.csv"), dir.path(c.output),
                                           kKeys, kItems, "-L"};
    const FileState before = stateOf(file);

    const int holder = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, c.lock | LOCK_NB), 0);
    const EngineRun refused = runEngine(args);
    const FileState whileHeld = stateOf(file);
    ::close(holder);

    EXPECT_EQ(refused.status, 255);
    EXPECT_EQ(refused.console, kRefused);
    EXPECT_EQ(whileHeld, before);

    const EngineRun after = runEngine(args);
    EXPECT_EQ(after.status, 0);
    EXPECT_EQ(maskTimestamps(after.console), completedRun(5, 4, 5));
    EXPECT_EQ(readFile(file), kLeftJoinOutput);
}

INSTANTIATE_TEST_SUITE_P(Locks, HeldFileTest,
                         ::testing::Values(HeldFileCase{"Exclusive", LOCK_EX, "out.csv"},
                                           HeldFileCase{"Shared", LOCK_SH, "out.csv"},
                                           HeldFileCase{"ExclusiveThroughASymlink", LOCK_EX, "link.csv"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tabweld::testing
