// The inputs of the joins whose records the table generator does not make:
// the expansion (codes joined to five master columns), large master values,
// a master of millions of short keys, and a base of long keys. Each writer
// returns what the figures of a join on its file are set against.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace tabweld::bench {

struct GeneratedFile {
    std::string path;
    uint64_t bytes = 0;
    uint64_t records = 0;
    uint64_t keptBytes = 0;      // a master: key bytes plus the bytes of the columns its join's M items name
    uint64_t storedRecords = 0;  // a master: records its index stores (the first of each key)
    uint64_t outputBytes = 0;    // a base whose join goes to /dev/null: the bytes that join writes
};

// `records` records "i,K%07d,price,maker,note" of distinct keys in column 2.
// Kept: every column, as the expansion's items name M1 to M5 (the key
// column twice: as the key and as M2).
GeneratedFile writeExpansionMaster(const std::string& path, uint64_t records);

// `records` records of one code "K%07d", drawn at random from the first
// `keySpace` keys. A longer file begins with the records of a shorter one.
GeneratedFile writeCodes(const std::string& path, uint64_t records, uint64_t keySpace);

// 400 records "K%07d,<value>", values of 1,000 to 59,999 bytes of v. Kept:
// the keys and the values (item M2).
GeneratedFile writeLargeValuesMaster(const std::string& path);

// `records` records "K%07d,i", keys drawn at random from the large values
// master, which all match: outputBytes is what "(1)(1)" "[B1,M2,B2]" writes.
GeneratedFile writeLargeValuesBase(const std::string& path, uint64_t records);

// `records` records of a distinct 9-digit key. Kept: the keys (no M items).
GeneratedFile writeShortKeys(const std::string& path, uint64_t records);

// One record "000000013,x", the key of the short keys' first record:
// outputBytes is what "(1)(1)" "[B1,B2]" writes against them.
GeneratedFile writeShortKeyBase(const std::string& path);

// Bytes of the long field of writeLongFieldBase's records.
inline constexpr size_t kLongFieldBytes = 60000;

// `records` records of a kLongFieldBytes first field (the record number,
// then k) and the record number: a key list naming column 1 n times makes
// a key of n x kLongFieldBytes.
GeneratedFile writeLongFieldBase(const std::string& path, uint64_t records);

// 1,000 records "K%07d,v". Kept: the keys and item M2.
GeneratedFile writeSmallMaster(const std::string& path);

}  // namespace tabweld::bench
