// Master index: arena packing of master records and the key table over them.
#include "master_index.h"

#include <xxhash.h>

#include <algorithm>
#include <cstring>

namespace tabweld {
namespace {

constexpr size_t kChunkBytes = size_t{4} << 20;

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

}  // namespace

std::string_view MasterValues::next() {
    size_t length = 0;
    const char* text = getVarint(p_, &length);
    p_ = text + length;
    return {text, length};
}

std::string_view MasterIndex::keyOf(const char* record, const char** afterKey) {
    size_t length = 0;
    const char* key = getVarint(record, &length);
    if (afterKey != nullptr) *afterKey = key + length;
    return {key, length};
}

size_t MasterIndex::KeyHash::operator()(std::string_view key) const {
    return static_cast<size_t>(XXH3_64bits(key.data(), key.size()));
}

size_t MasterIndex::KeyHash::operator()(const Slot& slot) const { return (*this)(keyOf(slot.record)); }

bool MasterIndex::KeyEqual::operator()(const Slot& a, const Slot& b) const {
    return keyOf(a.record) == keyOf(b.record);
}
bool MasterIndex::KeyEqual::operator()(std::string_view a, const Slot& b) const {
    return a == keyOf(b.record);
}
bool MasterIndex::KeyEqual::operator()(const Slot& a, std::string_view b) const {
    return keyOf(a.record) == b;
}

char* MasterIndex::allocate(size_t bytes) {
    if (static_cast<size_t>(chunkEnd_ - chunkPos_) < bytes) {
        const size_t size = std::max(bytes, kChunkBytes);
        chunks_.push_back(std::make_unique_for_overwrite<char[]>(size));
        chunkPos_ = chunks_.back().get();
        chunkEnd_ = chunkPos_ + size;
    }
    char* p = chunkPos_;
    chunkPos_ += bytes;
    return p;
}

bool MasterIndex::insertMasterRecord(std::string_view key, std::span<const std::string_view> values) {
    size_t bytes = varintSize(key.size()) + key.size();
    for (std::string_view v : values) bytes += varintSize(v.size()) + v.size();
    char* record = allocate(bytes);
    char* p = putVarint(record, key.size());
    p = copyBytes(p, key);
    for (std::string_view v : values) {
        p = putVarint(p, v.size());
        p = copyBytes(p, v);
    }
    // One hash per record: the record is packed first and given back to the
    // arena when its key is already stored.
    if (!table_.insert(Slot{record}).second) {
        chunkPos_ = record;
        return false;
    }
    return true;
}

bool MasterIndex::findMasterRecord(std::string_view key, MasterValues* values) const {
    const auto it = table_.find(key);
    if (it == table_.end()) return false;
    const char* afterKey = nullptr;
    keyOf(it->record, &afterKey);
    *values = MasterValues(afterKey);
    return true;
}

void MasterIndex::clearMasterIndex() {
    table_.clear();
    table_.rehash(0);
    chunks_.clear();
    chunkPos_ = chunkEnd_ = nullptr;
}

}  // namespace tabweld
