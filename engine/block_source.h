// BlockSource: cuts an input into blocks of whole records, so that blocks can
// be joined on several threads and their output written in input order.
//
// A record always ends at a CR LF, so a block is cut right after the last CR
// LF among the bytes read; the bytes after it start the next block. Almost
// always that cut is a record end, but not always: a NUL byte in a joined
// line drops the rest of that line up to its LF, CR LF included, so in
// "a\n\0x\r\nb\r\n" the first CR LF ends no record. A block without any CR LF
// is handed out uncut (wholeRecords false). Either way the block's reader
// may find a record running past the block's end; BlockPipeline hands that
// record back with putBack (block_pipeline.h).
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

namespace tabweld {

class BlockSource {
public:
    // A block's storage is kept from block to block and sized once for a
    // block, the longest carried record and the padding: once a ring of
    // blocks has been filled, reading into it costs no allocation and no
    // page fault. At least kReadPadding readable bytes follow a block's
    // bytes, so that the fields of its last record can be read in 16-byte
    // words.
    struct Block {
        std::unique_ptr<char[]> bytes;
        size_t capacity = 0;
        size_t size = 0;
        bool final = false;         // ends at the end of the input
        bool wholeRecords = false;  // ends right after a CR LF

        std::string_view view() const { return {bytes.get(), size}; }
    };

    static constexpr size_t kReadPadding = 16;

    enum class Status { kBlock, kEnd, kReadError };

    // Reads fd, which it does not own, about blockBytes at a time. When
    // bytesRead is given, the bytes read from fd so far are stored there
    // after every read (for the run's progress, run_progress.h): once per
    // read of a block, never per record.
    explicit BlockSource(int fd, size_t blockBytes = size_t{4} << 20, std::atomic<uint64_t>* bytesRead = nullptr);

    // Fills block (reusing its storage) with the next block.
    Status next(Block* block);

    // Sets the bytes read for the blocks from now on, at most the blockBytes
    // given at construction (block storage stays sized for that). A block
    // made smaller so and too small to hold a record end reads on until it
    // holds one, within its storage, so that it still ends at a record end.
    void setBlockBytes(size_t blockBytes) { blockBytes_ = std::min(blockBytes, fullBlockBytes_); }

    // Puts bytes back in front of the input still to come.
    void putBack(std::string_view bytes);

    // True once a read has failed. The bytes read before the failure are
    // still handed out as blocks (those ending in a CR LF); kReadError comes
    // after them.
    bool failed() const { return failed_; }

private:
    int fd_;
    size_t fullBlockBytes_;
    size_t blockBytes_;
    std::atomic<uint64_t>* bytesRead_;
    uint64_t totalRead_ = 0;
    std::unique_ptr<char[]> carry_;  // bytes read but not yet handed out
    size_t carrySize_ = 0;
    size_t carryCapacity_ = 0;
    bool eof_ = false;
    bool failed_ = false;
    // The input is long enough to fill the storage of every block in flight:
    // a regular file of a block or more, or any input once a whole block
    // has been read from it.
    bool longInput_ = false;
};

}  // namespace tabweld
