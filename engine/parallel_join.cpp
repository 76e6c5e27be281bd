// Block-parallel join pass: batched lookups within a block, a pool of
// worker threads, and the ordered merge of their output.
#include "parallel_join.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "block_source.h"
#include "join_pass.h"
#include "key_builder.h"
#include "messages.h"
#include "record_reader.h"

namespace tabweld {
namespace {

constexpr size_t kBatch = 16;  // lookups in flight at once

enum class BlockStatus { kDone, kNeedMore, kNotCsv, kNoMemory };

struct BlockResult {
    std::string output;
    uint64_t inputCount = 0;
    uint64_t outputCount = 0;
    BlockStatus status = BlockStatus::kDone;
    size_t restOffset = 0;  // kNeedMore: where the unfinished record starts
};

// One base record waiting for its lookup.
struct Pending {
    FieldList fields;
    std::string keyScratch;
    std::string recordCopy;  // for a record not in the block's own bytes
    std::string_view key;
    MasterIndex::Probe probe;
};

struct JoinContext {
    const JoinSpec& spec;
    const MasterIndex& index;
    bool leftJoin;
    size_t splitLimit;
};

// Joins the records of one block. Lookups go in batches: all keys of a batch
// are hashed and their slots prefetched, then their records, before any is
// compared, so the memory misses of a batch overlap.
void joinBlock(std::string_view bytes, bool final, const JoinContext& ctx, BlockResult* result) {
    try {
        std::vector<Pending> batch(kBatch);
        RecordReader reader(bytes, final);
        for (;;) {
            size_t n = 0;
            RecordReader::Result r = RecordReader::Result::kRecord;
            while (n < kBatch) {
                std::string_view record;
                r = reader.readRecord(&record);
                if (r != RecordReader::Result::kRecord) break;
                Pending& p = batch[n++];
                if (!reader.recordInPlace()) {
                    p.recordCopy.assign(record);
                    record = p.recordCopy;
                }
                ++result->inputCount;
                p.fields.splitRecord(record, ctx.splitLimit);
                p.key = buildKey(ctx.spec.baseKeyColumns, p.fields, p.keyScratch);
                p.probe = ctx.index.startProbe(p.key);
            }
            for (size_t i = 0; i < n; ++i) ctx.index.candidate(&batch[i].probe);
            for (size_t i = 0; i < n; ++i) {
                Pending& p = batch[i];
                const char* values = ctx.index.confirm(p.key, &p.probe);
                if (values == nullptr && !ctx.leftJoin) continue;
                MasterValues cursor(values);
                composeOutputRecord(ctx.spec.outputItemTable, p.fields, values != nullptr ? &cursor : nullptr,
                                    result->output);
                ++result->outputCount;
            }
            switch (r) {
                case RecordReader::Result::kRecord:
                    continue;
                case RecordReader::Result::kEndOfInput:
                    result->status = BlockStatus::kDone;
                    return;
                case RecordReader::Result::kNeedMore:
                    result->status =
                        reader.recordStart() < bytes.size() ? BlockStatus::kNeedMore : BlockStatus::kDone;
                    result->restOffset = reader.recordStart();
                    return;
                case RecordReader::Result::kNotCsv:
                case RecordReader::Result::kReadError:  // not in memory mode
                    result->status = BlockStatus::kNotCsv;
                    return;
            }
        }
    } catch (const std::bad_alloc&) {
        result->status = BlockStatus::kNoMemory;
    }
}


// A block in flight and what its worker made of it.
struct Job {
    BlockSource::Block block;
    BlockResult result;
    bool done = false;
};

// Worker threads that join queued jobs; stopped and joined on destruction.
class WorkerPool {
public:
    WorkerPool(unsigned threads, const JoinContext& ctx) : ctx_(ctx) {
        for (unsigned i = 0; i < threads; ++i) workers_.emplace_back([this] { run(); });
    }
    ~WorkerPool() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        work_.notify_all();
        for (std::thread& w : workers_) w.join();
    }

    void submit(Job* job) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            job->done = false;
            job->result.output.clear();
            job->result.inputCount = job->result.outputCount = 0;
            job->result.status = BlockStatus::kDone;
            queue_.push_back(job);
        }
        work_.notify_one();
    }

    void wait(Job* job) {
        std::unique_lock<std::mutex> lock(mutex_);
        finished_.wait(lock, [job] { return job->done; });
    }

private:
    void run() {
        for (;;) {
            Job* job = nullptr;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                work_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
                if (queue_.empty()) return;
                job = queue_.front();
                queue_.pop_front();
            }
            joinBlock(job->block.view(), job->block.final, ctx_, &job->result);
            {
                std::lock_guard<std::mutex> lock(mutex_);
                job->done = true;
            }
            finished_.notify_all();
        }
    }

    const JoinContext& ctx_;
    std::mutex mutex_;
    std::condition_variable work_;
    std::condition_variable finished_;
    std::deque<Job*> queue_;
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};

}  // namespace

int joinPassParallel(int baseFd, const JoinSpec& spec, const MasterIndex& index, bool leftJoin,
                     OutputWriter& output, uint64_t* inputCount, uint64_t* outputCount, unsigned threads,
                     size_t blockBytes) {
    const JoinContext ctx{spec, index, leftJoin, highestColumn(spec.baseKeyColumns, spec.outputItemTable, 'B')};
    threads = std::max(1u, threads);
    try {
        BlockSource source(baseFd, blockBytes);
        // Jobs form a ring: `head` is the oldest in flight, written first.
        std::vector<Job> ring(threads + 1);
        size_t head = 0;
        size_t inFlight = 0;
        bool exhausted = false;   // the source has nothing more to give
        bool readFailed = false;
        bool holdReading = false;  // a block without record boundary is in flight
        WorkerPool pool(threads, ctx);
        // Every way out below waits for the jobs in flight first: they use the
        // ring and the pool.
        auto drain = [&] {
            for (size_t i = 0; i < inFlight; ++i) pool.wait(&ring[(head + i) % ring.size()]);
        };

        for (;;) {
            while (!exhausted && !holdReading && inFlight < ring.size()) {
                Job& job = ring[(head + inFlight) % ring.size()];
                const BlockSource::Status status = source.next(&job.block);
                if (status != BlockSource::Status::kBlock) {
                    exhausted = true;
                    readFailed = status == BlockSource::Status::kReadError;
                    break;
                }
                pool.submit(&job);
                ++inFlight;
                if (job.block.final) exhausted = true;
                // Where a block without record boundary stops is known only
                // once it has been joined.
                if (!job.block.wholeRecords) holdReading = true;
            }
            if (inFlight == 0) break;

            Job& job = ring[head];
            pool.wait(&job);
            const BlockResult& r = job.result;
            output.append(r.output);
            *inputCount += r.inputCount;
            *outputCount += r.outputCount;
            Message failure = Message::kNoMemory;
            bool failed = true;
            if (output.failed()) {
                failure = Message::kOutputWriteFailed;
            } else if (r.status == BlockStatus::kNotCsv) {
                failure = Message::kBaseNotCsv;
            } else if (r.status != BlockStatus::kNoMemory) {
                failed = false;
            }
            if (failed) {
                drain();
                printMessage(failure);
                return -1;
            }
            if (r.status == BlockStatus::kNeedMore) {
                // The unfinished record and every later block go back to the
                // source, in order; the later blocks' results are void.
                drain();
                for (size_t i = inFlight; i-- > 1;) source.putBack(ring[(head + i) % ring.size()].block.view());
                source.putBack(job.block.view().substr(r.restOffset));
                inFlight = 1;
                exhausted = readFailed;
            }
            if (!job.block.wholeRecords || r.status == BlockStatus::kNeedMore) holdReading = false;
            head = (head + 1) % ring.size();
            --inFlight;
        }
        if (readFailed) {
            printMessage(Message::kBaseReadFailed);
            return -1;
        }
    } catch (const std::bad_alloc&) {
        printMessage(Message::kNoMemory);
        return -1;
    }
    return 0;
}

}  // namespace tabweld
