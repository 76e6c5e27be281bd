// Output writer: pieces of every size arrive in order; failures are reported.
#include "output_writer.h"

#include <fcntl.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "memory_file.h"

namespace tabweld {
namespace {

// Small pieces go through the buffer, large ones are written directly; the
// mix must come out in the order appended, with nothing lost at a switch.
TEST(OutputWriter, MixedPieceSizesKeepTheirOrder) {
    const std::vector<std::vector<size_t>> sequences = {
        {10, OutputWriter::kDirectBytes, 10},
        {OutputWriter::kDirectBytes - 1, OutputWriter::kDirectBytes - 1, 1},
        {3 * OutputWriter::kDirectBytes, 0, 5, 2 * OutputWriter::kDirectBytes},
        {1000, 1000, 1000, 1000, 1000},  // overflows the small buffer below
    };
    for (const auto& sizes : sequences) {
        const testing::MemoryFile file;
        std::string expected;
        {
            OutputWriter writer(file.dupFd(), 2500);
            char fill = 'a';
            for (size_t size : sizes) {
                const std::string piece(size, fill++);
                writer.append(piece);
                writer.append('\n');
                expected += piece + '\n';
            }
            EXPECT_TRUE(writer.finish());
        }
        EXPECT_EQ(file.contents(), expected) << "first piece " << sizes.front();
    }
}

TEST(OutputWriter, FullDeviceFailsOnDirectAndBufferedWrites) {
    for (size_t size : {size_t{10}, OutputWriter::kDirectBytes}) {
        const int fd = open("/dev/full", O_WRONLY);
        ASSERT_GE(fd, 0);
        OutputWriter writer(fd);
        writer.append(std::string(size, 'x'));
        EXPECT_FALSE(writer.finish()) << size;
        EXPECT_TRUE(writer.failed());
    }
}

}  // namespace
}  // namespace tabweld
