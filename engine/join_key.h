// The key of a record (buildKey): what the master load stores a master
// record under and the join pass looks a base record up by.
//
// A key is the texts of the fields named by a key column list, in list order,
// concatenated with nothing between them; a column beyond the record's last
// field adds nothing. Keys are compared byte for byte.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "field_list.h"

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

}  // namespace tabweld
