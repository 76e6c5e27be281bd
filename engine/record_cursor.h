// RecordCursor: the records of one block of an input, taken one by one with
// their fields split up to the highest column a pass needs. Both passes
// (master load and join) read their blocks through it.
//
// A plain record (plain_record.h) is found and split in one scan of its
// bytes; any other record goes through a RecordReader over the rest of the
// block, which knows every case: a bare LF joining lines, a NUL, a record
// running past the block, a line too long. Results and offsets are those of
// that reader alone.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "block_pipeline.h"
#include "field_list.h"
#include "plain_record.h"
#include "record_reader.h"

namespace tabweld {

class RecordCursor {
public:
    // The bytes must outlive the cursor; with final set they are the whole
    // rest of the input (RecordReader's memory mode).
    RecordCursor(std::string_view bytes, bool final, size_t splitLimit)
        : bytes_(bytes), final_(final), splitLimit_(splitLimit) {}

    // Reads the next record: on kRecord, *record is its text (CR LF
    // included) and `fields` its fields up to the limit. The text is a view
    // into the block, or, for a record that the reader assembled around a
    // NUL, into `copy`, which is then followed by `padding` spare bytes, as a
    // block's bytes are. Both stay valid while the block and `copy` do.
    RecordReader::Result next(FieldList& fields, std::string& copy, size_t padding, std::string_view* record) {
        recordStart_ = offset_;
        const std::string_view rest = bytes_.substr(offset_);
        bool needsSplit = false;
        const size_t length = scanPlainRecord(rest, splitLimit_, &fields, &needsSplit);
        if (length != 0) {
            *record = rest.substr(0, length);
            if (needsSplit) fields.splitRecord(*record, splitLimit_);
            offset_ += length;
            return RecordReader::Result::kRecord;
        }
        if (rest.empty() && !final_) return RecordReader::Result::kNeedMore;
        RecordReader reader(rest, final_);
        const RecordReader::Result r = reader.readRecord(record);
        if (r != RecordReader::Result::kRecord) return r;
        if (!reader.recordInPlace()) {
            copy.reserve(record->size() + padding);
            copy.assign(*record);
            *record = copy;
        }
        fields.splitRecord(*record, splitLimit_);
        offset_ += reader.readOffset();
        return r;
    }

    // The offset of the first byte not yet read (after a record: where the
    // next one starts), and of the record last started.
    size_t readOffset() const { return offset_; }
    size_t recordStart() const { return recordStart_; }

    // How the work on the block ends once next() gave `last`: done, the
    // records from *restOffset on to be read again with what follows (a
    // record running past the block), or not a CSV file.
    BlockPipeline::BlockStatus blockEnd(RecordReader::Result last, size_t* restOffset) const {
        switch (last) {
            case RecordReader::Result::kRecord:
            case RecordReader::Result::kEndOfInput:
                break;
            case RecordReader::Result::kNeedMore:
                *restOffset = recordStart_;
                return recordStart_ < bytes_.size() ? BlockPipeline::BlockStatus::kNeedMore
                                                    : BlockPipeline::BlockStatus::kDone;
            case RecordReader::Result::kNotCsv:
            case RecordReader::Result::kReadError:  // not in memory mode
                return BlockPipeline::BlockStatus::kNotCsv;
        }
        return BlockPipeline::BlockStatus::kDone;
    }

private:
    std::string_view bytes_;
    bool final_;
    size_t splitLimit_;
    size_t offset_ = 0;
    size_t recordStart_ = 0;
};

}  // namespace tabweld
