// The output record and the key of a record: what the master load and the
// join pass build from a record's fields, and which master columns a master
// record stores for the M items.
//
// A key is the texts of the fields named by a key column list, in list order,
// concatenated with nothing between them; a column beyond the record's last
// field adds nothing. Keys are compared byte for byte.
//
// An output record is the output items joined by "," and ended by CR LF: a B
// item gives the base field of its column, the k-th M item the k-th value
// that the matching master record's MasterValues gives (its column's value,
// stored once however many M items name the column); a missing field or a
// missing master record gives an empty column. Nothing is quoted, trimmed or
// converted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "block_output.h"
#include "field_list.h"
#include "join_spec.h"
#include "master_index.h"

namespace tabweld {

// Returns the key of the record in `fields`. A one-column key is the field
// itself (a view into the record); a longer key is assembled in `scratch`.
// The result is valid while both the record and `scratch` are unchanged.
inline std::string_view buildKey(const std::vector<int32_t>& columns, const FieldList& fields,
                                 std::string& scratch) {
    if (columns.size() == 1) {
        const std::string_view* field = fields.fieldAt(static_cast<size_t>(columns[0]));
        return field != nullptr ? *field : std::string_view();
    }
    scratch.clear();
    for (int32_t column : columns) {
        if (const std::string_view* field = fields.fieldAt(static_cast<size_t>(column))) {
            scratch.append(*field);
        }
    }
    return scratch;
}

// The master columns that the M items of an output item table name: each
// column once, in the order of the first item that names it (what a master
// record stores), and for the k-th M item the position of its column among
// them. valueOfItem is left empty when that position is always k: no column
// is named twice, and the values are read in order.
struct MasterColumns {
    std::vector<size_t> stored;
    std::vector<uint32_t> valueOfItem;
};
MasterColumns masterColumns(const std::vector<OutputItem>& items);

// The highest column of a record that anything reads (its key columns and
// the items with this tag): records are split only up to it.
size_t highestColumn(const std::vector<int32_t>& keyColumns, const std::vector<OutputItem>& items, char tag);

// Appends the output record of the base record in `baseFields` to `output`.
// `master` holds the matching master record's values, or is null. The base
// fields are read in 16-byte words: the record's text must be followed by
// BlockOutput::kReadPadding readable bytes (as a block's storage is). Throws
// std::bad_alloc, with a part of the record appended, when memory runs out.
void composeOutputRecord(const std::vector<OutputItem>& items, const FieldList& baseFields,
                         MasterValues* master, BlockOutput& output);

}  // namespace tabweld
