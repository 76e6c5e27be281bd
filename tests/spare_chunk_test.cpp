// The arena chunk made ready ahead: taken with the size it was made for, or
// made anew when the size asked differs or none was prepared; every chunk
// handed out is zero-filled and writable over its whole size.
#include "spare_chunk.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <ostream>

namespace tabweld {
namespace {

struct SpareCase {
    const char* name;
    size_t prepared;  // 0: nothing prepared
    size_t taken;
};

const SpareCase kSpareCases[] = {
    {"PreparedSizeTaken", size_t{4} << 20, size_t{4} << 20},
    {"OtherSizeMadeAnew", size_t{4} << 20, size_t{6} << 20},
    {"NothingPrepared", 0, size_t{4} << 20},
};

class SpareChunkTest : public ::testing::TestWithParam<SpareCase> {};

TEST_P(SpareChunkTest, ChunkHasTheSizeAskedAndIsZeroed) {
    const SpareCase& c = GetParam();
    SpareChunk spare;
    if (c.prepared != 0) spare.prepare(c.prepared);
    PageArray<char> chunk = spare.take(c.taken);
    EXPECT_FALSE(spare.pending());
    ASSERT_EQ(chunk.size(), c.taken);
    for (size_t i = 0; i < c.taken; i += 4096) ASSERT_EQ(chunk[i], 0) << i;
    EXPECT_EQ(chunk[c.taken - 1], 0);
    std::memset(chunk.get(), 'x', c.taken);
    EXPECT_EQ(chunk[c.taken - 1], 'x');
}

INSTANTIATE_TEST_SUITE_P(Sizes, SpareChunkTest, ::testing::ValuesIn(kSpareCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SpareChunkTest, SecondPrepareWhilePendingKeepsTheFirst) {
    SpareChunk spare;
    spare.prepare(size_t{2} << 20);
    spare.prepare(size_t{8} << 20);
    EXPECT_TRUE(spare.pending());
    EXPECT_EQ(spare.take(size_t{2} << 20).size(), size_t{2} << 20);
}

TEST(SpareChunkTest, DiscardedSpareIsNoLongerPending) {
    SpareChunk spare;
    spare.prepare(size_t{2} << 20);
    spare.discard();
    EXPECT_FALSE(spare.pending());
    EXPECT_EQ(spare.take(size_t{2} << 20).size(), size_t{2} << 20);
}

}  // namespace
}  // namespace tabweld
