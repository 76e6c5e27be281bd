// Deterministic generator of large CSV inputs for the benchmarks.
//
// A table has `records` lines of `columns` fields ended by CR LF, plus a
// header line ("<prefix>1,<prefix>2,..."). The key sits in column keyColumn
// (and, for a two-column key, also in keyColumn + 1, split in two). Master
// tables hold each key id once; base tables draw ids from keySpace, so ids at
// or above the master's record count find no match.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tabweld::bench {

enum class KeyKind { kAlphanumeric, kNumeric6, kTwoColumn };

struct TableShape {
    uint64_t records = 0;
    int columns = 0;
    int keyColumn = 1;
    KeyKind keyKind = KeyKind::kAlphanumeric;
    bool master = false;       // ids 0..records-1 in order; otherwise random ids
    uint64_t keySpace = 0;     // base tables: ids drawn from [0, keySpace)
    char headerPrefix = 'c';
    int minFieldBytes = 4;     // other fields: random alphanumeric text
    int maxFieldBytes = 12;
    uint64_t seed = 1;
};

struct TableStats {
    uint64_t records = 0;                // the header line included
    uint64_t bytes = 0;
    uint64_t keyBytes = 0;               // bytes of the key fields
    std::vector<uint64_t> columnBytes;   // bytes of each column's fields, [0] = column 1
};

// Writes the table to path. Returns its records, size and key bytes.
TableStats writeTable(const std::string& path, const TableShape& shape);

// A copy of a generated table (lines ended by CR LF, no quoted field) with
// the first field of every line in double quotes: a base whose keys, as a
// join compares them, match no key of its master.
void writeFirstFieldQuoted(const std::string& from, const std::string& to);

}  // namespace tabweld::bench
