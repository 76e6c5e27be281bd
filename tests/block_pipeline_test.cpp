// The block pipeline on its own, with a work function that stops early after
// a few records, as the passes do when what a block makes grows large: the
// records come out whole and in input order, every byte is worked on once
// (a stopped block is resumed, not read again with the blocks after it), and
// no block grows beyond its storage however often blocks stop. Records
// longer than the blocks that stops make smaller are read whole all the same.
#include "block_pipeline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <mutex>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "block_source.h"
#include "memory_file.h"
#include "record_end.h"

namespace tabweld {
namespace {

using testing::MemoryFile;

struct StopCase {
    const char* name;
    unsigned threads;
    size_t blockBytes;
    size_t recordBytes;   // each record's length, CR LF included
    size_t records;
    size_t stopAfter;     // records a block works on before it stops
};

void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

const StopCase kStopCases[] = {
    {"OneThreadStopsEveryThreeRecords", 1, 64 << 10, 10, 100000, 3},
    {"ThreeThreadsStopEveryThreeRecords", 3, 64 << 10, 10, 100000, 3},
    {"ThreeThreadsStopEveryThousandRecords", 3, 64 << 10, 20, 50000, 1000},
    // Stops make the blocks smaller than these records.
    {"RecordsLongerThanTheSmallestBlock", 3, 64 << 10, 10000, 200, 1},
};

// What the work made of a block: the records it took, and where it stopped.
struct Result {
    std::string records;
    BlockPipeline::BlockStatus status = BlockPipeline::BlockStatus::kDone;
    size_t restOffset = 0;
};

std::string recordsOf(const StopCase& c) {
    std::string input;
    for (size_t i = 0; i < c.records; ++i) {
        std::string record = std::to_string(i);
        record.resize(c.recordBytes - 2, '.');
        input.append(record).append("\r\n");
    }
    return input;
}

class BlockPipelineStopTest : public ::testing::TestWithParam<StopCase> {};

TEST_P(BlockPipelineStopTest, StoppedBlocksAreResumedAndNothingIsWorkedTwice) {
    const StopCase& c = GetParam();
    const std::string input = recordsOf(c);
    const MemoryFile file(input);
    std::vector<Result> results(BlockPipeline::slots(c.threads));
    std::atomic<size_t> workedBytes{0};
    std::mutex largestMutex;
    size_t largestBlock = 0;
    size_t resumes = 0;
    auto work = [&](size_t slot, std::string_view bytes, bool) {
        Result& r = results[slot];
        r = Result{};
        size_t at = 0;
        for (size_t taken = 0; at < bytes.size(); ++taken) {
            if (taken == c.stopAfter) {
                r.status = BlockPipeline::BlockStatus::kStoppedEarly;
                r.restOffset = at;
                break;
            }
            const size_t end = bytes.find("\r\n", at);
            if (end == std::string_view::npos) {  // runs past the block
                r.status = BlockPipeline::BlockStatus::kNeedMore;
                r.restOffset = at;
                break;
            }
            r.records.append(bytes.substr(at, end + 2 - at));
            at = end + 2;
        }
        workedBytes += r.records.size();
        const std::lock_guard<std::mutex> lock(largestMutex);
        largestBlock = std::max(largestBlock, bytes.size());
    };
    std::string output;
    auto consume = [&](size_t slot) {
        const Result& r = results[slot];
        output.append(r.records);
        if (r.status == BlockPipeline::BlockStatus::kStoppedEarly) ++resumes;
        return BlockPipeline::verdictOn(r.status, r.restOffset);
    };
    EXPECT_EQ(BlockPipeline::run(file.fd(), c.blockBytes, c.threads, work, consume), BlockPipeline::End::kEnd);
    EXPECT_TRUE(output == input) << output.size() << " bytes out of " << input.size();
    // Records handed back with an unfinished one are worked on again; none
    // is unfinished here, so every byte is worked on exactly once.
    EXPECT_EQ(workedBytes.load(), input.size());
    EXPECT_GT(resumes, 0u);
    EXPECT_LE(largestBlock, c.blockBytes + 2 * kMaxRecordBytes);
}

INSTANTIATE_TEST_SUITE_P(Table, BlockPipelineStopTest, ::testing::ValuesIn(kStopCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tabweld
