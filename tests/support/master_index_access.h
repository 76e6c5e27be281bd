// Storing and finding one master record at a time, for tests and benchmarks
// of the master index: the load stores records packed on worker threads
// (packRecord, insertPackedRecord) and the join finds them in staged batches
// (startProbe, candidate, confirm); these do the same for a single record.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "master_index.h"

namespace tabweld::testing {

// Stores a record with its key and its values unless a record with the same
// key is stored already; returns true when it was stored. Throws
// std::bad_alloc as insertPackedRecord does.
inline bool insertRecord(MasterIndex& index, std::string_view key, std::span<const std::string_view> values) {
    std::vector<char> packed(MasterIndex::packedSize(key, values));
    MasterIndex::packRecord(packed.data(), key, values);
    const char* end = nullptr;
    return index.insertPackedRecord(packed.data(), MasterIndex::keyHash(key), &end);
}

// The values of the first record stored with this key, if any.
inline bool findRecord(const MasterIndex& index, std::string_view key, MasterValues* values) {
    MasterIndex::Probe probe = index.startProbe(key);
    index.candidate(&probe);
    const char* first = index.confirm(key, &probe);
    if (first == nullptr) return false;
    *values = index.valuesAt(first);
    return true;
}

}  // namespace tabweld::testing
