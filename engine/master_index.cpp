// Master index: arena packing of master records and the slot table over them.
#include "master_index.h"

// XXH3 compiled in from the header: no library to link, and the hash of a
// short key inlined into its caller.
#define XXH_INLINE_ALL
#include <xxhash.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <future>
#include <system_error>

namespace tabweld {
namespace {

// The highest load of the table: 0.8 for a large one, which keeps memory
// near the bytes kept; a table of up to kRoomySlots slots (8 MiB) is kept at
// most half full, which costs a few megabytes at most and shortens every
// probe: linear probing passes about 13 slots before it can tell that a key
// is absent at a load of 0.8, 2.5 at a load of 0.5.
constexpr double kMaxLoad = 0.8;
constexpr double kRoomyLoad = 0.5;
constexpr size_t kRoomySlots = size_t{1} << 20;
constexpr size_t kMinSlots = 1024;
// Tables of this size and more are populated on two threads (populateTable).
constexpr size_t kParallelPopulateBytes = size_t{8} << 20;
// What a table larger than kRoomySlots may take when it grows, in bytes: a
// share of the bytes stored (kBudgetShareOfStored of them) and
// kBudgetPerRecord bytes per record. The run's memory is held to about 1.3
// times the bytes of the keys and values kept plus 10 bytes per record (the
// table at its highest load), plus a fixed amount: the arena takes the bytes
// stored, so what the table may take beyond its highest load is what this
// leaves (a record keeps at least two bytes more than its key and values: the
// lengths). For records of a short key only, the table then grows by steps of
// about a third, not by doubling; a misleading expectation (a file whose
// first records are much shorter than the rest) cannot make it larger either.
// The budget is proportional to what is stored, with no fixed part, and the
// sizes a large table takes lie on a grid of steps of 2^(1/16)
// (kGridStepsPerDoubling): the sizes a load of twice the records passes
// through are then twice the sizes of the smaller load, so that rebuilding
// costs the same per record whatever the master's size, rather than more or
// less according to where the last rebuild fell.
constexpr double kBudgetShareOfStored = 0.3;
constexpr double kBudgetPerRecord = 10.4;
constexpr double kGridStepsPerDoubling = 16;
// Slots of one huge page: a large table takes every slot its mapping holds,
// which lowers its load at no cost in memory.
constexpr size_t kSlotsPerPage = PageArray<uint64_t>::kHugePage / sizeof(uint64_t);

// The size on the grid of large tables (kGridStepsPerDoubling) nearest to
// `slots` from below, or from above when `up`.
size_t gridSlots(size_t slots, bool up) {
    const double steps = kGridStepsPerDoubling * std::log2(static_cast<double>(slots) / kRoomySlots);
    const double step = up ? std::ceil(steps - 1e-9) : std::floor(steps + 1e-9);
    return static_cast<size_t>(std::ceil(kRoomySlots * std::exp2(std::max(step, 0.0) / kGridStepsPerDoubling)));
}

// The table size for at least `slots` slots: whole huge pages once it spans
// two of them.
size_t roundedSlots(size_t slots) {
    slots = std::max(slots, kMinSlots);
    if (slots >= 2 * kSlotsPerPage) slots = (slots + kSlotsPerPage - 1) / kSlotsPerPage * kSlotsPerPage;
    return slots;
}

size_t varintSize(size_t v) {
    size_t n = 1;
    while (v >= 0x80) {
        v >>= 7;
        ++n;
    }
    return n;
}

char* putVarint(char* p, size_t v) {
    while (v >= 0x80) {
        *p++ = static_cast<char>((v & 0x7F) | 0x80);
        v >>= 7;
    }
    *p++ = static_cast<char>(v);
    return p;
}

const char* getVarint(const char* p, size_t* v) {
    size_t result = 0;
    int shift = 0;
    for (;;) {
        const auto byte = static_cast<unsigned char>(*p++);
        result |= static_cast<size_t>(byte & 0x7F) << shift;
        if ((byte & 0x80) == 0) break;
        shift += 7;
    }
    *v = result;
    return p;
}

// Copies text to p and returns the end of the copy. An empty text (a missing
// field) may have no data pointer at all, which memcpy must not be given.
char* copyBytes(char* p, std::string_view text) {
    if (text.empty()) return p;
    std::memcpy(p, text.data(), text.size());
    return p + text.size();
}

// True when the n bytes at a and b are the same. Keys are mostly short: up to
// 16 bytes they are compared as two overlapping words, without a call.
bool sameBytes(const char* a, const char* b, size_t n) {
    if (n >= 8 && n <= 16) {
        uint64_t a0, a1, b0, b1;
        std::memcpy(&a0, a, 8);
        std::memcpy(&b0, b, 8);
        std::memcpy(&a1, a + n - 8, 8);
        std::memcpy(&b1, b + n - 8, 8);
        return ((a0 ^ b0) | (a1 ^ b1)) == 0;
    }
    return n == 0 || std::memcmp(a, b, n) == 0;
}

std::string_view keyOf(const char* record, const char** afterKey) {
    size_t length = 0;
    const char* key = getVarint(record, &length);
    *afterKey = key + length;
    return {key, length};
}

// The byte after a packed record whose values (their count first) start at p.
const char* recordEnd(const char* p) {
    size_t count = 0;
    p = getVarint(p, &count);
    for (size_t v = 0; v < count; ++v) {
        size_t length = 0;
        p = getVarint(p, &length);
        p += length;
    }
    return p;
}

// The values a record stores: all up to the last one that is not empty.
size_t storedCount(std::span<const std::string_view> values) {
    size_t count = values.size();
    while (count > 0 && values[count - 1].empty()) --count;
    return count;
}

}  // namespace

const char* MasterValues::readCount(const char* p, size_t* count) { return getVarint(p, count); }

const char* MasterValues::decodeLength(size_t* length) const { return getVarint(p_, length); }

std::string_view MasterValues::nextShared() {
    // A value beyond the record's count stays empty: decodeNext gives the
    // empty text once the stored values are all decoded.
    const uint32_t value = valueOfItem_[item_++];
    std::vector<std::string_view>& decoded = this->decoded();
    while (decoded.size() <= value) {
        if (left_ == 0) return {};
        decoded.push_back(decodeNext());
    }
    return decoded[value];
}

uint64_t MasterIndex::keyHash(std::string_view key) { return XXH3_64bits(key.data(), key.size()); }

void MasterIndex::placeSlot(PageArray<uint64_t>& slots, uint64_t hash, uint64_t slot) {
    // The keys placed are distinct: a slot with the same tag is passed over.
    const uint64_t tag = tagOf(hash);
    size_t pos = nextCandidate(slots, homeSlot(hash, slots.size()), tag);
    while (slots[pos] != 0) pos = nextCandidate(slots, after(slots, pos), tag);
    slots[pos] = slot;
}

double MasterIndex::highestLoad(size_t slots) { return slots <= kRoomySlots ? kRoomyLoad : kMaxLoad; }

size_t MasterIndex::slotsFor(size_t records) {
    const size_t roomy = static_cast<size_t>(static_cast<double>(records) / kRoomyLoad) + 1;
    if (roomy <= kRoomySlots) return roomy;
    return std::max(kRoomySlots + 1, static_cast<size_t>(static_cast<double>(records) / kMaxLoad) + 1);
}

void MasterIndex::grow() {
    // Twice the records stored. When the caller expects more records in the
    // end, the table aims at that count (and 2 % more) or at a quarter, a
    // sixteenth... of it: the step of about four times the records stored at
    // most (up to 4.5, as the expectation moves a little from step to step)
    // that later steps land on exactly, so that the last rebuild comes while
    // the table holds a quarter of its records, not half. Steps below a
    // quarter more than the records stored are not worth a rebuild.
    const size_t records = size_ + 1;
    size_t target = 2 * records;
    if (expected_ > records) {
        target = expected_ + expected_ / 50;
        while (target > records * 9 / 2) target /= 4;
        target = std::max(target, records + records / 4);
    }
    size_t wanted = slotsFor(target);
    if (wanted > kRoomySlots) {
        // Within the table's budget, on the grid of large sizes, and a step of
        // an eighth at least (which the budget allows once records are short
        // of nothing but their keys; a table leaving the roomy sizes takes
        // more, once).
        const double budgetBytes = kBudgetShareOfStored * static_cast<double>(packedBytes_) +
                                   kBudgetPerRecord * static_cast<double>(records);
        wanted = std::min(wanted, static_cast<size_t>(budgetBytes / sizeof(uint64_t)));
        const size_t least = std::max(slotsFor(records + records / 8), slots_.size() + slots_.size() / 8);
        wanted = std::max(gridSlots(wanted, false), gridSlots(least, true));
    }
    rebuild(roundedSlots(wanted));
}

void MasterIndex::fitTable() {
    // A table filled below about half its highest load gets the size it
    // would have had for its records with a 2 % margin.
    spare_.discard();
    const size_t fitted = roundedSlots(slotsFor(size_ + size_ / 50));
    if (fitted < slots_.size() / 3 * 2) rebuild(fitted);
}

void MasterIndex::rebuild(size_t capacity) {
    // The table is rebuilt from the arena alone, so the old one goes first.
    const size_t previous = slots_.size();
    PageArray<uint64_t>().swap(slots_);
    try {
        PageArray<uint64_t>(capacity).swap(slots_);
    } catch (const std::bad_alloc&) {
        // The memory just released is likely still to be had: a table of the
        // old size keeps the stored records found.
        if (previous != 0) {
            PageArray<uint64_t>(previous).swap(slots_);
            placeAll();
        }
        throw;
    }
    populateTable();
    placeAll();
}

void MasterIndex::populateTable() {
    // Placing records into fresh pages would fault each page in on this
    // thread, zeroing it there. A large table is populated first instead,
    // half of it on a thread of its own: the threads that parse the master
    // wait for this one during a rebuild, so a core is free for it.
    const size_t bytes = slots_.size() * sizeof(uint64_t);
    if (bytes < kParallelPopulateBytes) return;
    const size_t half = bytes / 2 / PageArray<uint64_t>::kHugePage * PageArray<uint64_t>::kHugePage;
    char* const start = reinterpret_cast<char*>(slots_.get());
    std::future<void> upper;
    try {
        const platform::StopRequestsHeldBack heldBack;  // the thread starts with them held back
        upper = std::async(std::launch::async, [=] { platform::prefault(start + half, bytes - half); });
    } catch (const std::system_error&) {
        // No thread: the pages come as the records are placed.
        return;
    }
    platform::prefault(start, half);
    upper.wait();
}

void MasterIndex::placeAll() {
    // A large table is filled on two threads, each placing the records whose
    // home slot lies in its half: the threads that parse the master wait for
    // this one during a rebuild, so a core is free, and a rebuild taking half
    // the time keeps a load that rebuilds at an awkward moment from taking
    // much longer per record than one that does not. A record whose probe
    // would run out of its thread's half is placed afterwards, here.
    const size_t n = slots_.size();
    if (n * sizeof(uint64_t) >= kParallelPopulateBytes) {
        std::vector<PlacedSlot> lowerSpill;
        std::vector<PlacedSlot> upperSpill;
        std::future<void> upper;
        try {
            const platform::StopRequestsHeldBack heldBack;  // the thread starts with them held back
            upper = std::async(std::launch::async, [this, n, &upperSpill] { placeRange(n / 2, n, &upperSpill); });
        } catch (const std::system_error&) {
            // No thread: all of them here.
        }
        if (upper.valid()) {
            std::exception_ptr failure;
            try {
                placeRange(0, n / 2, &lowerSpill);
            } catch (...) {
                failure = std::current_exception();
            }
            upper.get();  // waits, and passes on what the thread threw
            if (failure) std::rethrow_exception(failure);
            for (const PlacedSlot& p : lowerSpill) placeSlot(slots_, p.hash, p.slot);
            for (const PlacedSlot& p : upperSpill) placeSlot(slots_, p.hash, p.slot);
            return;
        }
    }
    placeRange(0, n, nullptr);
}

void MasterIndex::placeRange(size_t first, size_t end, std::vector<PlacedSlot>* spill) {
    // The arena holds exactly the stored records, in insertion order: it is
    // walked with sequential reads, and the home slot of each key is
    // prefetched kAhead records before the key is placed, so that the misses
    // of the random writes overlap. Without `spill`, every record is placed,
    // its probe wrapping at the table's end; with it, only those whose home
    // slot lies in [first, end), and a probe that reaches `end` goes to spill.
    constexpr size_t kAhead = 32;
    PlacedSlot ahead[kAhead];
    size_t queued = 0;
    const size_t n = slots_.size();
    auto place = [&](const PlacedSlot& p) {
        if (spill == nullptr) {
            placeSlot(slots_, p.hash, p.slot);
            return;
        }
        size_t pos = homeSlot(p.hash, n);
        while (pos < end && slots_[pos] != 0) ++pos;
        if (pos == end) {
            spill->push_back(p);
        } else {
            slots_[pos] = p.slot;
        }
    };
    for (size_t c = 0; c < chunks_.size(); ++c) {
        const char* base = chunks_[c].bytes.get();
        const char* p = base;
        const char* chunkEnd = base + chunks_[c].used;
        while (p < chunkEnd) {
            const char* afterKey = nullptr;
            const uint64_t hash = keyHash(keyOf(p, &afterKey));
            const uint64_t ref = (static_cast<uint64_t>(c) << kChunkShift) + static_cast<uint64_t>(p - base) + 1;
            p = recordEnd(afterKey);
            const size_t home = homeSlot(hash, n);
            if (spill != nullptr && (home < first || home >= end)) continue;
            PlacedSlot& next = ahead[queued++ % kAhead];
            if (queued > kAhead) place(next);
            next = PlacedSlot{hash, tagOf(hash) | ref};
            __builtin_prefetch(&slots_[home], 1);
        }
    }
    for (size_t left = std::min(queued, kAhead); left > 0; --left) place(ahead[(queued - left) % kAhead]);
}

void MasterIndex::forEachKey(const std::function<bool(std::string_view key)>& visit) const {
    for (const Chunk& chunk : chunks_) {
        const char* p = chunk.bytes.get();
        const char* chunkEnd = p + chunk.used;
        while (p < chunkEnd) {
            const char* afterKey = nullptr;
            if (!visit(keyOf(p, &afterKey))) return;
            p = recordEnd(afterKey);
        }
    }
}

std::string_view MasterIndex::packedKey(const char* packed) {
    const char* afterKey = nullptr;
    return keyOf(packed, &afterKey);
}

size_t MasterIndex::packedSize(std::string_view key, std::span<const std::string_view> values) {
    values = values.first(storedCount(values));
    size_t bytes = varintSize(key.size()) + key.size() + varintSize(values.size());
    for (std::string_view v : values) bytes += varintSize(v.size()) + v.size();
    return bytes;
}

char* MasterIndex::packRecord(char* dest, std::string_view key, std::span<const std::string_view> values) {
    values = values.first(storedCount(values));
    char* p = putVarint(dest, key.size());
    p = copyBytes(p, key);
    p = putVarint(p, values.size());
    for (std::string_view v : values) {
        p = putVarint(p, v.size());
        p = copyBytes(p, v);
    }
    return p;
}

bool MasterIndex::freeSlotFor(std::string_view key, uint64_t hash, size_t* pos) const {
    *pos = 0;
    if (slots_.empty()) return true;
    const uint64_t tag = tagOf(hash);
    size_t p = nextCandidate(slots_, homeSlot(hash, slots_.size()), tag);
    while (slots_[p] != 0) {
        const char* afterKey = nullptr;
        if (keyOf(recordAt(slots_[p]), &afterKey) == key) return false;  // first one wins
        p = nextCandidate(slots_, after(slots_, p), tag);
    }
    *pos = p;
    return true;
}

char* MasterIndex::store(uint64_t hash, size_t pos, size_t bytes) {
    // Only a record that is stored makes the table grow; the grown table has
    // its free slot for the key elsewhere.
    const bool grows =
        static_cast<double>(size_ + 1) > highestLoad(slots_.size()) * static_cast<double>(slots_.size());
    if (grows) grow();
    // A record never spans chunks; one larger than a chunk gets a chunk of its
    // own, so every record starts at an offset that fits its reference.
    // Every chunk ends in kValuePadding bytes that no record takes, so that
    // a value may be read in words beyond its end.
    if (chunks_.empty() || chunks_.back().size - chunks_.back().used < bytes + kValuePadding) {
        Chunk chunk;
        chunk.size = std::max(bytes + kValuePadding, kChunkBytes);
        chunk.bytes = chunk.size == kChunkBytes ? spare_.take(kChunkBytes) : PageArray<char>(chunk.size);
        chunks_.push_back(std::move(chunk));
    }
    Chunk& chunk = chunks_.back();
    char* record = chunk.bytes.get() + chunk.used;
    const uint64_t slot =
        tagOf(hash) | ((static_cast<uint64_t>(chunks_.size() - 1) << kChunkShift) + chunk.used + 1);
    chunk.used += bytes;
    packedBytes_ += bytes;
    if (!spare_.pending() && spareWanted(chunk)) spare_.prepare(kChunkBytes);
    if (grows) {
        placeSlot(slots_, hash, slot);
    } else {
        slots_[pos] = slot;
    }
    ++size_;
    return record;
}

bool MasterIndex::spareWanted(const Chunk& last) const {
    // Once a chunk is half full, the next one is made ready elsewhere: an
    // index that never fills half a chunk (a small master) costs no spare.
    if (last.used <= kChunkBytes / 2) return false;
    // Nor does one whose records still to come, as many as the caller
    // expects at the bytes per record so far, fit in the chunk with a tenth
    // to spare. Fresh memory is dear (on a virtual machine a populated 4 MiB
    // chunk takes milliseconds of a core), and a typical master fills a
    // little more than half of its one chunk. Should the expectation prove
    // short, the chunk is made where it is needed, as without a spare.
    if (expected_ == 0 || size_ == 0) return true;
    const double toCome = expected_ > size_ ? static_cast<double>(expected_ - size_) : 0.0;
    const double bytesToCome = toCome * static_cast<double>(packedBytes_) / static_cast<double>(size_);
    return bytesToCome * 1.1 > static_cast<double>(last.size - last.used);
}

void MasterIndex::prefetchInsert(uint64_t hash) const {
    // For reading, though the insert then writes the slot: most inserts first
    // read their slot (and, past a record of the same tag, the next ones),
    // and the load of a large master was no faster with a prefetch for
    // writing.
    if (!slots_.empty()) __builtin_prefetch(&slots_[homeSlot(hash, slots_.size())]);
}

bool MasterIndex::insertPackedRecord(const char* packed, uint64_t hash, const char** end) {
    const char* afterKey = nullptr;
    const std::string_view key = keyOf(packed, &afterKey);
    const char* p = recordEnd(afterKey);
    *end = p;
    size_t pos = 0;
    if (!freeSlotFor(key, hash, &pos)) return false;
    const size_t bytes = static_cast<size_t>(p - packed);
    std::memcpy(store(hash, pos, bytes), packed, bytes);
    return true;
}

MasterIndex::Probe MasterIndex::startProbe(std::string_view key) const {
    Probe probe;
    probe.hash = keyHash(key);
    if (!slots_.empty()) {
        probe.position = homeSlot(probe.hash, slots_.size());
        __builtin_prefetch(&slots_[probe.position]);
    }
    return probe;
}

void MasterIndex::candidate(Probe* probe) const {
    probe->record = nullptr;
    if (slots_.empty()) return;
    probe->position = nextCandidate(slots_, probe->position, tagOf(probe->hash));
    const uint64_t slot = slots_[probe->position];
    if (slot != 0) {
        probe->record = recordAt(slot);
        // Its first 64 bytes, which span two cache lines unless the record
        // starts a line: the key and the values of most records.
        __builtin_prefetch(probe->record);
        __builtin_prefetch(probe->record + 63);
    }
}

const char* MasterIndex::confirm(std::string_view key, Probe* probe) const {
    while (probe->record != nullptr) {
        const char* afterKey = nullptr;
        const std::string_view stored = keyOf(probe->record, &afterKey);
        if (stored.size() == key.size() && sameBytes(stored.data(), key.data(), key.size())) return afterKey;
        // A tag collision: go on after this slot.
        probe->position = after(slots_, probe->position);
        candidate(probe);
    }
    return nullptr;
}

void MasterIndex::clearMasterIndex() {
    PageArray<uint64_t>().swap(slots_);
    chunks_.clear();
    spare_.discard();
    size_ = 0;
    packedBytes_ = 0;
    expected_ = 0;
    valueOfItem_.clear();
}

}  // namespace tabweld
