// The record end of the CSV dialect, shared by the engine (every record) and
// the dialog program (header lines): the longest record either program takes,
// the cut of the CR LF that ends a record off its last field, and the search
// for the last record end in a run of bytes.
#pragma once

#include <string.h>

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

// The offset just after the last CR LF in `bytes`, or 0 when there is none:
// where the last record that ends in them ends. Searches from the end, where
// a record end usually is; with the GNU C library from LF to LF (its memrchr
// is vectorised), so that megabytes of one long record (a piece of an output
// record written as it is composed) are passed over quickly.
inline std::size_t afterLastCrLf(std::string_view bytes) {
    std::size_t i = bytes.size();  // a record ends here if bytes[i - 2], bytes[i - 1] are CR LF
    while (i >= 2) {
#if defined(__GLIBC__)
        const void* lf = ::memrchr(bytes.data() + 1, '\n', i - 1);
        if (lf == nullptr) return 0;
        i = static_cast<std::size_t>(static_cast<const char*>(lf) - bytes.data()) + 1;
#endif
        if (bytes[i - 1] == '\n' && bytes[i - 2] == '\r') return i;
        --i;
    }
    return 0;
}

}  // namespace tabweld
