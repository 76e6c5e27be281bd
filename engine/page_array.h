// PageArray: a fixed-size, zero-filled array in its own anonymous memory
// mapping, backed by transparent huge pages where the kernel allows.
//
// The master index keeps its slot table and its arena chunks in these: the
// pages come zero-filled from the kernel (no clearing pass), and with huge
// pages a random probe into tens of megabytes costs far fewer page faults and
// TLB misses. Construction throws std::bad_alloc when the mapping fails.
#pragma once

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

#include "platform.h"

namespace tabweld {

template <typename T>
class PageArray {
    static_assert(std::is_trivial_v<T>, "the memory is only zero-filled");

public:
    PageArray() = default;
    explicit PageArray(size_t count) : count_(count) {
        if (count == 0) return;
        bytes_ = (count * sizeof(T) + kHugePage - 1) / kHugePage * kHugePage;
        void* p = platform::allocateZeroed(bytes_);
        if (p == nullptr) throw std::bad_alloc();
        data_ = static_cast<T*>(p);
    }
    ~PageArray() { release(); }

    PageArray(const PageArray&) = delete;
    PageArray& operator=(const PageArray&) = delete;
    PageArray(PageArray&& other) noexcept { swap(other); }
    PageArray& operator=(PageArray&& other) noexcept {
        if (this != &other) {
            release();
            swap(other);
        }
        return *this;
    }

    void swap(PageArray& other) noexcept {
        std::swap(data_, other.data_);
        std::swap(count_, other.count_);
        std::swap(bytes_, other.bytes_);
    }

    T* get() const { return data_; }
    size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    T& operator[](size_t i) const { return data_[i]; }

    // Mappings are whole huge pages: a caller that can use the rest of the
    // last one sizes its array to fill it.
    static constexpr size_t kHugePage = platform::kMappingGranule;

private:
    void release() {
        if (data_ != nullptr) platform::releaseZeroed(data_, bytes_);
        data_ = nullptr;
        count_ = bytes_ = 0;
    }

    T* data_ = nullptr;
    size_t count_ = 0;
    size_t bytes_ = 0;
};

}  // namespace tabweld
