// Join pass: batched lookups within a block, run through the block pipeline,
// the ordered merge of the blocks' output, and the output records too large
// for a block written piece by piece.
#include "join_pass.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "block_output.h"
#include "block_pipeline.h"
#include "block_source.h"
#include "messages.h"
#include "join_key.h"
#include "output_record.h"
#include "record_cursor.h"
#include "record_reader.h"

namespace tabweld {
namespace {

constexpr size_t kBatch = 16;  // records per batch of lookups; three batches are in flight

// A block's output is held until it is written, one per block in flight, and
// each block's buffer is kept for the next block of its slot: the output of
// all blocks in flight together stays within this many bytes, whatever the
// size of the output records or of the base. Ordinary joins never come near.
constexpr size_t kOutputInFlight = size_t{16} << 20;
constexpr size_t kMaxBlockOutputLimit = size_t{4} << 20;

// How much output one block may hold: a block whose output reaches `stopAt`
// stops after that record, and its other records are joined once that output
// is written (with 2 cores: 2 MiB); a record that would take it past `limit`
// (4 MiB) is not composed in the block at all (BlockOutputFull).
struct OutputLimits {
    size_t stopAt;
    size_t limit;
};

OutputLimits outputLimits(unsigned threads) {
    const size_t limit = std::min(kMaxBlockOutputLimit, kOutputInFlight / BlockPipeline::slots(threads));
    return {limit / 2, limit};
}

// A key longer than this is not kept with its record while the record waits
// for its lookup: it is built in the block's longKey to be hashed, and built
// there again to be compared (keys of a column named many times over long
// fields run to megabytes, and a block has dozens of records waiting).
constexpr size_t kLongKeyBytes = size_t{4} << 10;

// One base record waiting for its lookup.
struct Pending {
    FieldList fields;
    std::string keyScratch;  // a key of several fields, when too long for keyWords
    char keyWords[64];       // a key of several short fields
    std::string recordCopy;  // for a record not in the block's own bytes
    std::string_view key;    // empty for a long key, built again when it is compared
    bool longKey = false;
    MasterIndex::Probe probe;
    size_t start = 0;  // the block offsets of the record's first byte
    size_t end = 0;    // and of the byte after it
};

// A batch of base records on their way through the lookup's stages.
struct Batch {
    std::vector<Pending> records;
    size_t size = 0;
};

using BlockStatus = BlockPipeline::BlockStatus;

struct BlockResult {
    BlockOutput output;
    // The records joined into output (each counted once it is joined).
    uint64_t inputCount = 0;
    uint64_t outputCount = 0;
    uint64_t matchedCount = 0;
    // For the run's report: the keys of the block's first records without a
    // match (JoinContext::gatherUnmatched).
    KeyList unmatchedKeys;
    bool unmatchedLost = false;  // gathering them ran out of memory
    BlockStatus status = BlockStatus::kDone;
    size_t restOffset = 0;  // kNeedMore, kStoppedEarly: where the records not joined start
    // The record after those in output when its output record alone would
    // pass the block's limit: the consumer writes it straight to the output
    // file before acting on the block's status, from its fields (in the
    // block's bytes or its recordCopy) and its master values (in the index;
    // null for a left join's record without a match).
    const Pending* oversized = nullptr;
    const char* oversizedValues = nullptr;
    // The join's working storage, kept from block to block of this slot.
    Batch batches[3];
    std::string longKey;  // the one long key being hashed or compared (kLongKeyBytes)
    std::vector<std::string_view> masterValues;  // reused by every record's cursor
};

struct JoinContext {
    const JoinRequest& request;
    const MasterIndex& index;
    bool leftJoin;
    size_t splitLimit;
    size_t stopAt;  // OutputLimits::stopAt
    // Whether the keys of records without a match are gathered for the run's
    // report; the pass sets enoughUnmatched once it needs no more of them.
    bool gatherUnmatched;
    const std::atomic<bool>* enoughUnmatched;
};

// Keeps the key of a record without a match for the run's report, while
// the block has gathered fewer than the report looks at and the pass still
// wants them. A key that finds no memory ends the block's gathering, not
// its join.
void gatherUnmatched(const JoinContext& ctx, const Pending& p, BlockResult* result) {
    if (result->unmatchedKeys.size() >= kReportLookedAt || ctx.enoughUnmatched->load(std::memory_order_relaxed))
        return;
    try {
        result->unmatchedKeys.add(ctx.request.baseKeyColumns, p.fields);
    } catch (const std::bad_alloc&) {
        result->unmatchedKeys.clear();
        result->unmatchedLost = true;
    }
}

// The output file's writer as a sink of composeOutputRecord, for a record
// written piece by piece: each piece is appended where it lies.
struct WriterSink {
    OutputWriter& writer;
    void append(char c) { writer.append(c); }
    void appendPadded(std::string_view text) { writer.append(text); }
};

// The key of a record from several of its fields (buildKey), assembled in
// p.keyWords while every field is at most a word long and the key fits:
// each field is copied as one 16-byte word, without a call, the next field
// overwriting the bytes beyond it. A record's fields are followed by that
// many readable bytes (a block's storage and a copied record both have the
// padding). Keys of several short fields, the common case, are thus built
// faster than by appending the fields to a string. None when a field is
// longer than a word or the key does not fit.
std::optional<std::string_view> buildKeyInWords(const std::vector<int32_t>& columns, const FieldList& fields,
                                                Pending& p) {
    constexpr size_t kWord = BlockOutput::kReadPadding;
    size_t size = 0;
    for (int32_t column : columns) {
        const std::string_view* field = fields.fieldAt(static_cast<size_t>(column));
        if (field == nullptr || field->empty()) continue;
        if (field->size() > kWord || size + kWord > sizeof p.keyWords) return std::nullopt;
        std::memcpy(p.keyWords + size, field->data(), kWord);
        size += field->size();
    }
    return std::string_view(p.keyWords, size);
}

// Reads up to a batch of records from the block, then hashes each key and
// prefetches its first slot. Returns the reader's last result: kRecord
// when the batch is full. A failed allocation (a record assembled or split
// into more fields than before) ends the batch early with *outOfMemory set.
// The length of the key buildKey makes of these fields.
size_t keyLength(const std::vector<int32_t>& columns, const FieldList& fields) {
    size_t length = 0;
    for (int32_t column : columns) {
        if (const std::string_view* field = fields.fieldAt(static_cast<size_t>(column))) length += field->size();
    }
    return length;
}

RecordReader::Result readBatch(RecordCursor& records, const JoinContext& ctx, Batch& batch, std::string& longKey,
                               bool* outOfMemory) {
    batch.size = 0;
    RecordReader::Result r = RecordReader::Result::kRecord;
    try {
        while (batch.size < kBatch) {
            Pending& p = batch.records[batch.size];
            std::string_view record;
            p.start = records.readOffset();
            // A copied record keeps readable bytes after it, as the block's
            // do (composeOutputRecord reads fields in words).
            r = records.next(p.fields, p.recordCopy, BlockOutput::kReadPadding, &record);
            if (r != RecordReader::Result::kRecord) break;
            p.end = records.readOffset();
            // A one-column key is its field, in the record; a key of several
            // short fields is assembled in words; only a longer one is
            // measured, and one over kLongKeyBytes not kept.
            const std::vector<int32_t>& columns = ctx.request.baseKeyColumns;
            std::optional<std::string_view> inWords;
            if (columns.size() > 1) inWords = buildKeyInWords(columns, p.fields, p);
            p.longKey = columns.size() > 1 && !inWords && keyLength(columns, p.fields) > kLongKeyBytes;
            if (p.longKey) {
                p.key = {};
                p.probe = ctx.index.startProbe(buildKey(columns, p.fields, longKey));
            } else {
                p.key = inWords ? *inWords : buildKey(columns, p.fields, p.keyScratch);
            }
            ++batch.size;
        }
    } catch (const std::bad_alloc&) {
        *outOfMemory = true;
    }
    // The keys are hashed once the whole batch is read: a key assembled from
    // several fields has just been written, and the hash reads it in words
    // that the processor cannot take from the stores still on their way.
    for (size_t i = 0; i < batch.size; ++i) {
        Pending& p = batch.records[i];
        if (!p.longKey) p.probe = ctx.index.startProbe(p.key);
    }
    return r;
}

// Finds each record's first candidate slot and prefetches its record.
void findCandidates(const JoinContext& ctx, Batch& batch) {
    for (size_t i = 0; i < batch.size; ++i) ctx.index.candidate(&batch.records[i].probe);
}

// Confirms each record's key and composes its output record, in order,
// counting each record joined. Returns false when the block ends here, with
// its status set:
// - its output has reached ctx.stopAt: the block stops after this record
//   and its records after it are joined once this output is written
//   (kStoppedEarly);
// - a record's output does not fit in the block's buffer: when records
//   before it gave output, the block stops before this one; when none did,
//   this one is the block's oversized record, to be written straight to the
//   output file, and the block stops after it;
// - memory ran out (kNoMemory).
// The output ends after the last whole record either way.
bool composeBatch(const JoinContext& ctx, std::string_view bytes, Batch& batch,
                  std::vector<std::string_view>& masterValues, BlockResult* result) {
    BlockOutput& output = result->output;
    for (size_t i = 0; i < batch.size; ++i) {
        Pending& p = batch.records[i];
        const char* values = nullptr;
        try {
            if (p.longKey) p.key = buildKey(ctx.request.baseKeyColumns, p.fields, result->longKey);
            values = ctx.index.confirm(p.key, &p.probe);
        } catch (const std::bad_alloc&) {
            result->status = BlockStatus::kNoMemory;
            return false;
        }
        if (values != nullptr || ctx.leftJoin) {
            const size_t wholeBytes = output.size();
            try {
                MasterValues cursor = ctx.index.valuesAt(values, &masterValues);
                composeOutputRecord(ctx.request.outputItemTable, p.fields, values != nullptr ? &cursor : nullptr,
                                    output);
            } catch (const BlockOutputFull&) {
                output.cutTo(wholeBytes);
                if (wholeBytes == 0) {
                    // The buffer holds nothing the block needs: its storage,
                    // filled up to the limit, goes back at once rather than
                    // wait in the slot while the record is written.
                    output.release();
                    result->oversized = &p;
                    result->oversizedValues = values;
                    result->status = p.end < bytes.size() ? BlockStatus::kStoppedEarly : BlockStatus::kDone;
                    result->restOffset = p.end;
                } else {
                    result->status = BlockStatus::kStoppedEarly;
                    result->restOffset = p.start;
                }
                return false;
            } catch (const std::bad_alloc&) {
                output.cutTo(wholeBytes);
                result->status = BlockStatus::kNoMemory;
                return false;
            }
            ++result->outputCount;
        }
        ++result->inputCount;
        result->matchedCount += values != nullptr;  // without a branch that half a left join mispredicts
        if (values == nullptr && ctx.gatherUnmatched) gatherUnmatched(ctx, p, result);
        if (output.size() >= ctx.stopAt && p.end < bytes.size()) {
            result->status = BlockStatus::kStoppedEarly;
            result->restOffset = p.end;
            return false;
        }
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
// record half composed is cut off again. A block whose output grows large
// ends early (composeBatch).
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
    RecordReader::Result r = readBatch(records, ctx, *oldest, result->longKey, &outOfMemory);
    middle->size = 0;
    if (reading(r)) r = readBatch(records, ctx, *middle, result->longKey, &outOfMemory);
    findCandidates(ctx, *oldest);
    for (;;) {
        newest->size = 0;
        if (reading(r)) r = readBatch(records, ctx, *newest, result->longKey, &outOfMemory);
        findCandidates(ctx, *middle);
        if (!composeBatch(ctx, bytes, *oldest, masterValues, result)) return;
        Batch* joined = oldest;
        oldest = middle;
        middle = newest;
        newest = joined;
        // Go on while records are read or batches read are still to be joined.
        if (reading(r) || oldest->size != 0 || middle->size != 0) continue;
        result->status = outOfMemory ? BlockStatus::kNoMemory : records.blockEnd(r, &result->restOffset);
        return;
    }
}

static_assert(BlockSource::kReadPadding >= BlockOutput::kReadPadding &&
              MasterIndex::kValuePadding >= BlockOutput::kReadPadding);

}  // namespace

int joinPass(const JoinPassInput& input, OutputWriter& output, JoinCounts* counts) {
    const JoinRequest& request = input.request;
    const MasterIndex& index = input.index;
    const unsigned threads = std::max(1u, input.threads);
    const OutputLimits limits = outputLimits(threads);
    std::atomic<bool> enoughUnmatched = false;
    FirstKeys* unmatched = input.unmatched;
    const JoinContext ctx{request,        index,          input.leftJoin,
                          highestColumn(request.baseKeyColumns, request.outputItemTable, 'B'),
                          limits.stopAt,  unmatched != nullptr, &enoughUnmatched};
    // Offers a block's unmatched keys to the report's, in base order; the
    // blocks stop gathering once it is done, or memory ran out for it.
    auto offerUnmatched = [&](bool lost, auto&& offer) {
        if (unmatched == nullptr) return;
        try {
            if (lost) {
                unmatched = nullptr;
            } else {
                offer();
            }
        } catch (const std::bad_alloc&) {
            unmatched = nullptr;
        }
        if (unmatched == nullptr || unmatched->done()) enoughUnmatched.store(true, std::memory_order_relaxed);
    };
    Message failure = Message::kNoMemory;
    try {
        std::vector<BlockResult> results(BlockPipeline::slots(threads));
        for (BlockResult& r : results) r.output.setLimit(limits.limit);
        // The master values of an oversized record, decoded on this thread:
        // room for every stored column, so that writing the record allocates
        // nothing and cannot fail part-way for want of memory.
        std::vector<std::string_view> oversizedValues;
        oversizedValues.reserve(masterColumns(request.outputItemTable).stored.size());
        auto work = [&](size_t slot, std::string_view bytes, bool final) {
            BlockResult& r = results[slot];
            r.output.clear();
            r.inputCount = r.outputCount = r.matchedCount = 0;
            r.unmatchedKeys.clear();
            r.unmatchedLost = false;
            r.status = BlockStatus::kDone;
            r.oversized = nullptr;
            joinBlock(bytes, final, ctx, &r);
        };
        auto consume = [&](size_t slot) {
            const BlockResult& r = results[slot];
            output.append(r.output.view());
            counts->input += r.inputCount;
            counts->output += r.outputCount;
            counts->matched += r.matchedCount;
            offerUnmatched(r.unmatchedLost, [&] {
                for (size_t i = 0; i < r.unmatchedKeys.size() && !unmatched->done(); ++i)
                    unmatched->offer(r.unmatchedKeys.key(i));
            });
            if (r.oversized != nullptr) {
                // Piece by piece from where its fields and values lie: the
                // block's bytes stay valid until this consume returns. A
                // write failing part-way leaves the output at the end of the
                // last whole record (OutputWriter).
                MasterValues cursor = index.valuesAt(r.oversizedValues, &oversizedValues);
                WriterSink sink{output};
                composeOutputRecord(request.outputItemTable, r.oversized->fields,
                                    r.oversizedValues != nullptr ? &cursor : nullptr, sink);
                ++counts->input;
                ++counts->output;
                if (r.oversizedValues != nullptr) {
                    ++counts->matched;
                } else {
                    offerUnmatched(false, [&] {
                        KeyList key;
                        key.add(request.baseKeyColumns, r.oversized->fields);
                        unmatched->offer(key.key(0));
                    });
                }
            }
            BlockPipeline::Verdict verdict = BlockPipeline::verdictOn(r.status, r.restOffset);
            failure = r.status == BlockStatus::kNotCsv ? Message::kBaseNotCsv : Message::kNoMemory;
            if (output.failed()) {
                failure = Message::kOutputWriteFailed;
                verdict.stop = true;
            }
            return verdict;
        };
        switch (BlockPipeline::run(input.baseFd, input.blockBytes, threads, work, consume, input.bytesRead)) {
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
