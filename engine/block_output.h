// BlockOutput: what a worker makes of one block, gathered in memory until
// the block's turn comes: the output records of a block of the join, the
// packed records of a block of the master load.
//
// A growable byte buffer whose appends are inlined into their callers.
// appendPadded copies a text of up to 16 bytes as one 16-byte word, without a
// call or a branch on its length, for texts that are followed by readable
// bytes: fields in a block's storage and values in the master index's arena
// both are (kReadPadding). Storage is kept across clear(), so a buffer reused
// for block after block costs no allocation and no page fault once it has
// reached its working size. The appends throw std::bad_alloc when memory
// runs out, the bytes appended before staying as they were.
//
// A buffer may be given a limit: an append that would take it past the limit
// throws BlockOutputFull instead (the bytes before staying as they were), so
// that what a block holds stays bounded however large its records are. The
// limit is checked where the buffer grows, never on the appends' own path.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>
#include <memory>
#include <string_view>

#include "platform.h"

namespace tabweld {

// Thrown by an append that would take a BlockOutput past its limit.
class BlockOutputFull : public std::exception {
public:
    const char* what() const noexcept override { return "block output full"; }
};

class BlockOutput {
public:
    // The bytes readable from the start of a text given to appendPadded,
    // however short the text.
    static constexpr size_t kReadPadding = 16;

    // The most bytes the buffer may hold (none by default), its padding
    // included: appendPadded needs kReadPadding bytes of room beyond its
    // text. Set while the buffer is empty.
    void setLimit(size_t bytes) { limit_ = bytes; }

    // Appends text, whose first kReadPadding bytes (the text and what follows
    // it) may all be read; an empty text may have no data at all.
    void appendPadded(std::string_view text) {
        const size_t n = text.size();
        if (capacity_ - size_ < n + kReadPadding) grow(n + kReadPadding);
        if (n <= kReadPadding) {
            if (n != 0) std::memcpy(bytes_.get() + size_, text.data(), kReadPadding);
        } else {
            std::memcpy(bytes_.get() + size_, text.data(), n);
        }
        size_ += n;
    }

    void append(char c) {
        if (size_ == capacity_) grow(1);
        bytes_[size_++] = c;
    }

    // Appends n bytes that the caller then writes, all of them, at the
    // place returned (nothing is filled in for it beforehand).
    char* extend(size_t n) {
        if (capacity_ - size_ < n) grow(n);
        char* at = bytes_.get() + size_;
        size_ += n;
        return at;
    }

    std::string_view view() const { return {bytes_.get(), size_}; }
    size_t size() const { return size_; }
    void clear() { size_ = 0; }
    // Drops the bytes from `size` on (a record half composed).
    void cutTo(size_t size) { size_ = std::min(size_, size); }
    // Empties the buffer and gives its storage back.
    void release() {
        bytes_.reset();
        size_ = capacity_ = 0;
    }

private:
    // Up to this capacity, a grown buffer's pages are had at once (a block's
    // output mostly fills it); a larger one, of joins whose output records
    // are many times longer than their base records, gets its pages as it
    // fills, so that its memory follows the bytes it holds.
    static constexpr size_t kPrefaultedCapacity = size_t{1} << 20;

    void grow(size_t more) {
        if (more > limit_ - size_) throw BlockOutputFull();
        size_t capacity = std::max({capacity_ * 2, size_ + more, size_t{64} << 10});
        // A buffer with a limit grows from a prefaulted size straight to its
        // limit: its pages come as it fills all the same, and no buffer of a
        // size in between is left behind in the heap.
        if (capacity > kPrefaultedCapacity && limit_ != SIZE_MAX) capacity = limit_;
        capacity = std::min(capacity, limit_);
        auto bytes = std::make_unique_for_overwrite<char[]>(capacity);
        if (capacity <= kPrefaultedCapacity) platform::prefault(bytes.get(), capacity);
        if (size_ > 0) std::memcpy(bytes.get(), bytes_.get(), size_);
        bytes_ = std::move(bytes);
        capacity_ = capacity;
    }

    std::unique_ptr<char[]> bytes_;
    size_t size_ = 0;
    size_t capacity_ = 0;
    size_t limit_ = SIZE_MAX;
};

}  // namespace tabweld
