// Fuzz target: the record reader over arbitrary bytes, delivered in pieces of
// a chosen size so that lines and records straddle read boundaries.
//
// Input: byte 0 picks the piece size of the reads, byte 1 the reader's block
// size; the rest, expanded (input_expander.h), is the file. The pieces travel
// through a SOCK_SEQPACKET socket, whose every read returns exactly one piece,
// so a run is reproducible.
//
// Invariant: the records read, and whether reading ends at the end of input or
// with "not a CSV file", are exactly those of the line-by-line model
// (record_model.h); a read error never happens.
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>

#include "input_expander.h"
#include "record_model.h"
#include "record_reader.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

// Piece sizes up to 64000: the reader always asks for at least that much, so
// a packet is never cut.
constexpr size_t kPieceSizes[] = {1, 2, 3, 7, 64, 1000, 4095, 4096, 4097, 63999, 64000};
constexpr size_t kBlockSizes[] = {1, 4096, 64000, size_t{1} << 20};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const size_t block = kBlockSizes[data[1] % std::size(kBlockSizes)];
    const std::string file = tabweld_fuzz::expandInput(
        std::string_view(reinterpret_cast<const char*>(data) + 2, size - 2));
    // At most about 4096 pieces per file, to keep a run fast; long files
    // still break at odd offsets.
    const size_t piece = std::max(kPieceSizes[data[0] % std::size(kPieceSizes)],
                                  std::min(file.size() / 4096 + 1, size_t{64000}));

    int fds[2];
    check(::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, fds) == 0);
    std::thread writer([&file, piece, fd = fds[1]] {
        for (size_t at = 0; at < file.size(); at += piece) {
            const size_t n = std::min(piece, file.size() - at);
            // The reader stops early after "not a CSV file" and closes its end.
            if (::send(fd, file.data() + at, n, MSG_NOSIGNAL) != static_cast<ssize_t>(n)) break;
        }
        ::close(fd);
    });

    const tabweld_fuzz::ModelRecords expected = tabweld_fuzz::modelReadRecords(file);
    {
        tabweld::RecordReader reader(fds[0], block);
        size_t index = 0;
        for (;;) {
            std::string_view record;
            const auto result = reader.readRecord(&record);
            check(result != tabweld::RecordReader::Result::kReadError);
            if (result == tabweld::RecordReader::Result::kRecord) {
                check(index < expected.records.size());
                check(record == expected.records[index]);
                check(record.size() <= tabweld::RecordReader::kMaxRecordBytes);
                ++index;
                continue;
            }
            check(index == expected.records.size());
            check((result == tabweld::RecordReader::Result::kNotCsv) == expected.notCsv);
            break;
        }
    }
    ::close(fds[0]);
    writer.join();
    return 0;
}
