// BlockSource: cuts an input into blocks of whole records, so that blocks can
// be joined on several threads and their output written in input order.
//
// A record always ends at a CR LF and nothing but a record end holds one, so
// a block is cut right after the last CR LF among the bytes read; the bytes
// after it start the next block. A block without any CR LF is handed out
// uncut (wholeRecords false): its reader must stop where a record runs past
// its end and put that rest back with putBack.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

namespace tabweld {

class BlockSource {
public:
    struct Block {
        std::unique_ptr<char[]> bytes;
        size_t capacity = 0;
        size_t size = 0;
        bool final = false;         // ends at the end of the input
        bool wholeRecords = false;  // ends right after a CR LF

        std::string_view view() const { return {bytes.get(), size}; }
    };

    enum class Status { kBlock, kEnd, kReadError };

    // Reads fd, which it does not own, about blockBytes at a time.
    explicit BlockSource(int fd, size_t blockBytes = size_t{4} << 20);

    // Fills block (reusing its storage) with the next block.
    Status next(Block* block);

    // Puts bytes back in front of the input still to come.
    void putBack(std::string_view bytes);

    int readErrno() const { return readErrno_; }

private:
    int fd_;
    size_t blockBytes_;
    std::unique_ptr<char[]> carry_;  // bytes read but not yet handed out
    size_t carrySize_ = 0;
    size_t carryCapacity_ = 0;
    bool eof_ = false;
    int readErrno_ = 0;
};

}  // namespace tabweld
