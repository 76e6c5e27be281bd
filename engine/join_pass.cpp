// Join pass: batched lookups within a block, run through the block pipeline,
// and the ordered merge of the blocks' output.
#include "join_pass.h"

#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "block_output.h"
#include "block_pipeline.h"
#include "block_source.h"
#include "messages.h"
#include "output_record.h"
#include "plain_record.h"
#include "record_reader.h"

namespace tabweld {
namespace {

constexpr size_t kBatch = 16;  // lookups in flight at once

// A block's output is held until it is written, one per block in flight:
// once it reaches this size, the block stops after the batch and hands the
// rest of its records back to be read again. Joins whose output records are
// many times longer than their base records (thousands of M items) then
// stay within bounded memory; ordinary ones never reach it.
constexpr size_t kMaxBlockOutput = size_t{2} << 20;

enum class BlockStatus { kDone, kNeedMore, kNotCsv, kNoMemory };

struct BlockResult {
    BlockOutput output;
    uint64_t inputCount = 0;
    uint64_t outputCount = 0;
    BlockStatus status = BlockStatus::kDone;
    size_t restOffset = 0;  // kNeedMore: where the records not joined start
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

// Takes the records of a block one by one: a plain record (plain_record.h)
// found and split in one scan, any other by a RecordReader over the rest of
// the block, which knows every case.
class BlockRecords {
public:
    BlockRecords(std::string_view bytes, bool final, size_t splitLimit)
        : bytes_(bytes), final_(final), splitLimit_(splitLimit) {}

    // Reads the next record into p (its fields split up to the limit).
    RecordReader::Result next(Pending& p) {
        recordStart_ = offset_;
        const std::string_view rest = bytes_.substr(offset_);
        bool needsSplit = false;
        const size_t length = scanPlainRecord(rest, splitLimit_, &p.fields, &needsSplit);
        if (length != 0) {
            if (needsSplit) p.fields.splitRecord(rest.substr(0, length), splitLimit_);
            offset_ += length;
            return RecordReader::Result::kRecord;
        }
        if (rest.empty() && !final_) return RecordReader::Result::kNeedMore;
        RecordReader reader(rest, final_);
        std::string_view record;
        const RecordReader::Result r = reader.readRecord(&record);
        if (r != RecordReader::Result::kRecord) return r;
        if (!reader.recordInPlace()) {
            // The copy, like a block, is followed by readable bytes
            // (composeOutputRecord reads fields in words).
            p.recordCopy.reserve(record.size() + BlockOutput::kReadPadding);
            p.recordCopy.assign(record);
            record = p.recordCopy;
        }
        p.fields.splitRecord(record, splitLimit_);
        offset_ += reader.readOffset();
        return r;
    }

    // The offset of the first byte not yet read (after a record: where the
    // next one starts), and of the record last started.
    size_t readOffset() const { return offset_; }
    size_t recordStart() const { return recordStart_; }

private:
    std::string_view bytes_;
    bool final_;
    size_t splitLimit_;
    size_t offset_ = 0;
    size_t recordStart_ = 0;
};

// Joins the records of one block. Lookups go in batches: all keys of a batch
// are hashed and their slots prefetched, then their records, before any is
// compared, so the memory misses of a batch overlap.
//
// When memory runs out, the block's output ends after the last whole record
// before the one that failed, as a one-record-at-a-time join would have
// left it: the records of the batch read before the failure are still
// joined, and a record half composed is cut off again.
void joinBlock(std::string_view bytes, bool final, const JoinContext& ctx, BlockResult* result) {
    std::vector<Pending> batch;
    try {
        batch.resize(kBatch);
    } catch (const std::bad_alloc&) {
        result->status = BlockStatus::kNoMemory;
        return;
    }
    BlockRecords records(bytes, final, ctx.splitLimit);
    std::vector<std::string_view> masterValues;  // reused by every record's cursor
    size_t wholeBytes = 0;  // output up to the end of the last whole record
    for (;;) {
        size_t n = 0;
        RecordReader::Result r = RecordReader::Result::kRecord;
        bool outOfMemory = false;
        try {
            while (n < kBatch) {
                Pending& p = batch[n];
                r = records.next(p);
                if (r != RecordReader::Result::kRecord) break;
                p.key = buildKey(ctx.spec.baseKeyColumns, p.fields, p.keyScratch);
                p.probe = ctx.index.startProbe(p.key);
                ++n;
                ++result->inputCount;
            }
        } catch (const std::bad_alloc&) {
            outOfMemory = true;
        }
        try {
            for (size_t i = 0; i < n; ++i) ctx.index.candidate(&batch[i].probe);
            for (size_t i = 0; i < n; ++i) {
                Pending& p = batch[i];
                const char* values = ctx.index.confirm(p.key, &p.probe);
                if (values == nullptr && !ctx.leftJoin) continue;
                MasterValues cursor = ctx.index.valuesAt(values, &masterValues);
                composeOutputRecord(ctx.spec.outputItemTable, p.fields, values != nullptr ? &cursor : nullptr,
                                    result->output);
                wholeBytes = result->output.size();
                ++result->outputCount;
            }
        } catch (const std::bad_alloc&) {
            result->output.cutTo(wholeBytes);
            outOfMemory = true;
        }
        if (outOfMemory) {
            result->status = BlockStatus::kNoMemory;
            return;
        }
        switch (r) {
            case RecordReader::Result::kRecord:
                if (result->output.size() >= kMaxBlockOutput && records.readOffset() < bytes.size()) {
                    result->status = BlockStatus::kNeedMore;
                    result->restOffset = records.readOffset();
                    return;
                }
                continue;
            case RecordReader::Result::kEndOfInput:
                result->status = BlockStatus::kDone;
                return;
            case RecordReader::Result::kNeedMore:
                result->status =
                    records.recordStart() < bytes.size() ? BlockStatus::kNeedMore : BlockStatus::kDone;
                result->restOffset = records.recordStart();
                return;
            case RecordReader::Result::kNotCsv:
            case RecordReader::Result::kReadError:  // not in memory mode
                result->status = BlockStatus::kNotCsv;
                return;
        }
    }
}

static_assert(BlockSource::kReadPadding >= BlockOutput::kReadPadding &&
              MasterIndex::kValuePadding >= BlockOutput::kReadPadding);

}  // namespace

int joinPass(int baseFd, const JoinSpec& spec, const MasterIndex& index, bool leftJoin, OutputWriter& output,
             uint64_t* inputCount, uint64_t* outputCount, unsigned threads, size_t blockBytes) {
    const JoinContext ctx{spec, index, leftJoin, highestColumn(spec.baseKeyColumns, spec.outputItemTable, 'B')};
    threads = std::max(1u, threads);
    Message failure = Message::kNoMemory;
    try {
        std::vector<BlockResult> results(BlockPipeline::slots(threads));
        auto work = [&](size_t slot, std::string_view bytes, bool final) {
            BlockResult& r = results[slot];
            r.output.clear();
            r.inputCount = r.outputCount = 0;
            r.status = BlockStatus::kDone;
            joinBlock(bytes, final, ctx, &r);
        };
        auto consume = [&](size_t slot) {
            const BlockResult& r = results[slot];
            output.append(r.output.view());
            *inputCount += r.inputCount;
            *outputCount += r.outputCount;
            BlockPipeline::Verdict verdict;
            verdict.stop = true;
            if (output.failed()) {
                failure = Message::kOutputWriteFailed;
            } else if (r.status == BlockStatus::kNotCsv) {
                failure = Message::kBaseNotCsv;
            } else if (r.status == BlockStatus::kNoMemory) {
                failure = Message::kNoMemory;
            } else {
                verdict.stop = false;
                verdict.needMore = r.status == BlockStatus::kNeedMore;
                verdict.restOffset = r.restOffset;
            }
            return verdict;
        };
        switch (BlockPipeline::run(baseFd, blockBytes, threads, work, consume)) {
            case BlockPipeline::End::kEnd:
                return 0;
            case BlockPipeline::End::kStopped:
                break;
            case BlockPipeline::End::kReadError:
                failure = Message::kBaseReadFailed;
                break;
        }
    } catch (const std::bad_alloc&) {
        failure = Message::kNoMemory;
    }
    printMessage(failure);
    return -1;
}

}  // namespace tabweld
