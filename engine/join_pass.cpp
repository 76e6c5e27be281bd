// Master load, join pass and output record composition.
#include "join_pass.h"

#include <algorithm>
#include <new>
#include <string>
#include <vector>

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

// Prints the message for a reader result other than a record.
void reportReadFailure(RecordReader::Result result, Message notCsv, Message readFailed) {
    printMessage(result == RecordReader::Result::kNotCsv ? notCsv : readFailed);
}

}  // namespace

int loadMaster(RecordReader& master, const JoinSpec& spec, MasterIndex& index, uint64_t* masterCount) {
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
        for (;;) {
            const RecordReader::Result result = master.readRecord(&record);
            if (result == RecordReader::Result::kEndOfInput) return 0;
            if (result != RecordReader::Result::kRecord) {
                reportReadFailure(result, Message::kMasterNotCsv, Message::kMasterReadFailed);
                return -1;
            }
            ++*masterCount;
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
                         MasterValues* master, OutputWriter& output) {
    bool first = true;
    for (const OutputItem& item : items) {
        if (!first) output.append(',');
        first = false;
        if (item.tag == 'B') {
            if (const std::string_view* field = baseFields.fieldAt(item.column)) output.append(*field);
        } else if (master != nullptr) {
            output.append(master->next());
        }
    }
    output.append(std::string_view("\r\n", 2));
}

int joinPass(RecordReader& base, const JoinSpec& spec, const MasterIndex& index, bool leftJoin,
             OutputWriter& output, uint64_t* inputCount, uint64_t* outputCount) {
    try {
        const size_t splitLimit = highestColumn(spec.baseKeyColumns, spec.outputItemTable, 'B');
        FieldList fields;
        std::string keyScratch;
        std::string_view record;
        for (;;) {
            const RecordReader::Result result = base.readRecord(&record);
            if (result == RecordReader::Result::kEndOfInput) return 0;
            if (result != RecordReader::Result::kRecord) {
                reportReadFailure(result, Message::kBaseNotCsv, Message::kBaseReadFailed);
                return -1;
            }
            ++*inputCount;
            fields.splitRecord(record, splitLimit);
            const std::string_view key = buildKey(spec.baseKeyColumns, fields, keyScratch);
            MasterValues values(nullptr);
            const bool found = index.findMasterRecord(key, &values);
            if (found || leftJoin) {
                composeOutputRecord(spec.outputItemTable, fields, found ? &values : nullptr, output);
                ++*outputCount;
                if (output.failed()) {
                    printMessage(Message::kOutputWriteFailed);
                    return -1;
                }
            }
            fields.freeFieldList();
        }
    } catch (const std::bad_alloc&) {
        printMessage(Message::kNoMemory);
        return -1;
    }
}

}  // namespace tabweld
