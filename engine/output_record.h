// The output record: what the join pass builds from a base record's fields
// and its master record's values, and which master columns a master record
// stores for the M items. (The key of a record: join_key.h.)
//
// An output record is the output items joined by "," and ended by CR LF: a B
// item gives the base field of its column, the k-th M item the k-th value
// that the matching master record's MasterValues gives (its column's value,
// stored once however many M items name the column); a missing field or a
// missing master record gives an empty column. Nothing is quoted, trimmed or
// converted. The record is composed into a sink: a block's output buffer, or
// (for a record too large for one) the output file's writer, piece by piece.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "block_output.h"
#include "field_list.h"
#include "join_request.h"
#include "master_index.h"

namespace tabweld {

// The master columns that the M items of an output item table name: each
// column once, in ascending order (what a master record stores: the columns
// beyond its last field are then always the last ones, which it does not
// store), and for the k-th M item the position of its column among them.
// valueOfItem is left empty when that position is always k: the items name
// their columns in ascending order, none twice, and the values are read in
// order.
struct MasterColumns {
    std::vector<size_t> stored;
    std::vector<uint32_t> valueOfItem;
};
MasterColumns masterColumns(const std::vector<OutputItem>& items);

// The highest column of a record that anything reads (its key columns and
// the items with this tag): records are split only up to it.
size_t highestColumn(const std::vector<int32_t>& keyColumns, const std::vector<OutputItem>& items, char tag);

// Appends the output record of the base record in `baseFields` to `output`,
// a sink with append(char) and appendPadded(text) as BlockOutput has them.
// `master` holds the matching master record's values, or is null. Into a
// BlockOutput the base fields are read in 16-byte words: the record's text
// must be followed by BlockOutput::kReadPadding readable bytes (as a block's
// storage is). Passes on what the sink throws (BlockOutput: std::bad_alloc
// when memory runs out, BlockOutputFull at its limit), a part of the record
// then appended.
template <typename Sink>
void composeOutputRecord(const std::vector<OutputItem>& items, const FieldList& baseFields,
                         MasterValues* master, Sink& output) {
    bool first = true;
    for (const OutputItem& item : items) {
        if (!first) output.append(',');
        first = false;
        if (item.tag == 'B') {
            if (const std::string_view* field = baseFields.fieldAt(item.column)) output.appendPadded(*field);
        } else if (master != nullptr) {
            output.appendPadded(master->next());
        }
    }
    output.append('\r');
    output.append('\n');
}

}  // namespace tabweld
