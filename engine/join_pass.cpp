// Join pass: batched lookups within a block, run through the block pipeline,
// and the ordered merge of the blocks' output.
#include "join_pass.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "block_output.h"
#include "block_pipeline.h"
#include "block_source.h"
#include "messages.h"
#include "output_record.h"
#include "record_cursor.h"
#include "record_reader.h"

namespace tabweld {
namespace {

constexpr size_t kBatch = 16;  // records per batch of lookups; three batches are in flight

// A block's output is held until it is written, one per block in flight:
// once it reaches this size, the block stops after the batch and hands the
// rest of its records back to be read again. Joins whose output records are
// many times longer than their base records (thousands of M items) then
// stay within bounded memory; ordinary ones never reach it.
constexpr size_t kMaxBlockOutput = size_t{2} << 20;

// One base record waiting for its lookup.
struct Pending {
    FieldList fields;
    std::string keyScratch;  // a key of several fields, when too long for keyWords
    char keyWords[64];       // a key of several short fields
    std::string recordCopy;  // for a record not in the block's own bytes
    std::string_view key;
    MasterIndex::Probe probe;
};

// A batch of base records on their way through the lookup's stages.
struct Batch {
    std::vector<Pending> records;
    size_t size = 0;
    size_t start = 0;  // the block offset of its first record
};

using BlockStatus = BlockPipeline::BlockStatus;

struct BlockResult {
    BlockOutput output;
    uint64_t inputCount = 0;
    uint64_t outputCount = 0;
    BlockStatus status = BlockStatus::kDone;
    size_t restOffset = 0;  // kNeedMore: where the records not joined start
    // The join's working storage, kept from block to block of this slot.
    Batch batches[3];
    std::vector<std::string_view> masterValues;  // reused by every record's cursor
};

struct JoinContext {
    const JoinSpec& spec;
    const MasterIndex& index;
    bool leftJoin;
    size_t splitLimit;
};

// The key of a record from several of its fields (buildKey), assembled in
// p.keyWords while every field is at most a word long and the key fits:
// each field is copied as one 16-byte word, without a call, the next field
// overwriting the bytes beyond it. A record's fields are followed by that
// many readable bytes (a block's storage and a copied record both have the
// padding). Measured on the two-column key bench case: 5 to 11 % less time
// than appending the fields to a string.
std::string_view buildKeyInWords(const std::vector<int32_t>& columns, const FieldList& fields, Pending& p) {
    constexpr size_t kWord = BlockOutput::kReadPadding;
    size_t size = 0;
    for (int32_t column : columns) {
        const std::string_view* field = fields.fieldAt(static_cast<size_t>(column));
        if (field == nullptr || field->empty()) continue;
        if (field->size() > kWord || size + kWord > sizeof p.keyWords) return buildKey(columns, fields, p.keyScratch);
        std::memcpy(p.keyWords + size, field->data(), kWord);
        size += field->size();
    }
    return {p.keyWords, size};
}

// Reads up to a batch of records from the block, then hashes each key and
// prefetches its first slot. Returns the reader's last result: kRecord
// when the batch is full. A failed allocation (a record assembled or split
// into more fields than before) ends the batch early with *outOfMemory set.
RecordReader::Result readBatch(RecordCursor& records, const JoinContext& ctx, Batch& batch,
                               BlockResult* result, bool* outOfMemory) {
    batch.size = 0;
    batch.start = records.readOffset();
    RecordReader::Result r = RecordReader::Result::kRecord;
    try {
        while (batch.size < kBatch) {
            Pending& p = batch.records[batch.size];
            std::string_view record;
            // A copied record keeps readable bytes after it, as the block's
            // do (composeOutputRecord reads fields in words).
            r = records.next(p.fields, p.recordCopy, BlockOutput::kReadPadding, &record);
            if (r != RecordReader::Result::kRecord) break;
            p.key = ctx.spec.baseKeyColumns.size() > 1 ? buildKeyInWords(ctx.spec.baseKeyColumns, p.fields, p)
                                                       : buildKey(ctx.spec.baseKeyColumns, p.fields, p.keyScratch);
            ++batch.size;
            ++result->inputCount;
        }
    } catch (const std::bad_alloc&) {
        *outOfMemory = true;
    }
    // The keys are hashed once the whole batch is read: a key assembled from
    // several fields has just been written, and the hash reads it in words
    // that the processor cannot take from the stores still on their way.
    for (size_t i = 0; i < batch.size; ++i) batch.records[i].probe = ctx.index.startProbe(batch.records[i].key);
    return r;
}

// Finds each record's first candidate slot and prefetches its record.
void findCandidates(const JoinContext& ctx, Batch& batch) {
    for (size_t i = 0; i < batch.size; ++i) ctx.index.candidate(&batch.records[i].probe);
}

// Confirms each record's key and composes its output record, in order.
// Returns false when memory ran out: the output then ends after the last
// whole record before the one that failed.
bool composeBatch(const JoinContext& ctx, Batch& batch, std::vector<std::string_view>& masterValues,
                  BlockResult* result) {
    size_t wholeBytes = result->output.size();
    try {
        for (size_t i = 0; i < batch.size; ++i) {
            Pending& p = batch.records[i];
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
        return false;
    }
    return true;
}

// Joins the records of one block, in base order. Lookups go in three
// batches that overlap, each a stage further on: while the newest batch is
// read and its slots prefetched, the one read before finds its candidates in
// the slots (prefetching their records), and the oldest is confirmed and
// composed. Every memory miss of a lookup thus has the time of two stages of
// work to arrive.
//
// When memory runs out, the block's output ends after the last whole record
// before the one that failed, as a one-record-at-a-time join would have
// left it: the records read before the failure are still joined, and a
// record half composed is cut off again.
void joinBlock(std::string_view bytes, bool final, const JoinContext& ctx, BlockResult* result) {
    try {
        for (Batch& b : result->batches) b.records.resize(kBatch);
    } catch (const std::bad_alloc&) {
        result->status = BlockStatus::kNoMemory;
        return;
    }
    RecordCursor records(bytes, final, ctx.splitLimit);
    std::vector<std::string_view>& masterValues = result->masterValues;
    bool outOfMemory = false;
    Batch* oldest = &result->batches[0];  // to be composed
    Batch* middle = &result->batches[1];  // to find its candidates
    Batch* newest = &result->batches[2];  // to be read
    auto reading = [&](RecordReader::Result r) { return r == RecordReader::Result::kRecord && !outOfMemory; };
    RecordReader::Result r = readBatch(records, ctx, *oldest, result, &outOfMemory);
    middle->size = 0;
    if (reading(r)) r = readBatch(records, ctx, *middle, result, &outOfMemory);
    findCandidates(ctx, *oldest);
    for (;;) {
        const bool more = reading(r);
        newest->size = 0;
        if (more) r = readBatch(records, ctx, *newest, result, &outOfMemory);
        findCandidates(ctx, *middle);
        if (!composeBatch(ctx, *oldest, masterValues, result)) {
            result->status = BlockStatus::kNoMemory;
            return;
        }
        Batch* joined = oldest;
        oldest = middle;
        middle = newest;
        newest = joined;
        if (more && reading(r)) {
            // A block whose output has grown large hands back the records
            // from the batches read but not yet joined on.
            if (result->output.size() < kMaxBlockOutput || records.readOffset() >= bytes.size()) continue;
            result->inputCount -= oldest->size + middle->size;
            result->status = BlockStatus::kNeedMore;
            result->restOffset = oldest->start;
            return;
        }
        if (oldest->size != 0 || middle->size != 0) continue;  // batches read are still to be joined
        result->status = outOfMemory ? BlockStatus::kNoMemory : records.blockEnd(r, &result->restOffset);
        return;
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
            BlockPipeline::Verdict verdict = BlockPipeline::verdictOn(r.status, r.restOffset);
            failure = r.status == BlockStatus::kNotCsv ? Message::kBaseNotCsv : Message::kNoMemory;
            if (output.failed()) {
                failure = Message::kOutputWriteFailed;
                verdict.stop = true;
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
