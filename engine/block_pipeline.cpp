// Block pipeline: the ring of blocks in flight, the worker pool, the resume
// of a block that stopped early, the hand-back of an unfinished record, and
// the size of the blocks read.
#include "block_pipeline.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <exception>
#include <thread>
#include <vector>

#include "block_source.h"
#include "platform.h"

namespace tabweld {
namespace {

// A block in flight: its bytes, where the work on them starts (past the
// records done before a resume), and whether its worker is done with it.
struct Job {
    BlockSource::Block block;
    size_t offset = 0;
    size_t slot = 0;
    bool done = false;

    std::string_view bytes() const { return block.view().substr(offset); }
};

// Worker threads that process queued jobs; on destruction they finish the
// queue and are joined. The calling thread, while it waits for a job, takes
// queued jobs itself (wait), so that it works instead of idling. Where no
// thread can be started (a tight address-space limit has no room for a
// thread's stack), jobs run on the calling thread as they are submitted:
// slower, but the same result.
class WorkerPool {
public:
    WorkerPool(unsigned threads, const BlockPipeline::Work& work) : work_(work) {
        workers_.reserve(threads);
        // Stop requests stay with the calling thread (platform.h).
        const platform::StopRequestsHeldBack heldBack;
        for (unsigned i = 0; i < threads; ++i) {
            try {
                workers_.emplace_back([this] { run(); });
            } catch (const std::exception&) {
                // No thread (std::system_error), or no memory for starting
                // one (std::bad_alloc): go on with the threads started so far.
                break;
            }
        }
    }
    ~WorkerPool() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        work_ready_.notify_all();
        for (std::thread& w : workers_) w.join();
    }
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // Queues the job, behind the others or, when it is the oldest block in
    // flight (a resumed one), ahead of them.
    void submit(Job* job, bool first = false) {
        if (workers_.empty()) {
            work_(job->slot, job->bytes(), job->block.final);
            job->done = true;
            return;
        }
        {
            std::lock_guard<std::mutex> lock(mutex_);
            job->done = false;
            if (first) {
                queue_.push_front(job);
            } else {
                queue_.push_back(job);
            }
        }
        work_ready_.notify_one();
    }

    // Waits until the job is done, processing the jobs still queued (the
    // oldest first) meanwhile.
    void wait(Job* job) {
        std::unique_lock<std::mutex> lock(mutex_);
        while (!job->done) {
            if (queue_.empty()) {
                finished_.wait(lock);
            } else {
                processOldest(lock);
            }
        }
    }

private:
    void run() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            work_ready_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (queue_.empty()) return;
            processOldest(lock);
        }
    }

    // Takes the oldest queued job and processes it with the lock released.
    void processOldest(std::unique_lock<std::mutex>& lock) {
        Job* job = queue_.front();
        queue_.pop_front();
        lock.unlock();
        work_(job->slot, job->bytes(), job->block.final);
        lock.lock();
        job->done = true;
        finished_.notify_all();
    }

    const BlockPipeline::Work& work_;
    std::mutex mutex_;
    std::condition_variable work_ready_;
    std::condition_variable finished_;
    std::deque<Job*> queue_;
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};

// The size of the blocks to read: blockBytes until a block stops early,
// then about half of what that block did before it stopped, so that a block
// holds what it makes with room to spare; after a run of blocks that
// finished, twice that again, up to blockBytes. Only the bytes of a block
// that were worked on count, so a measure is had from the first stop.
class BlockSizer {
public:
    explicit BlockSizer(size_t blockBytes) : full_(blockBytes), current_(blockBytes) {}

    size_t blockBytes() const { return current_; }

    void stopped(size_t doneBytes) {
        current_ = std::clamp(doneBytes / 2, std::min(BlockPipeline::kMinBlockBytes, full_), current_);
        finishedInARow_ = 0;
    }
    void finished() {
        if (current_ == full_ || ++finishedInARow_ < kFinishedToGrow) return;
        current_ = std::min(full_, current_ * 2);
        finishedInARow_ = 0;
    }

private:
    static constexpr unsigned kFinishedToGrow = 8;
    size_t full_;
    size_t current_;
    unsigned finishedInARow_ = 0;
};

}  // namespace

BlockPipeline::End BlockPipeline::run(int fd, size_t blockBytes, unsigned threads, const Work& work,
                                      const Consume& consume, std::atomic<uint64_t>* bytesRead) {
    threads = std::max(1u, threads);
    BlockSource source(fd, blockBytes, bytesRead);
    BlockSizer sizer(blockBytes);
    // Jobs form a ring: `head` is the oldest in flight, consumed first. The
    // ring outlives the pool, whose destruction, on every way out (a return
    // or an exception), waits until the jobs in flight are done.
    std::vector<Job> ring(slots(threads));
    for (size_t i = 0; i < ring.size(); ++i) ring[i].slot = i;
    size_t head = 0;
    size_t inFlight = 0;
    bool exhausted = false;    // the source has nothing more to give
    bool readFailed = false;
    bool holdReading = false;  // a block without record boundary is in flight
    // The calling thread processes blocks too, whenever it would wait: one
    // worker fewer keeps as many threads busy as asked, none of them
    // pre-empting another on its core. One worker at least, so that blocks
    // are read while one is processed.
    WorkerPool pool(std::max(1u, threads - 1), work);

    for (;;) {
        while (!exhausted && !holdReading && inFlight < ring.size()) {
            Job& job = ring[(head + inFlight) % ring.size()];
            const BlockSource::Status status = source.next(&job.block);
            job.offset = 0;
            if (status != BlockSource::Status::kBlock) {
                exhausted = true;
                readFailed = status == BlockSource::Status::kReadError;
                break;
            }
            pool.submit(&job);
            ++inFlight;
            if (job.block.final) exhausted = true;
            // Where a block without record boundary stops is known only once
            // it has been processed.
            if (!job.block.wholeRecords) holdReading = true;
        }
        if (inFlight == 0) break;

        Job& job = ring[head];
        pool.wait(&job);
        const Verdict verdict = consume(job.slot);
        if (verdict.stop) return End::kStopped;
        if (verdict.resume) {
            // The rest of the block, worked on next; the later blocks in
            // flight stay as they are. Blocks read from now on are cut to
            // what this one did before it stopped (a first stop only: the
            // rest of a block is no measure of a whole one).
            if (job.offset == 0) sizer.stopped(verdict.restOffset);
            job.offset += verdict.restOffset;
            source.setBlockBytes(sizer.blockBytes());
            pool.submit(&job, true);
            continue;
        }
        if (verdict.needMore) {
            // The hand-back of an unfinished record (block_pipeline.h).
            // After a failed read, a record that starts a block and runs past
            // everything read can never end: that is where the failure is.
            const size_t rest = job.offset + verdict.restOffset;
            if (source.failed() && rest == 0 && inFlight == 1) return End::kReadError;
            for (size_t i = 1; i < inFlight; ++i) pool.wait(&ring[(head + i) % ring.size()]);
            for (size_t i = inFlight; i-- > 1;) source.putBack(ring[(head + i) % ring.size()].block.view());
            source.putBack(job.block.view().substr(rest));
            inFlight = 1;
            exhausted = false;
            readFailed = false;
        } else {
            sizer.finished();
            source.setBlockBytes(sizer.blockBytes());
        }
        if (!job.block.wholeRecords || verdict.needMore) holdReading = false;
        head = (head + 1) % ring.size();
        --inFlight;
    }
    return readFailed ? End::kReadError : End::kEnd;
}

}  // namespace tabweld
