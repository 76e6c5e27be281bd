// BlockOutput: the output records of one block of the join, gathered in
// memory until the block's turn to be written comes.
//
// A growable byte buffer whose appends are inlined into the composer: a
// capacity check and a copy that handles the short texts of CSV fields
// without a library call. appendPadded copies a text of up to 16 bytes as one
// 16-byte word, without a branch on its length, for texts that are followed
// by readable bytes: fields in a block's storage and values in the master
// index's arena both are (kReadPadding). Storage is kept across clear(), so a buffer
// reused for block after block costs no allocation and no page fault once it
// has reached its working size. append throws std::bad_alloc when memory
// runs out, the bytes appended before staying as they were.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

namespace tabweld {

class BlockOutput {
public:
    // The bytes readable from the start of a text given to appendPadded,
    // however short the text.
    static constexpr size_t kReadPadding = 16;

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

    void append(std::string_view text) {
        const size_t n = text.size();
        if (capacity_ - size_ < n) grow(n);
        copyShort(bytes_.get() + size_, text.data(), n);
        size_ += n;
    }
    void append(char c) {
        if (size_ == capacity_) grow(1);
        bytes_[size_++] = c;
    }

    std::string_view view() const { return {bytes_.get(), size_}; }
    size_t size() const { return size_; }
    void clear() { size_ = 0; }
    // Drops the bytes from `size` on (a record half composed).
    void cutTo(size_t size) { size_ = std::min(size_, size); }

private:
    // memcpy for texts of any length, without a call for those of up to 16
    // bytes: two overlapping moves of a power-of-two size, never reading or
    // writing outside the text.
    static void copyShort(char* to, const char* from, size_t n) {
        if (n >= 8) {
            if (n > 16) {
                std::memcpy(to, from, n);
                return;
            }
            uint64_t a, b;
            std::memcpy(&a, from, 8);
            std::memcpy(&b, from + n - 8, 8);
            std::memcpy(to, &a, 8);
            std::memcpy(to + n - 8, &b, 8);
        } else if (n >= 4) {
            uint32_t a, b;
            std::memcpy(&a, from, 4);
            std::memcpy(&b, from + n - 4, 4);
            std::memcpy(to, &a, 4);
            std::memcpy(to + n - 4, &b, 4);
        } else if (n > 0) {
            to[0] = from[0];
            to[n / 2] = from[n / 2];
            to[n - 1] = from[n - 1];
        }
    }

    void grow(size_t more) {
        const size_t capacity = std::max({capacity_ * 2, size_ + more, size_t{64} << 10});
        auto bytes = std::make_unique_for_overwrite<char[]>(capacity);
        if (size_ > 0) std::memcpy(bytes.get(), bytes_.get(), size_);
        bytes_ = std::move(bytes);
        capacity_ = capacity;
    }

    std::unique_ptr<char[]> bytes_;
    size_t size_ = 0;
    size_t capacity_ = 0;
};

}  // namespace tabweld
