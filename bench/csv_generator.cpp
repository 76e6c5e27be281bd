// CSV generator: key encodings, random fields, buffered file writing.
#include "csv_generator.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>

namespace tabweld::bench {
namespace {

// Builds CSV tables that depend on their shape alone: the same shape, seed included, gives the
// same bytes. writeTable draws from one random sequence, the id first in a base table and then the
// text of the non-key columns in order, so an extra draw changes what follows it. keyText turns an
// id into the key text that links a base to its master. writeFirstFieldQuoted takes a finished
// table and rewrites it line by line.
struct Rng {
    uint64_t state;
    uint64_t next() {  // splitmix64
        uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
};

constexpr char kAlnum[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

// An 8-byte key, distinct for every id below 36^6: two letters that vary with
// the id, then the id in base 36.
std::string alphanumericKey(uint64_t id) {
    std::string key(8, '0');
    // Both lead characters come from the whole id, so they are set before the loop divides it
    // down. Id 37 gives C (262 % 26 = 2) and Q (16), then AAAABB, as A is digit zero: CQAAAABB.
    key[0] = kAlnum[(id * 7 + 3) % 26];
    key[1] = kAlnum[(id / 26 * 11 + 5) % 36];
    for (int i = 7; i >= 2; --i) {
        key[static_cast<size_t>(i)] = kAlnum[id % 36];
        id /= 36;
    }
    return key;
}

std::string keyText(KeyKind kind, uint64_t id) {
    if (kind == KeyKind::kNumeric6) {
        // Ids 0 to 899999 become 100000 to 999999; the next would need a seventh digit.
        if (id >= 900000) throw std::runtime_error("6-digit keys hold at most 900000 ids");
        return std::to_string(100000 + id);
    }
    return alphanumericKey(id);
}

}  // namespace

TableStats writeTable(const std::string& path, const TableShape& shape) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) throw std::runtime_error("cannot create " + path);
    std::string buffer;
    buffer.reserve(size_t{1} << 22);
    TableStats stats;
    stats.columnBytes.assign(static_cast<size_t>(shape.columns), 0);
    auto flush = [&] {
        std::fwrite(buffer.data(), 1, buffer.size(), f);
        stats.bytes += buffer.size();
        buffer.clear();
    };

    for (int c = 1; c <= shape.columns; ++c) {
        if (c > 1) buffer += ',';
        buffer += shape.headerPrefix;
        buffer += std::to_string(c);
    }
    buffer += "\r\n";

    Rng rng{shape.seed};
    const int secondKeyColumn = shape.keyKind == KeyKind::kTwoColumn ? shape.keyColumn + 1 : -1;
    // Both limits count, so 4 to 12 gives 9 lengths. The maximum must not be below the minimum, or
    // the modulo by span could divide by zero.
    const uint64_t span = static_cast<uint64_t>(shape.maxFieldBytes - shape.minFieldBytes + 1);
    for (uint64_t r = 0; r < shape.records; ++r) {
        const uint64_t id = shape.master ? r : rng.next() % shape.keySpace;
        const std::string key = keyText(shape.keyKind, id);
        for (int c = 1; c <= shape.columns; ++c) {
            if (c > 1) buffer += ',';
            const size_t fieldStart = buffer.size();
            if (c == shape.keyColumn) {
                // A two-column key splits after three characters: CQAAAABB becomes CQA here and
                // AAABB in the next column.
                const std::string part = secondKeyColumn > 0 ? key.substr(0, 3) : key;
                buffer += part;
                stats.keyBytes += part.size();
            } else if (c == secondKeyColumn) {
                buffer.append(key, 3);
                stats.keyBytes += key.size() - 3;
            } else {
                uint64_t bits = rng.next();
                const int length = shape.minFieldBytes + static_cast<int>(bits % span);
                bits >>= 8;
                for (int i = 0; i < length; ++i) {
                    // The first draw gives the length, then eight characters at six bits each; by
                    // then 56 of its 64 bits are shifted out, so the ninth character starts a new
                    // draw.
                    if (i % 8 == 0 && i > 0) bits = rng.next();
                    buffer += kAlnum[bits % 36];
                    bits >>= 6;
                }
            }
            stats.columnBytes[static_cast<size_t>(c - 1)] += buffer.size() - fieldStart;
        }
        buffer += "\r\n";
        // Flushing once less than 4096 bytes of the reserve are left lets a record up to that size
        // fit without the buffer growing.
        if (buffer.size() > (size_t{1} << 22) - 4096) flush();
    }
    flush();
    if (std::fclose(f) != 0) throw std::runtime_error("cannot write " + path);
    stats.records = shape.records + 1;
    return stats;
}

void writeFirstFieldQuoted(const std::string& from, const std::string& to) {
    std::ifstream in(from, std::ios::binary);
    std::ofstream out(to, std::ios::binary);
    std::string line;
    std::string quoted;
    while (std::getline(in, line)) {
        // Without a comma find returns npos, which the second append would reject by throwing; the
        // line's length is a valid position there and appends nothing.
        const size_t comma = std::min(line.find(','), line.size());
        quoted.assign(1, '"');
        quoted.append(line, 0, comma);
        quoted += '"';
        quoted.append(line, comma);
        quoted += '\n';
        out << quoted;
    }
}

}  // namespace tabweld::bench
