// MasterIndex: the loaded master file, looked up by key.
//
// Of every master record only its key and its M values are kept, packed one
// after the other into an arena of large chunks; a hash table of pointers into
// the arena finds a record by key in O(1) with a strong hash (XXH3). Only the
// first record loaded with a key can ever be found, so a later record with the
// same key is counted by the caller but not stored: memory grows with the
// bytes kept of distinct keys, not with the master's width or duplicates.
//
// Records stay where they are until clearMasterIndex or destruction, so a
// MasterValues cursor from findMasterRecord stays valid until then.
#pragma once

#include <boost/unordered/unordered_flat_set.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace tabweld {

// Reads the stored values of one master record in order: the k-th call of
// next() gives the value stored for the k-th M item.
class MasterValues {
public:
    explicit MasterValues(const char* firstValue) : p_(firstValue) {}
    std::string_view next();

private:
    const char* p_;
};

class MasterIndex {
public:
    MasterIndex() = default;
    MasterIndex(const MasterIndex&) = delete;
    MasterIndex& operator=(const MasterIndex&) = delete;

    // Stores a record with its key and its values unless a record with the
    // same key is stored already. Returns true when it was stored. Throws
    // std::bad_alloc when memory runs out.
    bool insertMasterRecord(std::string_view key, std::span<const std::string_view> values);

    // The values of the first record stored with this key, if any.
    bool findMasterRecord(std::string_view key, MasterValues* values) const;

    // Releases every record.
    void clearMasterIndex();

    size_t recordCount() const { return table_.size(); }

private:
    // A stored record: [key length][key][value length][value]..., lengths as
    // LEB128 varints.
    struct Slot {
        const char* record;
    };
    struct KeyHash {
        using is_transparent = void;
        using is_avalanching = void;
        size_t operator()(std::string_view key) const;
        size_t operator()(const Slot& slot) const;
    };
    struct KeyEqual {
        using is_transparent = void;
        bool operator()(const Slot& a, const Slot& b) const;
        bool operator()(std::string_view a, const Slot& b) const;
        bool operator()(const Slot& a, std::string_view b) const;
    };

    static std::string_view keyOf(const char* record, const char** afterKey = nullptr);
    char* allocate(size_t bytes);

    boost::unordered_flat_set<Slot, KeyHash, KeyEqual> table_;
    std::vector<std::unique_ptr<char[]>> chunks_;
    char* chunkPos_ = nullptr;
    char* chunkEnd_ = nullptr;
};

}  // namespace tabweld
