// BlockPipeline: an input read in blocks of whole records (BlockSource),
// each block processed on a pool of worker threads, the results taken in
// input order on the calling thread.
//
// The calling thread reads ahead while the workers process; at most one block
// per worker and one more are in flight, so memory stays flat for an input of
// any size. The caller keeps one result per ring slot (slots(threads) of
// them): `work` fills the slot's result from the block's bytes on a worker
// thread and must not throw; `consume` reads it on the calling thread, in
// input order, and says how to go on. A block views bytes owned by the
// pipeline, valid until its slot's consume returns.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

namespace tabweld {

class BlockPipeline {
public:
    // What the consumer made of a block.
    struct Verdict {
        bool stop = false;      // end the pipeline now
        bool needMore = false;  // the block ended inside a record ...
        size_t restOffset = 0;  // ... that starts here: read it again with what follows
    };
    enum class End { kEnd, kStopped, kReadError };

    using Work = std::function<void(size_t slot, std::string_view bytes, bool final)>;
    using Consume = std::function<Verdict(size_t slot)>;

    static size_t slots(unsigned threads) { return threads + 1; }

    // Runs fd, which it does not own, through the pipeline in blocks of about
    // blockBytes on `threads` workers (at least one). Returns kEnd once every
    // block was consumed, kStopped when a consumer stopped, and kReadError
    // when reading failed (after every block read before was consumed).
    // Throws std::bad_alloc, and passes on what consume throws, once every
    // block in flight is done.
    static End run(int fd, size_t blockBytes, unsigned threads, const Work& work, const Consume& consume);
};

}  // namespace tabweld
