// Master load, join pass (sequential and block-parallel) and output record
// composition.
#include "join_pass.h"

#include <algorithm>
#include <array>
#include <memory>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "block_source.h"
#include "key_builder.h"
#include "messages.h"

namespace tabweld {
namespace {

// The highest column of a record that anything reads: records are split only
// up to it.
size_t highestColumn(const std::vector<int32_t>& keyColumns, const std::vector<OutputItem>& items,
                     char tag) {
    size_t highest = 0;
    for (int32_t c : keyColumns) highest = std::max(highest, static_cast<size_t>(c));
    for (const OutputItem& item : items) {
        if (item.tag == tag) highest = std::max(highest, static_cast<size_t>(item.column));
    }
    return highest;
}

constexpr size_t kFlushBytes = size_t{1} << 20;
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

}  // namespace

int loadMaster(RecordReader& master, const JoinSpec& spec, MasterIndex& index, uint64_t* masterCount,
               uint64_t sizeHint) {
    *masterCount = 0;
    try {
        const size_t splitLimit = highestColumn(spec.masterKeyColumns, spec.outputItemTable, 'M');
        std::vector<size_t> valueColumns;
        for (const OutputItem& item : spec.outputItemTable) {
            if (item.tag == 'M') valueColumns.push_back(item.column);
        }
        FieldList fields;
        std::string keyScratch;
        std::vector<std::string_view> values(valueColumns.size());
        std::string_view record;
        uint64_t bytesRead = 0;
        constexpr uint64_t kSampleRecords = 4096;
        for (;;) {
            const RecordReader::Result result = master.readRecord(&record);
            if (result == RecordReader::Result::kEndOfInput) return 0;
            if (result != RecordReader::Result::kRecord) {
                printMessage(result == RecordReader::Result::kNotCsv ? Message::kMasterNotCsv
                                                                      : Message::kMasterReadFailed);
                return -1;
            }
            ++*masterCount;
            bytesRead += record.size();
            if (*masterCount == kSampleRecords && sizeHint > bytesRead) {
                // Size the index once from the records seen so far.
                index.reserve(static_cast<size_t>(sizeHint / (bytesRead / kSampleRecords + 1) * 11 / 10));
            }
            fields.splitRecord(record, splitLimit);
            const std::string_view key = buildKey(spec.masterKeyColumns, fields, keyScratch);
            for (size_t i = 0; i < valueColumns.size(); ++i) {
                const std::string_view* field = fields.fieldAt(valueColumns[i]);
                values[i] = field != nullptr ? *field : std::string_view();
            }
            index.insertMasterRecord(key, values);
            fields.freeFieldList();
        }
    } catch (const std::bad_alloc&) {
        printMessage(Message::kNoMemory);
        return -1;
    }
}

void composeOutputRecord(const std::vector<OutputItem>& items, const FieldList& baseFields,
                         MasterValues* master, std::string& output) {
    bool first = true;
    for (const OutputItem& item : items) {
        if (!first) output += ',';
        first = false;
        if (item.tag == 'B') {
            if (const std::string_view* field = baseFields.fieldAt(item.column)) output.append(*field);
        } else if (master != nullptr) {
            output.append(master->next());
        }
    }
    output.append("\r\n", 2);
}

int joinPass(RecordReader& base, const JoinSpec& spec, const MasterIndex& index, bool leftJoin,
             OutputWriter& output, uint64_t* inputCount, uint64_t* outputCount) {
    std::string pending;
    auto flush = [&] {
        output.append(pending);
        pending.clear();
        return !output.failed();
    };
    try {
        const size_t splitLimit = highestColumn(spec.baseKeyColumns, spec.outputItemTable, 'B');
        FieldList fields;
        std::string keyScratch;
        std::string_view record;
        for (;;) {
            const RecordReader::Result result = base.readRecord(&record);
            if (result != RecordReader::Result::kRecord) {
                const bool written = flush();
                if (result == RecordReader::Result::kEndOfInput) {
                    if (written) return 0;
                    printMessage(Message::kOutputWriteFailed);
                    return -1;
                }
                printMessage(result == RecordReader::Result::kNotCsv ? Message::kBaseNotCsv
                                                                      : Message::kBaseReadFailed);
                return -1;
            }
            ++*inputCount;
            fields.splitRecord(record, splitLimit);
            const std::string_view key = buildKey(spec.baseKeyColumns, fields, keyScratch);
            MasterValues values(nullptr);
            const bool found = index.findMasterRecord(key, &values);
            if (found || leftJoin) {
                composeOutputRecord(spec.outputItemTable, fields, found ? &values : nullptr, pending);
                ++*outputCount;
                if (pending.size() >= kFlushBytes && !flush()) {
                    printMessage(Message::kOutputWriteFailed);
                    return -1;
                }
            }
            fields.freeFieldList();
        }
    } catch (const std::bad_alloc&) {
        flush();
        printMessage(Message::kNoMemory);
        return -1;
    }
}

int joinPassParallel(int baseFd, const JoinSpec& spec, const MasterIndex& index, bool leftJoin,
                     OutputWriter& output, uint64_t* inputCount, uint64_t* outputCount, unsigned threads,
                     size_t blockBytes) {
    const JoinContext ctx{spec, index, leftJoin,
                          highestColumn(spec.baseKeyColumns, spec.outputItemTable, 'B')};
    threads = std::max(1u, threads);
    try {
        BlockSource source(baseFd, blockBytes);
        std::vector<BlockSource::Block> blocks(threads);
        std::vector<BlockResult> results(threads);
        bool atEnd = false;
        while (!atEnd) {
            // Gather a round: whole-record blocks run side by side; a block
            // without a record boundary runs alone.
            size_t count = 0;
            bool readFailed = false;
            while (count < threads) {
                const BlockSource::Status status = source.next(&blocks[count]);
                if (status == BlockSource::Status::kEnd) {
                    atEnd = true;
                    break;
                }
                if (status == BlockSource::Status::kReadError) {
                    readFailed = true;
                    break;
                }
                const BlockSource::Block& block = blocks[count++];
                if (block.final) atEnd = true;
                if (block.final || !block.wholeRecords) break;
            }

            for (size_t i = 0; i < count; ++i) {
                results[i].output.clear();
                results[i].inputCount = results[i].outputCount = 0;
            }
            std::vector<std::thread> workers;
            for (size_t i = 1; i < count; ++i) {
                workers.emplace_back(joinBlock, blocks[i].view(), blocks[i].final, std::cref(ctx), &results[i]);
            }
            if (count > 0) joinBlock(blocks[0].view(), blocks[0].final, ctx, &results[0]);
            for (std::thread& w : workers) w.join();

            // Write in input order, up to the first block that stopped early.
            for (size_t i = 0; i < count; ++i) {
                const BlockResult& r = results[i];
                output.append(r.output);
                *inputCount += r.inputCount;
                *outputCount += r.outputCount;
                if (output.failed()) {
                    printMessage(Message::kOutputWriteFailed);
                    return -1;
                }
                if (r.status == BlockStatus::kNotCsv) {
                    printMessage(Message::kBaseNotCsv);
                    return -1;
                }
                if (r.status == BlockStatus::kNoMemory) {
                    printMessage(Message::kNoMemory);
                    return -1;
                }
                if (r.status == BlockStatus::kNeedMore) {
                    // The unfinished record and everything after it go back
                    // to the source; later results of this round are void.
                    for (size_t j = count; j-- > i + 1;) source.putBack(blocks[j].view());
                    source.putBack(blocks[i].view().substr(r.restOffset));
                    atEnd = false;
                    break;
                }
            }
            if (readFailed) {
                printMessage(Message::kBaseReadFailed);
                return -1;
            }
        }
    } catch (const std::bad_alloc&) {
        printMessage(Message::kNoMemory);
        return -1;
    }
    return 0;
}

}  // namespace tabweld
