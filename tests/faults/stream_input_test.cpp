// Input files that are streams: a FIFO or the program's standard input (a
// pipe) as the base file, the master file, or both. The program reads
// forward only, so a stream gives the same console text and output file as a
// regular file holding the same bytes. The base is larger than a pipe's
// buffer, so the run has to wait for it to be written.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <memory>
#include <thread>

#include "console_text.h"
#include "engine_process.h"
#include "sample_files.h"
#include "scratch_dir.h"

namespace tabweld::testing {
namespace {

// A FIFO with its writing end open before the program starts, fed from a
// thread of its own. The writer is connected first because a program under
// Wine opens a FIFO without waiting for a writer: had the writer not yet
// come, its first read would find the end of the file. To open the writing
// end without a reader, the FIFO is first opened for reading here too; that
// end is never read, so every byte goes to the program, and the program
// still sees the end of the file once the writer is closed.
// The writer is closed once the program has read every byte.
class FifoFeeder {
public:
    FifoFeeder(const std::string& path, const std::string& bytes, const std::atomic<bool>& done) {
        EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
        idleReader_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        writer_ = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        EXPECT_GE(idleReader_, 0);
        EXPECT_GE(writer_, 0);
        thread_ = std::thread([this, &bytes, &done] { feed(bytes, done); });
    }
    ~FifoFeeder() {
        thread_.join();
        if (writer_ >= 0) ::close(writer_);
        if (idleReader_ >= 0) ::close(idleReader_);
    }
    FifoFeeder(const FifoFeeder&) = delete;
    FifoFeeder& operator=(const FifoFeeder&) = delete;

private:
    // Writes every byte, waiting while the FIFO is full, then waits for the
    // program to read them; gives up when `done` is set (the program ended
    // without reading them all). Closing the writing end then gives the
    // program the end of the file.
    void feed(const std::string& bytes, const std::atomic<bool>& done) {
        size_t at = 0;
        while (writer_ >= 0 && at < bytes.size() && !done) {
            const ssize_t n = ::write(writer_, bytes.data() + at, bytes.size() - at);
            if (n > 0) {
                at += static_cast<size_t>(n);
            } else if (n < 0 && errno == EAGAIN) {
                pollfd p{writer_, POLLOUT, 0};
                ::poll(&p, 1, 50);
            } else {
                break;
            }
        }
        // A program opening a FIFO waits for a writer, so the writing end
        // stays open until the program has taken every byte out of it.
        int left = 0;
        while (writer_ >= 0 && !done && ::ioctl(writer_, FIONREAD, &left) == 0 && left > 0) {
            pollfd p{writer_, 0, 0};
            ::poll(&p, 1, 10);
        }
        if (writer_ >= 0) ::close(writer_);
        writer_ = -1;
    }

    int idleReader_ = -1;
    int writer_ = -1;
    std::thread thread_;
};

enum class Source { kFile, kFifo, kStdin };

struct StreamCase {
    const char* name;
    Source base;
    Source master;
};

// Test names and failure messages show the case by its name.
void PrintTo(const StreamCase& c, std::ostream* os) { *os << c.name; }

class StreamInputTest : public ::testing::TestWithParam<StreamCase> {};

TEST_P(StreamInputTest, GivesTheSameRunAsRegularFiles) {
    ScratchDir dir;
    // About 600 KB, many times a pipe's buffer.
    const std::string base = kBase + manyBaseRecords(10000);
    writeFile(dir.path("base.csv"), base);
    writeFile(dir.path("master.csv"), kMaster);
    const EngineRun reference = runEngine(
        {dir.path("base.csv"), dir.path("master.csv"), dir.path("reference.csv"), kKeys, kItems, "-L"});
    ASSERT_EQ(reference.status, 0);
    ASSERT_EQ(maskTimestamps(reference.console), completedRun(10005, 4, 10005));
    const std::string referenceOutput = readFile(dir.path("reference.csv"));
    ASSERT_TRUE(referenceOutput.starts_with(kLeftJoinOutput));

    const StreamCase& c = GetParam();
    EngineOptions options;
    std::atomic<bool> done{false};
    std::vector<std::unique_ptr<FifoFeeder>> feeders;
    auto pathFor = [&](Source source, const std::string& name, const std::string& bytes) {
        switch (source) {
            case Source::kFile:
                return dir.path(name + ".csv");
            case Source::kFifo: {
                const std::string fifo = dir.path(name + ".fifo");
                feeders.push_back(std::make_unique<FifoFeeder>(fifo, bytes, done));
                return fifo;
            }
            case Source::kStdin:
                options.input = [&bytes, sent = false](std::string& chunk) mutable {
                    if (sent) return false;
                    chunk = bytes;
                    sent = true;
                    return true;
                };
                return std::string("/dev/stdin");
        }
        return std::string();
    };
    const std::string basePath = pathFor(c.base, "base", base);
    const std::string masterPath = pathFor(c.master, "master", kMaster);

    const EngineRun run =
        runEngine({basePath, masterPath, dir.path("out.csv"), kKeys, kItems, "-L"}, options);
    done = true;
    feeders.clear();

    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(maskTimestamps(run.console), maskTimestamps(reference.console));
    EXPECT_EQ(readFile(dir.path("out.csv")), referenceOutput);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, StreamInputTest,
    ::testing::Values(StreamCase{"BaseFifo", Source::kFifo, Source::kFile},
                      StreamCase{"MasterFifo", Source::kFile, Source::kFifo},
                      StreamCase{"BothFifos", Source::kFifo, Source::kFifo},
                      StreamCase{"BaseStdin", Source::kStdin, Source::kFile},
                      StreamCase{"MasterStdin", Source::kFile, Source::kStdin},
                      StreamCase{"BaseStdinMasterFifo", Source::kStdin, Source::kFifo}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tabweld::testing
