// Input files that are streams: a FIFO or the program's standard input (a
// pipe) as the base file, the master file, or both. The program reads
// forward only, so a stream gives the same console text and output file as a
// regular file holding the same bytes. The base is larger than a pipe's
// buffer, so the run has to wait for it to be written.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <thread>

#include "console_text.h"
#include "engine_process.h"
#include "sample_files.h"
#include "scratch_dir.h"

namespace tabweld::testing {
namespace {

// Writes bytes into a FIFO once the program opens it for reading. Gives up
// when `done` is set (the program ended without opening it).
void feedFifo(const std::string& path, const std::string& bytes, const std::atomic<bool>& done) {
    int fd = -1;
    while (!done) {
        fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0 || errno != ENXIO) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (fd < 0) return;
    ::fcntl(fd, F_SETFL, 0);  // blocking writes from here on
    size_t at = 0;
    while (at < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + at, bytes.size() - at);
        if (n <= 0) break;
        at += static_cast<size_t>(n);
    }
    ::close(fd);
}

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
    std::vector<std::thread> feeders;
    auto pathFor = [&](Source source, const std::string& name, const std::string& bytes) {
        switch (source) {
            case Source::kFile:
                return dir.path(name + ".csv");
            case Source::kFifo: {
                const std::string fifo = dir.path(name + ".fifo");
                EXPECT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
                feeders.emplace_back(feedFifo, fifo, std::cref(bytes), std::cref(done));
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
    for (std::thread& t : feeders) t.join();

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
