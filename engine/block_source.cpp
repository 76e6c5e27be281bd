// Block source: reading, cutting after the last CR LF, carrying the rest.
#include "block_source.h"

#include <algorithm>
#include <cstring>

#include "platform.h"
#include "record_end.h"

namespace tabweld {

BlockSource::BlockSource(int fd, size_t blockBytes, std::atomic<uint64_t>* bytesRead)
    : fd_(fd), fullBlockBytes_(blockBytes), blockBytes_(blockBytes), bytesRead_(bytesRead) {
    // A regular file of a block or more fills its first block too: its
    // storage is populated at once as well, instead of one page fault per
    // page as the first read fills it (on a virtual machine a page fault is
    // dear).
    platform::FileIdentity identity;
    longInput_ = platform::identityOf(fd, &identity) && identity.regular && identity.size >= blockBytes;
}

void BlockSource::putBack(std::string_view bytes) {
    if (bytes.empty()) return;
    const size_t needed = bytes.size() + carrySize_;
    auto merged = std::make_unique_for_overwrite<char[]>(needed);
    std::memcpy(merged.get(), bytes.data(), bytes.size());
    if (carrySize_ > 0) std::memcpy(merged.get() + bytes.size(), carry_.get(), carrySize_);
    carry_ = std::move(merged);
    carrySize_ = carryCapacity_ = needed;
}

BlockSource::Status BlockSource::next(Block* block) {
    if (failed_ && carrySize_ == 0) return Status::kReadError;
    // Room for the carry and a block read behind it. The carry is mostly the
    // start of one record, so the storage is sized for the longest record:
    // it fits block after block, and only a carry put back grows it.
    const size_t capacity = carrySize_ + blockBytes_;
    if (block->capacity < capacity + kReadPadding) {
        block->bytes.reset();  // the old storage goes first
        block->capacity = 0;
        const size_t wanted = std::max(capacity, fullBlockBytes_ + 2 * kMaxRecordBytes) + kReadPadding;
        block->bytes = std::make_unique_for_overwrite<char[]>(wanted);
        block->capacity = wanted;
        // Reads fill it block after block: its pages are had at once, once
        // the input has shown that it fills blocks (a short one leaves most
        // of them untouched).
        if (longInput_) platform::prefault(block->bytes.get(), wanted);
    }
    char* bytes = block->bytes.get();
    size_t size = carrySize_;
    if (carrySize_ > 0) std::memcpy(bytes, carry_.get(), carrySize_);
    carrySize_ = 0;

    // Reads up to `until` bytes in all, as far as the input goes.
    auto readUntil = [&](size_t until) {
        while (!eof_ && !failed_ && size < until) {
            const long n = platform::readSome(fd_, bytes + size, until - size);
            if (n > 0) {
                size += static_cast<size_t>(n);
                totalRead_ += static_cast<uint64_t>(n);
                if (bytesRead_ != nullptr) bytesRead_->store(totalRead_, std::memory_order_relaxed);
            } else if (n == 0) {
                eof_ = true;
            } else {
                // The bytes read before the failure are still handed out: the
                // records they complete are joined before the failure is
                // reported.
                failed_ = true;
            }
        }
    };
    readUntil(capacity);
    if (size == 0) return eof_ ? Status::kEnd : Status::kReadError;
    if (size == capacity) longInput_ = true;
    // A block made smaller than a record (setBlockBytes) reads on until a
    // record end comes, a block at a time, within its storage: a block cut
    // at a record end is worked on while the next is read, where an uncut
    // one would hold the reading back and be read again.
    const size_t room = block->capacity - kReadPadding;
    for (size_t searched = 0; blockBytes_ < fullBlockBytes_ && !eof_ && !failed_ && size < room;) {
        if (afterLastCrLf(std::string_view(bytes + searched, size - searched)) != 0) break;
        searched = size - 1;  // a CR at the end may meet its LF in the next read
        readUntil(std::min(room, size + blockBytes_));
    }

    block->final = eof_;
    block->wholeRecords = eof_;
    block->size = size;
    if (!eof_) {
        const size_t cut = afterLastCrLf(std::string_view(bytes, size));
        if (cut == 0 && failed_) return Status::kReadError;  // no record can end in these bytes
        if (cut > 0) {
            block->wholeRecords = true;
            block->size = cut;
            // The rest starts the next block.
            const size_t rest = size - cut;
            if (carryCapacity_ < rest) {
                carry_ = std::make_unique_for_overwrite<char[]>(std::max(rest, blockBytes_));
                carryCapacity_ = std::max(rest, blockBytes_);
            }
            if (rest > 0) std::memcpy(carry_.get(), bytes + cut, rest);
            carrySize_ = rest;
        }
    }
    return Status::kBlock;
}

}  // namespace tabweld
