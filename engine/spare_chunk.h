// SpareChunk: the next arena chunk of the master index, mapped and its pages
// populated on a thread of its own while the current chunk fills.
//
// A fresh page costs its first writer a fault and the zeroing of the page
// (with huge pages, 2 MiB at a time). During the master load the thread that
// inserts is the one the other threads wait for, and copying records into
// fresh chunks made those faults a large part of its time. Preparing the next
// chunk elsewhere moves them to a core that would otherwise wait.
//
// prepare starts the work and returns at once; take hands the chunk over,
// waiting for it if it is not ready yet. Nothing fails for want of the spare:
// when no thread can be started, or the spare could not be had, take makes
// the chunk itself, as it would have been made without a spare (and throws
// std::bad_alloc as PageArray does). A spare prepared and never taken holds
// its memory until discard or destruction, which wait for its thread.
#pragma once

#include <cstddef>
#include <future>
#include <new>
#include <system_error>
#include <utility>

#include "page_array.h"
#include "platform.h"

namespace tabweld {

class SpareChunk {
public:
    SpareChunk() = default;
    SpareChunk(const SpareChunk&) = delete;
    SpareChunk& operator=(const SpareChunk&) = delete;
    ~SpareChunk() { discard(); }

    bool pending() const { return ready_.valid(); }

    // Starts making a chunk of `bytes` bytes ready, unless one is pending.
    void prepare(size_t bytes) {
        if (pending()) return;
        try {
            const platform::StopRequestsHeldBack heldBack;  // the thread starts with them held back
            ready_ = std::async(std::launch::async, [bytes] {
                PageArray<char> chunk(bytes);
                platform::prefault(chunk.get(), bytes);
                return chunk;
            });
            bytes_ = bytes;
        } catch (const std::system_error&) {
            // No thread to be had: take makes the chunk when it is needed.
        } catch (const std::bad_alloc&) {
        }
    }

    // A chunk of `bytes` bytes: the spare when it was prepared with that
    // size and could be had, else one made now.
    PageArray<char> take(size_t bytes) {
        if (pending()) {
            const size_t prepared = bytes_;
            try {
                PageArray<char> chunk = ready_.get();
                if (prepared == bytes) return chunk;
            } catch (const std::bad_alloc&) {
                // Made again below, where running out of memory is the caller's failure.
            }
        }
        return PageArray<char>(bytes);
    }

    // Releases a spare not taken, once its thread is done.
    void discard() {
        if (!pending()) return;
        try {
            ready_.get();
        } catch (const std::bad_alloc&) {
        }
    }

private:
    std::future<PageArray<char>> ready_;
    size_t bytes_ = 0;
};

}  // namespace tabweld
