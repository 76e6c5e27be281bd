// MasterIndex: the loaded master file, looked up by key.
//
// Of every master record only its key and its values are kept, packed one
// after the other into an arena of large chunks:
//   [key length][key][value count][value length][value]...
// (lengths and the count as LEB128 varints). The count is that of the values
// up to the last one that is not empty: the empty values after it are not
// stored, so master columns beyond a record's last field (which the stored
// columns, in ascending column order, always leave at the end) cost nothing
// per record beyond the count.
// Once a chunk is half full, the next is made ready on a thread of its own
// (SpareChunk), so that the inserting thread does not wait on fresh pages.
// A record holds one value per master column that the M items name, once
// however many items name it; MasterValues hands them out per M item.
// An open-addressing table (linear probing) of 8-byte slots finds a record:
// each slot holds 16 bits of the key's hash as a tag and a 48-bit reference
// into the arena. The hash is XXH3 (64 bits), strong against keys that look
// alike. Only the first record loaded with a key can ever be found, so a later
// record with the same key is counted by the caller but not stored: memory
// grows with the bytes kept of distinct keys, not with the master's width or
// its duplicates.
//
// The table grows as records are stored: it doubles, or, when the caller
// expects a final count (judged from the file's size), it steps towards that
// count by at most about four times the records it holds; either way within
// a budget of memory set by the records and bytes stored so far, so that
// the index stays within about 1.3 times the bytes it keeps plus 10 bytes a
// record (for a large master of short keys, the steps are of a third). A
// guess that is wrong (a file whose later records are longer, duplicates, or
// a hole) thus costs no more than that budget, never a table sized by the
// guess. The table is rebuilt from the arena with the old one released
// first, so two tables never take memory at the same time (a large one is
// filled on two threads, each taking the records of one half); after the load a
// table far larger than its records need is fitted to them. A table of up
// to 8 MiB is kept at most half full, a larger one up to 0.8 (highestLoad):
// short probes where the memory is small, memory near the bytes kept where
// it is not.
//
// Lookups are staged so that a batch of them overlaps its memory misses:
// startProbe (the key's hash, and a prefetch of its first slot), then
// candidate (which prefetches the record), then confirm.
//
// Records stay where they are until clearMasterIndex or destruction: record
// pointers and MasterValues cursors stay valid until then. At least
// kValuePadding readable bytes follow the start of every value handed out,
// so that a short value can be copied as one word. Lookups do not
// modify the index and may run on several threads at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "page_array.h"
#include "spare_chunk.h"

namespace tabweld {

// Reads the values of one master record for the M items in order: the k-th
// call of next() gives the value of the k-th M item's column, the empty text
// for a value beyond the record's count. When the k-th item takes the k-th
// stored value, the values are read straight through; otherwise (items that
// share columns, or name them out of ascending order) `valueOfItem` tells
// which stored value each item takes, and the values are decoded once as
// they are first needed, into `scratch` when one is given (a caller joining
// many records reuses it, so no record costs an allocation once it holds as
// many entries as there are stored columns) or else into the cursor's own
// storage. A cursor made from null (no record) gives every value empty and
// reads nothing.
class MasterValues {
public:
    explicit MasterValues(const char* values) { start(values); }
    MasterValues(const char* values, std::span<const uint32_t> valueOfItem,
                 std::vector<std::string_view>* scratch = nullptr)
        : valueOfItem_(valueOfItem), scratch_(scratch) {
        start(values);
        if (scratch_ != nullptr) scratch_->clear();
    }
    std::string_view next() { return valueOfItem_.empty() ? decodeNext() : nextShared(); }

private:
    // Reads the record's value count; values is where confirm left off.
    void start(const char* values) {
        if (values == nullptr) return;
        p_ = readCount(values, &left_);
    }
    // The next stored value, or the empty text once all are read. Lengths
    // below 128 (one varint byte) are read inline: nearly every value of a
    // CSV field.
    std::string_view decodeNext() {
        if (left_ == 0) return {};
        --left_;
        size_t length = static_cast<unsigned char>(*p_);
        const char* text = p_ + 1;
        if (length >= 0x80) text = decodeLength(&length);
        p_ = text + length;
        return {text, length};
    }
    static const char* readCount(const char* p, size_t* count);
    const char* decodeLength(size_t* length) const;
    std::string_view nextShared();
    std::vector<std::string_view>& decoded() { return scratch_ != nullptr ? *scratch_ : own_; }

    const char* p_ = nullptr;  // the next value not yet decoded
    size_t left_ = 0;          // the stored values not yet decoded
    std::span<const uint32_t> valueOfItem_;
    size_t item_ = 0;
    std::vector<std::string_view>* scratch_ = nullptr;
    std::vector<std::string_view> own_;
};

class MasterIndex {
public:
    static constexpr size_t kValuePadding = 16;

    MasterIndex() = default;
    MasterIndex(const MasterIndex&) = delete;
    MasterIndex& operator=(const MasterIndex&) = delete;

    // Which stored value each M item takes, in item order; empty (the
    // default) when the k-th item takes the k-th value. Set before lookups.
    void setItemValues(std::vector<uint32_t> valueOfItem) { valueOfItem_ = std::move(valueOfItem); }
    // A cursor over the values of a record found by confirm (or, for null,
    // of no record: every value empty).
    MasterValues valuesAt(const char* values, std::vector<std::string_view>* scratch = nullptr) const {
        return MasterValues(values, valueOfItem_, scratch);
    }

    // The number of records the caller expects to be stored in the end (0:
    // no idea). Each growth of the table aims at it, within its bounds.
    void expectRecords(size_t records) { expected_ = records; }
    // Rebuilds the table smaller when it is much larger than its records
    // need, and releases the arena chunk made ready ahead (SpareChunk): once
    // no more records are to come. Throws std::bad_alloc as
    // insertPackedRecord does.
    void fitTable();

    void prefetchInsert(uint64_t hash) const;

    // A record is packed apart from its insertion, on any thread: the bytes
    // its packed form takes, and the packing into dest, which must have that
    // many bytes (returns the end of the packed record). Its empty values at
    // the end are dropped.
    static size_t packedSize(std::string_view key, std::span<const std::string_view> values);
    static char* packRecord(char* dest, std::string_view key, std::span<const std::string_view> values);
    // Stores a record packed by packRecord unless a record with the same key
    // is stored already; returns true when it was stored. `hash` is its key's
    // keyHash (prefetchInsert takes the same hash, for callers that prefetch
    // a batch of inserts before making them). Sets *end to the byte after the
    // packed record. Throws std::bad_alloc when memory runs out; the records
    // stored before stay stored and found (unless not even the table they had
    // can be made again, in which case they stay stored but are no longer
    // found).
    bool insertPackedRecord(const char* packed, uint64_t hash, const char** end);

    // Staged lookup. A Probe remembers where the search stands.
    struct Probe {
        uint64_t hash = 0;
        size_t position = 0;
        const char* record = nullptr;  // candidate: its tag matches
    };
    static uint64_t keyHash(std::string_view key);
    // Starts a lookup and prefetches its first slot.
    Probe startProbe(std::string_view key) const;
    // Finds the first slot whose tag matches and prefetches its record.
    void candidate(Probe* probe) const;
    // Checks the candidate's key (going on with the search if it differs).
    // Returns where the record's values start (what valuesAt reads), or
    // nullptr when the key is absent.
    const char* confirm(std::string_view key, Probe* probe) const;

    // Releases every record.
    void clearMasterIndex();

    // Calls visit with the key of every stored record, in the order they
    // were stored, until it returns false. For the run's report, after the
    // join: it reads the whole arena.
    void forEachKey(const std::function<bool(std::string_view key)>& visit) const;
    // The key of a record packed by packRecord.
    static std::string_view packedKey(const char* packed);

    size_t recordCount() const { return size_; }
    // The table's size in slots and the bytes packed into the arena (keys,
    // values and their lengths): what memory the index takes, for tests and
    // benchmarks of its sizing.
    size_t slotCount() const { return slots_.size(); }
    // The most records a table of this many slots holds before it grows.
    static double highestLoad(size_t slots);
    size_t storedBytes() const { return packedBytes_; }
    // Whether the arena chunk after the last one is being made ready.
    bool spareChunkPending() const { return spare_.pending(); }

private:
    static constexpr int kChunkShift = 22;  // 4 MiB arena chunks
    static constexpr size_t kChunkBytes = size_t{1} << kChunkShift;
    static constexpr uint64_t kOffsetMask = (uint64_t{1} << kChunkShift) - 1;
    static constexpr int kTagShift = 48;
    static constexpr uint64_t kRefMask = (uint64_t{1} << kTagShift) - 1;

    static uint64_t tagOf(uint64_t hash) { return (hash & 0xFFFF) << kTagShift; }
    // The slot where the probe sequence of a hash starts: the hash scaled to
    // the table's size (its high bits, independent of the tag's low ones).
    static size_t homeSlot(uint64_t hash, size_t slotCount) {
        return static_cast<size_t>((static_cast<unsigned __int128>(hash) * slotCount) >> 64);
    }
    // The probe loop (linear probing, wrapping at the end): the first slot
    // from `pos` on that is empty or carries `tag`.
    static size_t nextCandidate(const PageArray<uint64_t>& slots, size_t pos, uint64_t tag) {
        for (;;) {
            const uint64_t slot = slots[pos];
            if (slot == 0 || (slot & ~kRefMask) == tag) return pos;
            if (++pos == slots.size()) pos = 0;
        }
    }
    static size_t after(const PageArray<uint64_t>& slots, size_t pos) { return pos + 1 == slots.size() ? 0 : pos + 1; }
    const char* recordAt(uint64_t slot) const {
        const uint64_t ref = (slot & kRefMask) - 1;
        return chunks_[ref >> kChunkShift].bytes.get() + (ref & kOffsetMask);
    }
    static void placeSlot(PageArray<uint64_t>& slots, uint64_t hash, uint64_t slot);
    // The table size in slots for this many records at its highest load.
    static size_t slotsFor(size_t records);
    // Makes room for one more record.
    void grow();
    // Replaces the table by one of `capacity` slots holding every record.
    void rebuild(size_t capacity);
    void placeAll();
    // A record's slot, with its key's hash, on its way into a table.
    struct PlacedSlot {
        uint64_t hash;
        uint64_t slot;
    };
    void placeRange(size_t first, size_t end, std::vector<PlacedSlot>* spill);
    // Has the pages of a fresh large table mapped in before records are placed.
    void populateTable();
    // The slot where a record with this key and hash goes, or false when a
    // record with the key is stored already.
    bool freeSlotFor(std::string_view key, uint64_t hash, size_t* pos) const;
    // Makes room in the arena for a record of `bytes` bytes and gives it the
    // slot at pos (or, when the table must grow first, a slot in the grown
    // table). Returns where the caller packs the record.
    char* store(uint64_t hash, size_t pos, size_t bytes);

    struct Chunk {
        PageArray<char> bytes;
        size_t used = 0;
        size_t size = 0;
    };
    // Whether a chunk after `last` is worth making ready (SpareChunk).
    bool spareWanted(const Chunk& last) const;
    PageArray<uint64_t> slots_;  // 0: empty
    size_t size_ = 0;
    size_t expected_ = 0;
    size_t packedBytes_ = 0;  // the bytes of the stored records
    std::vector<Chunk> chunks_;
    SpareChunk spare_;  // the chunk after the last one, being made ready
    std::vector<uint32_t> valueOfItem_;
};

}  // namespace tabweld
