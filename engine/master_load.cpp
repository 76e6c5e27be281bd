// Master load: blocks of master records parsed (RecordCursor) and keyed on
// worker threads, their records inserted into the index in file order on the
// calling thread.
#include "master_load.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "block_output.h"
#include "block_pipeline.h"
#include "field_list.h"
#include "messages.h"
#include "join_key.h"
#include "output_record.h"
#include "record_cursor.h"
#include "record_reader.h"

namespace tabweld {
namespace {

// Every this many records the index is told how many records it will hold
// in the end: those stored so far, and for the bytes of the file still to
// come as many as were stored per byte over the last interval. The recent
// rate, not the rate since the file's start, so that a file whose first
// records are much longer (or shorter) than the rest is judged by the rest
// once it comes: an expectation that falls short lets the table fill before
// the end and grow by a step sized for far more records than come. The
// index steps towards that count, by no more than a few times the records
// it holds, so a file whose later records differ again, or that ends in a
// hole, costs little more than growth by doubling.
constexpr uint64_t kExpectationInterval = 4096;

// Inserts whose table slot is prefetched before the insert that comes first:
// enough for the misses of that many inserts to overlap.
constexpr size_t kInsertAhead = 16;

// What a block's parsed records take (hashes, sizes and packed records) is
// held until they are inserted, one result per block in flight: once it
// reaches this size, the block stops, and its other records are parsed once
// these are inserted. Files of very short records with many stored columns
// then stay within bounded memory; ordinary ones never reach it.
constexpr size_t kMaxBlockRecordBytes = size_t{1} << 20;

using BlockStatus = BlockPipeline::BlockStatus;

// The master records of one block, parsed, keyed and packed (MasterIndex::
// packRecord), waiting to be inserted. The packed records hold copies of
// their keys and values, so they need nothing of the block or of the reader
// (a record that the reader assembled outside the block, where a NUL byte cut
// one of its lines, is copied like any other).
//
// Each result has cache lines of its own: a worker filling one result must
// not share a line with the result of another block that the calling thread
// is inserting (false sharing would cost a transfer between cores per record).
struct alignas(64) BlockRecords {
    std::vector<uint64_t> hashes;  // per record: its key's hash
    // Per record: its size, CR LF included, for the expectation of the final
    // count. A record holds at most RecordReader::kMaxRecordBytes bytes.
    std::vector<uint16_t> sizes;
    BlockOutput packed;  // the packed records, one after the other
    // For the run's report, when the key has several columns: per record,
    // the lengths of its key's fields (a packed record keeps its key's
    // fields joined). Empty otherwise.
    std::vector<uint16_t> keyFieldLengths;
    BlockStatus status = BlockStatus::kDone;
    size_t restOffset = 0;  // kNeedMore, kStoppedEarly: where the records not parsed start

    // Used by the worker only, kept so that a block costs no allocation.
    FieldList fields;
    std::string recordCopy;  // a record assembled outside the block
    std::string keyScratch;
    std::vector<std::string_view> values;

    size_t records() const { return sizes.size(); }
    size_t heldBytes() const {
        return hashes.size() * sizeof(uint64_t) + (sizes.size() + keyFieldLengths.size()) * sizeof(uint16_t) +
               packed.size();
    }
    void clear() {
        hashes.clear();
        sizes.clear();
        packed.clear();
        keyFieldLengths.clear();
        status = BlockStatus::kDone;
        restOffset = 0;
    }
};

static_assert(RecordReader::kMaxRecordBytes <= UINT16_MAX, "record sizes are kept in 16 bits");

struct LoadContext {
    const std::vector<int32_t>& keyColumns;
    const std::vector<size_t>& valueColumns;
    size_t splitLimit;
    bool keyFieldLengths;  // BlockRecords::keyFieldLengths wanted
};

// Parses the records of one block: splits each up to the highest master
// column needed, builds and hashes its key and packs it with its values.
// Runs on a worker thread and never throws: when memory runs out, the block
// ends after the last record packed whole (kNoMemory).
void parseBlock(std::string_view bytes, bool final, const LoadContext& ctx, BlockRecords* r) {
    RecordCursor cursor(bytes, final, ctx.splitLimit);
    try {
        r->values.resize(ctx.valueColumns.size());
        for (;;) {
            std::string_view record;
            const RecordReader::Result result = cursor.next(r->fields, r->recordCopy, 0, &record);
            if (result != RecordReader::Result::kRecord) {
                r->status = cursor.blockEnd(result, &r->restOffset);
                return;
            }
            const std::string_view key = buildKey(ctx.keyColumns, r->fields, r->keyScratch);
            if (ctx.keyFieldLengths) {
                for (int32_t column : ctx.keyColumns) {
                    const std::string_view* field = r->fields.fieldAt(static_cast<size_t>(column));
                    r->keyFieldLengths.push_back(static_cast<uint16_t>(field != nullptr ? field->size() : 0));
                }
            }
            // The columns, in ascending order, up to the record's last field:
            // those beyond it are empty and not stored.
            size_t present = 0;
            for (; present < ctx.valueColumns.size() && ctx.valueColumns[present] <= r->fields.size(); ++present) {
                r->values[present] = *r->fields.fieldAt(ctx.valueColumns[present]);
            }
            const std::span<const std::string_view> values(r->values.data(), present);
            MasterIndex::packRecord(r->packed.extend(MasterIndex::packedSize(key, values)), key, values);
            r->hashes.push_back(MasterIndex::keyHash(key));
            // Last: once its size is noted, the record is whole.
            r->sizes.push_back(static_cast<uint16_t>(std::min<size_t>(record.size(), UINT16_MAX)));
            if (r->heldBytes() >= kMaxBlockRecordBytes && cursor.readOffset() < bytes.size()) {
                r->status = BlockStatus::kStoppedEarly;
                r->restOffset = cursor.readOffset();
                return;
            }
        }
    } catch (const std::bad_alloc&) {
        r->hashes.resize(r->records());  // shrinking allocates nothing
        r->status = BlockStatus::kNoMemory;
    }
}

// Inserts the records of one block into the index, in order, each insert's
// table slot prefetched kInsertAhead inserts before it. Counts every record
// and keeps the index's expectation of the final count up to date. Throws
// std::bad_alloc as insertPackedRecord does.
class Inserter {
public:
    Inserter(MasterIndex& index, uint64_t sizeHint, uint64_t* masterCount, MasterKeyReport* report,
             size_t keyColumns)
        : index_(index), sizeHint_(sizeHint), masterCount_(masterCount), report_(report), keyColumns_(keyColumns) {}

    void insertBlock(const BlockRecords& r) {
        const size_t n = r.records();
        const uint64_t* hashes = r.hashes.data();
        const uint16_t* sizes = r.sizes.data();
        const char* packed = r.packed.view().data();
        for (size_t i = 0; i < std::min(n, kInsertAhead); ++i) index_.prefetchInsert(hashes[i]);
        for (size_t i = 0; i < n; ++i) {
            if (i + kInsertAhead < n) index_.prefetchInsert(hashes[i + kInsertAhead]);
            ++*masterCount_;
            bytesRead_ += sizes[i];
            if (*masterCount_ % kExpectationInterval == 0 && sizeHint_ > bytesRead_) expectFromRecentRate();
            const char* record = packed;
            const bool stored = index_.insertPackedRecord(packed, hashes[i], &packed);
            if (report_ != nullptr) noteForReport(r, i, record, stored);
        }
    }

private:
    // Offers the record's key to the report's first stored keys or first
    // duplicates, until both have seen theirs. Memory running out ends the
    // gathering, not the load.
    void noteForReport(const BlockRecords& r, size_t i, const char* record, bool stored) {
        FirstKeys& keys = stored ? report_->stored : report_->duplicates;
        if (keys.done()) return;
        const std::string_view key = MasterIndex::packedKey(record);
        try {
            if (r.keyFieldLengths.empty()) {
                keys.offer({key});
            } else {
                std::vector<std::string_view> fields;
                size_t start = 0;
                for (size_t c = 0; c < keyColumns_; ++c) {
                    const size_t length = r.keyFieldLengths[i * keyColumns_ + c];
                    fields.push_back(key.substr(start, length));
                    start += length;
                }
                keys.offer(fields);
            }
        } catch (const std::bad_alloc&) {
            report_ = nullptr;
        }
    }

    void expectFromRecentRate() {
        const size_t stored = index_.recordCount();
        const double perByte = static_cast<double>(stored - intervalStored_) /
                               static_cast<double>(bytesRead_ - intervalBytes_);
        index_.expectRecords(stored + static_cast<size_t>(perByte * static_cast<double>(sizeHint_ - bytesRead_)));
        intervalStored_ = stored;
        intervalBytes_ = bytesRead_;
    }

    MasterIndex& index_;
    uint64_t sizeHint_;
    uint64_t* masterCount_;
    MasterKeyReport* report_;
    size_t keyColumns_;
    uint64_t bytesRead_ = 0;
    // Where the last interval started.
    size_t intervalStored_ = 0;
    uint64_t intervalBytes_ = 0;
};

}  // namespace

int loadMaster(int masterFd, const JoinRequest& request, MasterIndex& index, uint64_t* masterCount, unsigned threads,
               uint64_t sizeHint, size_t blockBytes, std::atomic<uint64_t>* bytesRead, MasterKeyReport* report) {
    *masterCount = 0;
    threads = std::max(1u, threads);
    Message failure = Message::kNoMemory;
    try {
        // Each column once, however many M items name it, in ascending order.
        MasterColumns columns = masterColumns(request.outputItemTable);
        const std::vector<size_t> valueColumns = std::move(columns.stored);
        index.setItemValues(std::move(columns.valueOfItem));
        const LoadContext ctx{request.masterKeyColumns, valueColumns,
                              highestColumn(request.masterKeyColumns, request.outputItemTable, 'M'),
                              report != nullptr && request.masterKeyColumns.size() > 1};
        Inserter inserter(index, sizeHint, masterCount, report, request.masterKeyColumns.size());
        std::vector<BlockRecords> results(BlockPipeline::slots(threads));
        auto work = [&](size_t slot, std::string_view bytes, bool final) {
            BlockRecords& r = results[slot];
            r.clear();
            parseBlock(bytes, final, ctx, &r);
        };
        auto consume = [&](size_t slot) {
            const BlockRecords& r = results[slot];
            // The records parsed before a failure are loaded all the same.
            inserter.insertBlock(r);
            failure = r.status == BlockStatus::kNotCsv ? Message::kMasterNotCsv : Message::kNoMemory;
            return BlockPipeline::verdictOn(r.status, r.restOffset);
        };
        switch (BlockPipeline::run(masterFd, blockBytes, threads, work, consume, bytesRead)) {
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
