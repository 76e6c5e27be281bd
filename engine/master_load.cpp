// Master load: blocks of master records parsed and keyed on worker threads,
// their records inserted into the index in file order on the calling thread.
#include "master_load.h"

#include <algorithm>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "block_pipeline.h"
#include "field_list.h"
#include "messages.h"
#include "output_record.h"
#include "record_reader.h"

namespace tabweld {
namespace {

// Every this many records the index is told how many records it will hold
// in the end, judged from the records stored per byte read so far and the
// file's size. The index steps towards that count, by no more than a few
// times the records it holds, so a file whose later records differ, or that
// ends in a hole, costs little more than growth by doubling.
constexpr uint64_t kExpectationInterval = 4096;

// Inserts whose table slot is prefetched before the insert that comes first:
// enough for the misses of that many inserts to overlap.
constexpr size_t kInsertAhead = 16;

// What a block's parsed records take (hashes, sizes, text references and the
// bytes copied out of the block) is held until they are inserted, one result
// per block in flight: once it reaches this size, the block stops and hands
// the rest of its records back to be read again. Files of very short records
// with many stored columns then stay within bounded memory; ordinary ones
// never reach it.
constexpr size_t kMaxBlockRecordBytes = size_t{2} << 20;

// Offsets into a block, and into a block result's own bytes, fit in 31 bits:
// a block stops there as well (blocks are far smaller in practice).
constexpr uint32_t kOwnBytes = uint32_t{1} << 31;
constexpr size_t kMaxOffset = kOwnBytes - 1;

enum class BlockStatus { kDone, kNeedMore, kNotCsv, kNoMemory };

// Where a key or a value stands: in the block's bytes, or (kOwnBytes set in
// offset) in the result's own bytes. Half the size of a string_view.
struct TextRef {
    uint32_t offset = 0;
    uint32_t size = 0;
};

// The master records of one block, parsed and keyed, waiting to be inserted.
// Per record: its key's hash, its size (for the expectation of the final
// count), and its key followed by its values as TextRefs. Views into the block
// stay valid until the block's consume returns.
struct BlockRecords {
    std::string_view bytes;       // the block
    std::vector<uint64_t> hashes;
    std::vector<uint32_t> sizes;  // bytes of each record, CR LF included
    std::vector<TextRef> texts;   // per record: key, then one per stored column
    // Records the reader assembled outside the block (a NUL byte cut one of
    // their lines) and keys assembled from several columns.
    std::string own;
    BlockStatus status = BlockStatus::kDone;
    size_t restOffset = 0;  // kNeedMore: where the records not parsed start

    // Used by the worker only, kept so that a block costs no allocation.
    FieldList fields;
    std::string keyScratch;

    size_t records() const { return sizes.size(); }
    size_t heldBytes() const {
        return hashes.size() * sizeof(uint64_t) + sizes.size() * sizeof(uint32_t) + texts.size() * sizeof(TextRef) +
               own.size();
    }
    std::string_view text(TextRef t) const {
        if (t.size == 0) return {};
        return (t.offset & kOwnBytes) != 0 ? std::string_view(own).substr(t.offset & ~kOwnBytes, t.size)
                                           : bytes.substr(t.offset, t.size);
    }
    void clear(std::string_view block) {
        bytes = block;
        hashes.clear();
        sizes.clear();
        texts.clear();
        own.clear();
        status = BlockStatus::kDone;
        restOffset = 0;
    }
};

struct LoadContext {
    const std::vector<int32_t>& keyColumns;
    const std::vector<size_t>& valueColumns;
    size_t splitLimit;
};

// The reference of `text`, a view into `base` (the block or the result's own
// bytes, `ownFlag` telling which). An empty text may have no data at all.
TextRef refOf(std::string_view text, const char* base, uint32_t ownFlag) {
    if (text.empty()) return {};
    return {static_cast<uint32_t>(text.data() - base) | ownFlag, static_cast<uint32_t>(text.size())};
}

// Parses the records of one block: splits each up to the highest master
// column needed, builds and hashes its key and notes where its key and values
// stand. Runs on a worker thread and never throws: when memory runs out, the
// block ends after the last record noted whole (kNoMemory).
void parseBlock(std::string_view bytes, bool final, const LoadContext& ctx, BlockRecords* r) {
    const size_t stride = 1 + ctx.valueColumns.size();
    RecordReader reader(bytes, final);
    try {
        for (;;) {
            std::string_view record;
            const RecordReader::Result result = reader.readRecord(&record);
            switch (result) {
                case RecordReader::Result::kRecord:
                    break;
                case RecordReader::Result::kEndOfInput:
                    r->status = BlockStatus::kDone;
                    return;
                case RecordReader::Result::kNeedMore:
                    r->status = reader.recordStart() < bytes.size() ? BlockStatus::kNeedMore : BlockStatus::kDone;
                    r->restOffset = reader.recordStart();
                    return;
                case RecordReader::Result::kNotCsv:
                case RecordReader::Result::kReadError:  // not in memory mode
                    r->status = BlockStatus::kNotCsv;
                    return;
            }
            const char* base = bytes.data();
            uint32_t ownFlag = 0;
            if (!reader.recordInPlace()) {
                // The record lives in the reader until the next read: copy it.
                const size_t start = r->own.size();
                r->own.append(record);
                record = std::string_view(r->own).substr(start);
                base = r->own.data();
                ownFlag = kOwnBytes;
            }
            r->fields.splitRecord(record, ctx.splitLimit);
            const std::string_view key = buildKey(ctx.keyColumns, r->fields, r->keyScratch);
            const size_t first = r->texts.size();
            r->texts.resize(first + stride);
            TextRef* refs = &r->texts[first];
            // A one-column key is a field of the record; a longer one was
            // assembled in the scratch and gets its own copy, made after the
            // fields are noted (the copy may move the bytes they view).
            const bool keyIsField = ctx.keyColumns.size() == 1;
            if (keyIsField) refs[0] = refOf(key, base, ownFlag);
            for (size_t i = 0; i < ctx.valueColumns.size(); ++i) {
                const std::string_view* field = r->fields.fieldAt(ctx.valueColumns[i]);
                refs[1 + i] = field != nullptr ? refOf(*field, base, ownFlag) : TextRef();
            }
            if (!keyIsField && !key.empty()) {
                const size_t start = r->own.size();
                r->own.append(key);
                r->texts[first] = {static_cast<uint32_t>(start) | kOwnBytes, static_cast<uint32_t>(key.size())};
            }
            r->hashes.push_back(MasterIndex::keyHash(key));
            r->sizes.push_back(static_cast<uint32_t>(record.size()));  // last: the record is whole
            if ((r->heldBytes() >= kMaxBlockRecordBytes || reader.readOffset() >= kMaxOffset ||
                 r->own.size() >= kMaxOffset) &&
                reader.readOffset() < bytes.size()) {
                r->status = BlockStatus::kNeedMore;
                r->restOffset = reader.readOffset();
                return;
            }
        }
    } catch (const std::bad_alloc&) {
        // Shrinking allocates nothing.
        const size_t whole = r->records();
        r->hashes.resize(whole);
        r->texts.resize(whole * stride);
        r->status = BlockStatus::kNoMemory;
    }
}

// Inserts the records of one block into the index, in order, each insert's
// table slot prefetched kInsertAhead inserts before it. Counts every record
// and keeps the index's expectation of the final count up to date. Throws
// std::bad_alloc as insertMasterRecord does.
class Inserter {
public:
    Inserter(MasterIndex& index, size_t valueCount, uint64_t sizeHint, uint64_t* masterCount)
        : index_(index), values_(valueCount), sizeHint_(sizeHint), masterCount_(masterCount) {}

    void insertBlock(const BlockRecords& r) {
        const size_t n = r.records();
        const size_t stride = 1 + values_.size();
        for (size_t i = 0; i < std::min(n, kInsertAhead); ++i) index_.prefetchInsert(r.hashes[i]);
        for (size_t i = 0; i < n; ++i) {
            if (i + kInsertAhead < n) index_.prefetchInsert(r.hashes[i + kInsertAhead]);
            ++*masterCount_;
            bytesRead_ += r.sizes[i];
            if (*masterCount_ % kExpectationInterval == 0 && sizeHint_ > bytesRead_) {
                const double perByte =
                    static_cast<double>(index_.recordCount()) / static_cast<double>(bytesRead_);
                index_.expectRecords(static_cast<size_t>(perByte * static_cast<double>(sizeHint_)));
            }
            const TextRef* refs = &r.texts[i * stride];
            for (size_t v = 0; v < values_.size(); ++v) values_[v] = r.text(refs[1 + v]);
            index_.insertMasterRecord(r.text(refs[0]), values_, r.hashes[i]);
        }
    }

private:
    MasterIndex& index_;
    std::vector<std::string_view> values_;
    uint64_t sizeHint_;
    uint64_t* masterCount_;
    uint64_t bytesRead_ = 0;
};

}  // namespace

int loadMaster(int masterFd, const JoinSpec& spec, MasterIndex& index, uint64_t* masterCount, unsigned threads,
               uint64_t sizeHint, size_t blockBytes) {
    *masterCount = 0;
    threads = std::max(1u, threads);
    Message failure = Message::kNoMemory;
    try {
        // Each column once, however many M items name it.
        MasterColumns columns = masterColumns(spec.outputItemTable);
        const std::vector<size_t> valueColumns = std::move(columns.stored);
        index.setItemValues(std::move(columns.valueOfItem));
        const LoadContext ctx{spec.masterKeyColumns, valueColumns,
                              highestColumn(spec.masterKeyColumns, spec.outputItemTable, 'M')};
        Inserter inserter(index, valueColumns.size(), sizeHint, masterCount);
        std::vector<BlockRecords> results(BlockPipeline::slots(threads));
        auto work = [&](size_t slot, std::string_view bytes, bool final) {
            BlockRecords& r = results[slot];
            r.clear(bytes);
            parseBlock(bytes, final, ctx, &r);
        };
        auto consume = [&](size_t slot) {
            const BlockRecords& r = results[slot];
            // The records parsed before a failure are loaded all the same.
            inserter.insertBlock(r);
            BlockPipeline::Verdict verdict;
            verdict.stop = true;
            if (r.status == BlockStatus::kNotCsv) {
                failure = Message::kMasterNotCsv;
            } else if (r.status == BlockStatus::kNoMemory) {
                failure = Message::kNoMemory;
            } else {
                verdict.stop = false;
                verdict.needMore = r.status == BlockStatus::kNeedMore;
                verdict.restOffset = r.restOffset;
            }
            return verdict;
        };
        switch (BlockPipeline::run(masterFd, blockBytes, threads, work, consume)) {
            case BlockPipeline::End::kEnd:
                index.fitTable();
                return 0;
            case BlockPipeline::End::kStopped:
                break;
            case BlockPipeline::End::kReadError:
                failure = Message::kMasterReadFailed;
                break;
        }
    } catch (const std::bad_alloc&) {
        failure = Message::kNoMemory;
    }
    printMessage(failure);
    return -1;
}

}  // namespace tabweld
