// The record end of the CSV dialect, shared by the engine (every record) and
// the dialog program (header lines): the longest record either program takes,
// and the cut of the CR LF that ends a record off its last field.
#pragma once

#include <cstddef>
#include <string_view>

namespace tabweld {

// The most bytes a record may hold, its joined lines and its CR LF included.
// A longer record (or a first line without LF within it) is not a CSV record.
inline constexpr std::size_t kMaxRecordBytes = 63999;

// Takes the record's CR LF off the end of `field` when it ends in one. Only
// the last field of a record (the one that runs to the end of the record's
// text) can end in it; callers apply this to that field only.
inline std::string_view cutRecordEnd(std::string_view field) {
    if (field.size() >= 2 && field[field.size() - 2] == '\r' && field.back() == '\n') field.remove_suffix(2);
    return field;
}

}  // namespace tabweld
