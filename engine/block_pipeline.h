// BlockPipeline: an input read in blocks of whole records (BlockSource),
// each block processed on one of a number of threads, the results taken in
// input order on the calling thread.
//
// The calling thread reads ahead while worker threads process; whenever it
// would wait for the oldest block's result, it processes a queued block
// itself, so it is one of the threads asked for (with one worker at least).
// At most one block per thread and two more are in flight, so memory stays
// flat for an input of any size: the two spare blocks keep a worker that
// finishes busy while the calling thread is still on a block of its own, or
// reading, or taking results (with one spare, a worker often found nothing
// queued and waited). The caller keeps one result per ring slot
// (slots(threads) of them): `work` fills the slot's result from the block's
// bytes (after a resume, from the rest of them), on any of the threads, and
// must not throw; `consume` reads it on the
// calling thread, in input order, and says how to go on. A block views bytes
// owned by the pipeline, valid until its slot's consume returns.
//
// The hand-back of an unfinished record: a block is cut after a CR LF that
// is usually, but not always, a record end (block_source.h), and a block
// without any CR LF is not cut at all. When the work on a block finds a
// record that runs past the block's end, consume answers needMore with the
// offset where that record starts. The pipeline then waits for the later
// blocks in flight, puts their bytes and the unfinished record back in front
// of the input, in order, and reads on from the record's start: the results
// of those later blocks are void and never consumed. After a block without
// record boundary, no further block is read until it has been consumed, so
// nothing is read twice in that case.
//
// A block whose work stopped early of its own accord (what it made grew too
// large to hold) is resumed instead: consume answers resume with the offset
// of the first record not done, and the rest of the block is worked on again
// in the same slot and consumed again, before the later blocks in flight,
// whose results stay good. Nothing is read twice and nothing carried, so the
// cost stays linear however often blocks stop. The blocks read after such a
// stop are made smaller (down to kMinBlockBytes), so that they fit what a
// block may hold and are worked on side by side rather than resumed one
// after the other; blocks that finish again grow back to blockBytes.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

namespace tabweld {

class BlockPipeline {
public:
    // What the consumer made of a block.
    struct Verdict {
        bool stop = false;      // end the pipeline now
        bool needMore = false;  // the block's records from restOffset on: read them again with what follows
        bool resume = false;    // the block's records from restOffset on: work on them next, in this block
        size_t restOffset = 0;  // relative to the bytes the work was given
    };

    // How the work on a block ended, in the passes that run the pipeline:
    // every record done; the records from restOffset on not done, because
    // the record there runs past the block (kNeedMore) or because the work
    // stopped early after a whole record (kStoppedEarly); or a failure.
    enum class BlockStatus { kDone, kNeedMore, kStoppedEarly, kNotCsv, kNoMemory };
    // The verdict on such a block: a failure stops the pipeline.
    static Verdict verdictOn(BlockStatus status, size_t restOffset) {
        Verdict v;
        v.stop = status == BlockStatus::kNotCsv || status == BlockStatus::kNoMemory;
        v.needMore = status == BlockStatus::kNeedMore;
        v.resume = status == BlockStatus::kStoppedEarly;
        v.restOffset = restOffset;
        return v;
    }
    // The smallest block read after blocks stopped early.
    static constexpr size_t kMinBlockBytes = size_t{4} << 10;
    enum class End { kEnd, kStopped, kReadError };

    using Work = std::function<void(size_t slot, std::string_view bytes, bool final)>;
    using Consume = std::function<Verdict(size_t slot)>;

    static size_t slots(unsigned threads) { return std::max(threads, 2u) + 2; }

    // Runs fd, which it does not own, through the pipeline in blocks of about
    // blockBytes on `threads` threads, the calling one among them. Returns
    // kEnd once every block was consumed, kStopped when a consumer stopped,
    // and kReadError when reading failed (after every block read before was
    // consumed). Throws std::bad_alloc, and passes on what consume throws,
    // once every block in flight is done. bytesRead, when given, follows the
    // bytes read from fd (BlockSource).
    static End run(int fd, size_t blockBytes, unsigned threads, const Work& work, const Consume& consume,
                   std::atomic<uint64_t>* bytesRead = nullptr);
};

}  // namespace tabweld
