// Master load: batched inserts of the master records into the index.
#include "master_load.h"

#include <new>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "field_list.h"
#include "messages.h"
#include "output_record.h"

namespace tabweld {
namespace {

// Every this many records the index is told how many records it will hold
// in the end, judged from the records stored per byte read so far and the
// file's size. The index steps towards that count, by no more than a few
// times the records it holds, so a file whose later records differ, or that
// ends in a hole, costs little more than growth by doubling.
constexpr uint64_t kExpectationInterval = 4096;

// Master records waiting to be inserted: their keys and values copied into one
// buffer, their slots prefetched, so the inserts of a batch overlap their
// memory misses. Inserted in file order, so the first record of a key wins.
class InsertBatch {
public:
    static constexpr size_t kSize = 16;

    explicit InsertBatch(size_t valueCount) : valueCount_(valueCount), views_(valueCount) {}

    bool full() const { return hashes_.size() == kSize; }

    void add(const MasterIndex& index, std::string_view key, std::span<const std::string_view> values) {
        spans_.push_back({bytes_.size(), key.size()});
        bytes_.append(key);
        for (std::string_view v : values) {
            spans_.push_back({bytes_.size(), v.size()});
            bytes_.append(v);
        }
        hashes_.push_back(MasterIndex::keyHash(key));
        index.prefetchInsert(hashes_.back());
    }

    void insertAll(MasterIndex& index) {
        size_t span = 0;
        for (uint64_t hash : hashes_) {
            const std::string_view key = view(spans_[span++]);
            for (size_t v = 0; v < valueCount_; ++v) views_[v] = view(spans_[span++]);
            index.insertMasterRecord(key, views_, hash);
        }
        bytes_.clear();
        spans_.clear();
        hashes_.clear();
    }

private:
    struct Span {
        size_t offset;
        size_t size;
    };
    std::string_view view(Span s) const { return std::string_view(bytes_).substr(s.offset, s.size); }

    size_t valueCount_;
    std::string bytes_;
    std::vector<Span> spans_;
    std::vector<uint64_t> hashes_;
    std::vector<std::string_view> views_;
};

}  // namespace

int loadMaster(RecordReader& master, const JoinSpec& spec, MasterIndex& index, uint64_t* masterCount,
               uint64_t sizeHint) {
    *masterCount = 0;
    try {
        const size_t splitLimit = highestColumn(spec.masterKeyColumns, spec.outputItemTable, 'M');
        // Each column once, however many M items name it.
        MasterColumns columns = masterColumns(spec.outputItemTable);
        const std::vector<size_t>& valueColumns = columns.stored;
        index.setItemValues(std::move(columns.valueOfItem));
        FieldList fields;
        std::string keyScratch;
        std::vector<std::string_view> values(valueColumns.size());
        InsertBatch batch(valueColumns.size());
        std::string_view record;
        uint64_t bytesRead = 0;
        for (;;) {
            const RecordReader::Result result = master.readRecord(&record);
            if (result != RecordReader::Result::kRecord) {
                // Records read before the end or a failure are loaded all the same.
                batch.insertAll(index);
                if (result == RecordReader::Result::kEndOfInput) {
                    index.fitTable();
                    return 0;
                }
                printMessage(result == RecordReader::Result::kNotCsv ? Message::kMasterNotCsv
                                                                      : Message::kMasterReadFailed);
                return -1;
            }
            ++*masterCount;
            bytesRead += record.size();
            if (*masterCount % kExpectationInterval == 0 && sizeHint > bytesRead) {
                batch.insertAll(index);
                const double perByte = static_cast<double>(index.recordCount()) / static_cast<double>(bytesRead);
                index.expectRecords(static_cast<size_t>(perByte * static_cast<double>(sizeHint)));
            }
            fields.splitRecord(record, splitLimit);
            const std::string_view key = buildKey(spec.masterKeyColumns, fields, keyScratch);
            for (size_t i = 0; i < valueColumns.size(); ++i) {
                const std::string_view* field = fields.fieldAt(valueColumns[i]);
                values[i] = field != nullptr ? *field : std::string_view();
            }
            batch.add(index, key, values);
            if (batch.full()) batch.insertAll(index);
            fields.freeFieldList();
        }
    } catch (const std::bad_alloc&) {
        printMessage(Message::kNoMemory);
        return -1;
    }
}

}  // namespace tabweld
