// The block-parallel join pass against the one-record-at-a-time pass: on
// random inputs full of the bytes that matter (comma, quote, CR, LF, NUL),
// with tiny blocks and several threads, both must write the same bytes, count
// the same records and print the same message.
#include <sys/mman.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>

#include "join_pass.h"
#include "parallel_join.h"

namespace tabweld {
namespace {

int memFile(const std::string& bytes) {
    const int fd = memfd_create("input", 0);
    EXPECT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    lseek(fd, 0, SEEK_SET);
    return fd;
}

std::string readBack(int fd) {
    std::string out;
    lseek(fd, 0, SEEK_SET);
    char buf[4096];
    ssize_t n;
    while ((n = read(fd, buf, sizeof buf)) > 0) out.append(buf, static_cast<size_t>(n));
    return out;
}

struct PassResult {
    int status = 0;
    uint64_t inputCount = 0;
    uint64_t outputCount = 0;
    std::string output;
    std::string console;

    bool operator==(const PassResult&) const = default;
};

// Runs one pass with standard output captured.
template <typename Pass>
PassResult capture(Pass pass) {
    PassResult r;
    std::fflush(stdout);
    const int console = memfd_create("console", 0);
    const int savedStdout = dup(STDOUT_FILENO);
    dup2(console, STDOUT_FILENO);
    const int out = memfd_create("output", 0);
    {
        OutputWriter writer(dup(out));
        r.status = pass(writer, &r.inputCount, &r.outputCount);
        EXPECT_TRUE(writer.finish());
    }
    std::fflush(stdout);
    dup2(savedStdout, STDOUT_FILENO);
    close(savedStdout);
    r.output = readBack(out);
    r.console = readBack(console);
    close(out);
    close(console);
    return r;
}

// Records built from a few short tokens, so that keys often match, with the
// bytes that matter mixed in: bare LF (joined lines), NUL, quotes, a missing
// CR LF now and then.
std::string randomCsv(std::mt19937& rng, size_t records, bool clean) {
    static const char* const kTokens[] = {"a", "b", "ab", "", "\"a,b\"", "\"", ",", "\n", "\r", "x\0y"};
    constexpr size_t kClean = 5;
    constexpr size_t kAll = sizeof kTokens / sizeof kTokens[0];
    std::string out;
    for (size_t r = 0; r < records; ++r) {
        const size_t fields = 1 + rng() % 4;
        for (size_t f = 0; f < fields; ++f) {
            if (f > 0) out += ',';
            const bool special = !clean && rng() % 10 == 0;
            const char* token = kTokens[special ? kClean + rng() % (kAll - kClean) : rng() % kClean];
            out.append(token, token[0] == 'x' ? 3 : std::char_traits<char>::length(token));
        }
        if (clean || rng() % 200 != 0) out += "\r\n";
    }
    return out;
}

void PrintTo(const PassResult& r, std::ostream* os) {
    *os << "status " << r.status << ", in " << r.inputCount << ", out " << r.outputCount << ", output "
        << ::testing::PrintToString(r.output);
}

TEST(ParallelJoinTest, MatchesSequentialPassOnRandomInputs) {
    std::mt19937 rng(20261215);
    JoinSpec spec;
    ASSERT_EQ(parseJoinKeys("(1)(1)", &spec), 0);
    ASSERT_EQ(parseOutputItems("[B1,M1,B2,M3]", &spec), 0);
    int compared = 0;
    uint64_t recordsWritten = 0;
    for (int round = 0; round < 400; ++round) {
        const std::string master = randomCsv(rng, 10, true);
        const std::string base = randomCsv(rng, 1 + rng() % 60, false);
        const bool leftJoin = rng() % 2 == 0;

        MasterIndex index;
        uint64_t masterCount = 0;
        const int masterFd = memFile(master);
        RecordReader masterReader(masterFd);
        const PassResult load = capture([&](OutputWriter&, uint64_t*, uint64_t*) {
            return loadMaster(masterReader, spec, index, &masterCount);
        });
        close(masterFd);
        if (load.status != 0) continue;  // a master that is not CSV ends the run before the join

        const int baseFd = memFile(base);
        const PassResult sequential = capture([&](OutputWriter& w, uint64_t* in, uint64_t* out) {
            RecordReader reader(baseFd, 4096);
            return joinPass(reader, spec, index, leftJoin, w, in, out);
        });
        for (unsigned threads : {1u, 2u, 3u}) {
            const size_t blockBytes = 1 + rng() % 64;
            lseek(baseFd, 0, SEEK_SET);
            const PassResult parallel = capture([&](OutputWriter& w, uint64_t* in, uint64_t* out) {
                return joinPassParallel(baseFd, spec, index, leftJoin, w, in, out, threads, blockBytes);
            });
            ASSERT_EQ(parallel, sequential) << "round " << round << ", " << threads << " threads, blocks of "
                                            << blockBytes << ", base " << ::testing::PrintToString(base);
        }
        close(baseFd);
        ++compared;
        recordsWritten += sequential.outputCount;
    }
    // The inputs must exercise the join, not just fail early.
    EXPECT_GT(compared, 200);
    EXPECT_GT(recordsWritten, 2000u);
}

}  // namespace
}  // namespace tabweld
