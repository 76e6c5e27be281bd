// Fuzz target: the record reader over arbitrary bytes, delivered in pieces of
// a chosen size so that lines and records straddle read boundaries.
//
// Input: byte 0 picks the piece size, byte 1 the reader's block size (bits
// 0-1) and how the bytes reach it (bits 2-3): read from a file descriptor, or
// given in memory, whole or piece by piece; the rest, expanded
// (input_expander.h), is the file. For the file descriptor the pieces travel
// through a SOCK_SEQPACKET socket, whose every read returns exactly one piece,
// so a run is reproducible. In memory, a record that runs past the end of a
// piece is taken up again, from where it started, with the next piece.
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

// Compares the records a reader yields with the model's, one at a time.
class RecordChecker {
public:
    explicit RecordChecker(const tabweld::testing::ModelRecords& expected) : expected_(expected) {}

    // Checks one reader result; returns true while records keep coming.
    bool take(tabweld::RecordReader::Result result, std::string_view record) {
        check(result != tabweld::RecordReader::Result::kReadError);
        if (result == tabweld::RecordReader::Result::kRecord) {
            check(index_ < expected_.records.size());
            check(record == expected_.records[index_]);
            check(record.size() <= tabweld::RecordReader::kMaxRecordBytes);
            ++index_;
            return true;
        }
        check(result != tabweld::RecordReader::Result::kNeedMore);
        check(index_ == expected_.records.size());
        check((result == tabweld::RecordReader::Result::kNotCsv) == expected_.notCsv);
        return false;
    }

private:
    const tabweld::testing::ModelRecords& expected_;
    size_t index_ = 0;
};

void readThroughSocket(const std::string& file, size_t piece, size_t block,
                       const tabweld::testing::ModelRecords& expected) {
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
    {
        tabweld::RecordReader reader(fds[0], block);
        RecordChecker checker(expected);
        std::string_view record;
        while (checker.take(reader.readRecord(&record), record)) {
        }
    }
    ::close(fds[0]);
    writer.join();
}

// Memory mode: each piece is read together with the unfinished record that
// the previous piece ended in.
void readFromMemory(const std::string& file, size_t piece, const tabweld::testing::ModelRecords& expected) {
    RecordChecker checker(expected);
    std::string carry;
    size_t at = 0;
    for (;;) {
        const size_t n = std::min(piece, file.size() - at);
        const std::string bytes = carry + file.substr(at, n);
        at += n;
        const bool final = at == file.size();
        tabweld::RecordReader reader(bytes, final);
        std::string_view record;
        tabweld::RecordReader::Result result;
        while ((result = reader.readRecord(&record)) == tabweld::RecordReader::Result::kRecord) {
            if (reader.recordInPlace()) {
                check(record.data() >= bytes.data() && record.data() + record.size() <= bytes.data() + bytes.size());
            }
            check(checker.take(result, record));
        }
        if (result == tabweld::RecordReader::Result::kNeedMore) {
            check(!final && reader.recordStart() <= bytes.size());
            carry = bytes.substr(reader.recordStart());
            continue;
        }
        check(!checker.take(result, record));
        return;
    }
}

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

    const tabweld::testing::ModelRecords expected = tabweld::testing::modelReadRecords(file);
    switch ((data[1] >> 2) & 3) {
        case 0:
        case 1:
            readThroughSocket(file, piece, block, expected);
            break;
        case 2:
            readFromMemory(file, file.size(), expected);
            break;
        default:
            // A record is read again from its start with every piece it
            // reaches into: at most about 64 pieces keep a run fast.
            readFromMemory(file, std::max(piece, file.size() / 64 + 1), expected);
            break;
    }
    return 0;
}
