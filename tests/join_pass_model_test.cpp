// The master load and the join pass against the plain model of a run
// (join_model.h) on random inputs full of the bytes that matter (comma,
// quote, CR, LF, NUL): with one to three threads and tiny blocks, the load
// must count the model's master records and the pass write its bytes, count
// its records and print its message.
#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>

#include "console_capture.h"
#include "join_model.h"
#include "join_pass.h"
#include "master_load.h"
#include "memory_file.h"
#include "messages.h"

namespace tabweld {
namespace {

using testing::captureStdout;
using testing::MemoryFile;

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

// A key of one column, and one of two columns taken in another order on each
// side (its fields assembled into one key).
struct ModelKeys {
    const char* name;
    const char* keys;
};

void PrintTo(const ModelKeys& k, std::ostream* os) { *os << k.name; }

const ModelKeys kModelKeys[] = {{"OneColumn", "(1)(1)"}, {"TwoColumns", "(2,1)(1,3)"}};

class JoinPassModelTest : public ::testing::TestWithParam<ModelKeys> {};

TEST_P(JoinPassModelTest, MatchesModelOnRandomInputs) {
    std::mt19937 rng(20261215);
    std::mt19937 loadRng(20261216);  // threads and blocks of the master load
    const std::string keys = GetParam().keys;
    const std::string items = "[B1,M1,B2,M3]";
    JoinRequest request;
    ASSERT_EQ(parseJoinKeys(keys, &request), 0);
    ASSERT_EQ(parseOutputItems(items, &request), 0);
    int joined = 0;
    uint64_t recordsWritten = 0;
    for (int round = 0; round < 400; ++round) {
        const std::string master = randomCsv(rng, 10, rng() % 8 != 0);
        const std::string base = randomCsv(rng, 1 + rng() % 60, false);
        const bool leftJoin = rng() % 2 == 0;
        const testing::ExpectedRun e = testing::modelRun(keys, items, master, base, leftJoin);

        MasterIndex index;
        uint64_t masterCount = 0;
        std::string console;
        const MemoryFile masterFile(master);
        const unsigned loadThreads = 1 + loadRng() % 3;
        const size_t loadBlockBytes = 1 + loadRng() % 64;
        const int loaded = captureStdout(
            [&] {
                return loadMaster(masterFile.fd(), request, index, &masterCount, loadThreads, master.size(),
                                  loadBlockBytes);
            },
            &console);
        ASSERT_EQ(masterCount, e.masterCount) << "round " << round;
        if (e.message == messageBytes(Message::kMasterNotCsv)) {
            EXPECT_EQ(loaded, -1) << "round " << round;
            EXPECT_EQ(console, e.message) << "round " << round;
            continue;
        }
        ASSERT_EQ(loaded, 0) << "round " << round;

        const MemoryFile baseFile(base);
        for (unsigned threads : {1u, 2u, 3u}) {
            const size_t blockBytes = 1 + rng() % 64;
            const std::string where = "round " + std::to_string(round) + ", " + std::to_string(threads) +
                                      " threads, blocks of " + std::to_string(blockBytes) + ", base " +
                                      ::testing::PrintToString(base);
            baseFile.rewind();
            const MemoryFile outputFile;
            JoinCounts counts;
            int passed = 0;
            {
                OutputWriter writer(outputFile.dupFd());
                const JoinPassInput input{.baseFd = baseFile.fd(),
                                          .request = request,
                                          .index = index,
                                          .leftJoin = leftJoin,
                                          .threads = threads,
                                          .blockBytes = blockBytes};
                passed = captureStdout([&] { return joinPass(input, writer, &counts); }, &console);
                EXPECT_TRUE(writer.finish());
            }
            ASSERT_EQ(outputFile.contents(), e.output) << where;
            ASSERT_EQ(counts.input, e.inputCount) << where;
            ASSERT_EQ(counts.output, e.outputCount) << where;
            ASSERT_EQ(passed == 0, e.status == 0) << where;
            ASSERT_EQ(console, passed == 0 ? std::string() : e.message) << where;
        }
        ++joined;
        recordsWritten += e.outputCount;
    }
    // The random inputs must reach the join pass often and write records,
    // not just fail early.
    EXPECT_GT(joined, 200);
    EXPECT_GT(recordsWritten, 2000u);
}

INSTANTIATE_TEST_SUITE_P(Keys, JoinPassModelTest, ::testing::ValuesIn(kModelKeys),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tabweld
