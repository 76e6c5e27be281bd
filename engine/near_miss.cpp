// Near misses: the character reading of both encodings, the five field
// normalizations, the coarse fold, the split of a master key to fit a base
// key, and the one-pass search.
#include "near_miss.h"

#include <algorithm>

namespace tabweld {
namespace {

enum class Encoding { kCp932, kUtf8 };

// The length of a valid UTF-8 sequence at p (at most `left` bytes), or 0.
size_t utf8Length(const unsigned char* p, size_t left) {
    const unsigned char c = p[0];
    size_t n = 0;
    if (c < 0x80) return 1;
    if (c >= 0xC2 && c <= 0xDF) n = 2;
    else if (c >= 0xE0 && c <= 0xEF) n = 3;
    else if (c >= 0xF0 && c <= 0xF4) n = 4;
    else return 0;
    if (n > left) return 0;
    for (size_t i = 1; i < n; ++i) {
        if ((p[i] & 0xC0) != 0x80) return 0;
    }
    return n;
}

bool isUtf8(std::string_view text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    for (size_t i = 0; i < text.size();) {
        const size_t n = utf8Length(p + i, text.size() - i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

Encoding encodingOf(std::string_view text) { return isUtf8(text) ? Encoding::kUtf8 : Encoding::kCp932; }

bool isCp932Lead(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// The bytes of the character that starts at text[i].
size_t charLength(Encoding encoding, std::string_view text, size_t i) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data()) + i;
    const size_t left = text.size() - i;
    if (encoding == Encoding::kUtf8) {
        const size_t n = utf8Length(p, left);
        return n == 0 ? 1 : n;
    }
    return isCp932Lead(p[0]) && left >= 2 ? 2 : 1;
}

// The full-width forms of the ASCII signs in code page 932, with the sign
// each stands for (the letters and digits lie in runs, below).
struct WideSign {
    unsigned char second;
    char ascii;
};
constexpr WideSign kCp932Signs[] = {
    {0x40, ' '}, {0x43, ','}, {0x44, '.'}, {0x46, ':'}, {0x47, ';'}, {0x48, '?'}, {0x49, '!'},
    {0x4D, '`'}, {0x4F, '^'}, {0x51, '_'}, {0x5E, '/'}, {0x5F, '\\'}, {0x60, '~'}, {0x62, '|'},
    {0x69, '('}, {0x6A, ')'}, {0x6D, '['}, {0x6E, ']'}, {0x6F, '{'}, {0x70, '}'}, {0x7B, '+'},
    {0x7C, '-'}, {0x81, '='}, {0x83, '<'}, {0x84, '>'}, {0x90, '$'}, {0x93, '%'}, {0x94, '#'},
    {0x95, '&'}, {0x96, '*'}, {0x97, '@'},
};

// The half-width form of a full-width character (one of the ASCII forms or
// the full-width space), or 0 when it is none.
char narrowOf(Encoding encoding, std::string_view ch) {
    const auto* p = reinterpret_cast<const unsigned char*>(ch.data());
    if (encoding == Encoding::kCp932) {
        if (ch.size() != 2) return 0;
        if (p[0] == 0x82) {
            if (p[1] >= 0x4F && p[1] <= 0x58) return static_cast<char>('0' + (p[1] - 0x4F));
            if (p[1] >= 0x60 && p[1] <= 0x79) return static_cast<char>('A' + (p[1] - 0x60));
            if (p[1] >= 0x81 && p[1] <= 0x9A) return static_cast<char>('a' + (p[1] - 0x81));
            return 0;
        }
        if (p[0] == 0x81) {
            for (const WideSign& sign : kCp932Signs) {
                if (sign.second == p[1]) return sign.ascii;
            }
        }
        return 0;
    }
    if (ch.size() != 3) return 0;
    // U+3000, the full-width space.
    if (p[0] == 0xE3 && p[1] == 0x80 && p[2] == 0x80) return ' ';
    // U+FF01 to U+FF5E: the ASCII forms, 0xFEE0 above their ASCII characters.
    if (p[0] != 0xEF) return 0;
    const unsigned code = 0xF000u | ((p[1] & 0x3Fu) << 6) | (p[2] & 0x3Fu);
    return code >= 0xFF01 && code <= 0xFF5E ? static_cast<char>(code - 0xFEE0) : 0;
}

bool isSpace(Encoding encoding, std::string_view ch) { return ch == " " || narrowOf(encoding, ch) == ' '; }

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// A field normalized by one kind.
void normalize(NearKind kind, Encoding encoding, std::string_view field, std::string* out) {
    out->clear();
    switch (kind) {
    case NearKind::kQuotes:
        if (field.size() >= 2 && field.front() == '"' && field.back() == '"') field = field.substr(1, field.size() - 2);
        out->append(field);
        return;
    case NearKind::kSpaces: {
        size_t start = 0;
        size_t end = 0;  // the byte after the last character that is not a space
        for (size_t i = 0; i < field.size();) {
            const size_t n = charLength(encoding, field, i);
            if (!isSpace(encoding, field.substr(i, n))) {
                if (end == 0) start = i;
                end = i + n;
            }
            i += n;
        }
        out->append(field.substr(start, end - start));
        return;
    }
    case NearKind::kWidth:
        for (size_t i = 0; i < field.size();) {
            const size_t n = charLength(encoding, field, i);
            const char narrow = narrowOf(encoding, field.substr(i, n));
            if (narrow != 0) {
                out->push_back(narrow);
            } else {
                out->append(field.substr(i, n));
            }
            i += n;
        }
        return;
    case NearKind::kZeros: {
        const bool digits = !field.empty() && std::all_of(field.begin(), field.end(), [](char c) {
            return c >= '0' && c <= '9';
        });
        if (digits) {
            const size_t first = field.find_first_not_of('0');
            field = field.substr(first == std::string_view::npos ? field.size() - 1 : first);
        }
        out->append(field);
        return;
    }
    case NearKind::kCase:
        for (size_t i = 0; i < field.size();) {
            const size_t n = charLength(encoding, field, i);
            if (n == 1) {
                out->push_back(upper(field[i]));
            } else {
                out->append(field.substr(i, n));
            }
            i += n;
        }
        return;
    }
}

// The coarse fold of a key, character by character, into *out; *ends (when
// given) receives, per character boundary of the key, the length of the
// fold of the bytes before it, and *boundaries the boundary's offset.
void fold(Encoding encoding, std::string_view key, std::string* out, std::vector<size_t>* boundaries = nullptr,
          std::vector<size_t>* ends = nullptr) {
    out->clear();
    if (boundaries != nullptr) {
        boundaries->assign(1, 0);
        ends->assign(1, 0);
    }
    for (size_t i = 0; i < key.size();) {
        const size_t n = charLength(encoding, key, i);
        char c = n == 1 ? key[i] : narrowOf(encoding, key.substr(i, n));
        if (c == 0) {
            out->append(key.substr(i, n));
        } else if (c != '"' && c != ' ' && c != '0') {
            out->push_back(upper(c));
        }
        i += n;
        if (boundaries != nullptr) {
            boundaries->push_back(i);
            ends->push_back(out->size());
        }
    }
}

// The hash the search's filter keeps of a fold: FNV-1a, byte by byte, so
// that an ASCII key's fold is hashed as it is read.
constexpr uint64_t kHashStart = 14695981039346656037ull;
inline uint64_t hashByte(uint64_t h, unsigned char c) { return (h ^ c) * 1099511628211ull; }

uint64_t foldHash(std::string_view folded) {
    uint64_t h = kHashStart;
    for (char c : folded) h = hashByte(h, static_cast<unsigned char>(c));
    return h;
}

// The hash of an ASCII key's fold, made as fold() would make it, or false
// for a key with a byte above ASCII (whose fold depends on its encoding).
bool asciiFoldHash(std::string_view key, uint64_t* hash) {
    uint64_t h = kHashStart;
    for (char c : key) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80) return false;
        if (c == '"' || c == ' ' || c == '0') continue;
        h = hashByte(h, static_cast<unsigned char>(upper(c)));
    }
    *hash = h;
    return true;
}

}  // namespace

bool nearBy(NearKind kind, const std::vector<std::string_view>& baseFields, std::string_view masterKey,
            std::vector<std::string_view>* masterFields) {
    const bool baseUtf8 = std::all_of(baseFields.begin(), baseFields.end(), isUtf8);
    const Encoding encoding = baseUtf8 && isUtf8(masterKey) ? Encoding::kUtf8 : Encoding::kCp932;
    // Kept from call to call: a search tests many pairs whose folds agree
    // (keys of digits fold alike once their zeros are dropped).
    thread_local std::string want;
    thread_local std::string have;
    if (baseFields.size() <= 1) {
        normalize(kind, encoding, baseFields.empty() ? std::string_view() : baseFields[0], &want);
        normalize(kind, encoding, masterKey, &have);
        if (want != have) return false;
        masterFields->assign(1, masterKey);
        return true;
    }
    // The master key is split at character boundaries. A field's part of
    // the key must fold to what the base field folds to, so its end lies
    // where the fold of the key so far is as long as the base fields' folds
    // together: few places, where dropped characters (quotes, spaces, zeros)
    // stand.
    std::vector<size_t> boundaries;
    std::vector<size_t> foldEnds;
    std::string folded;
    fold(encoding, masterKey, &folded, &boundaries, &foldEnds);
    const size_t count = boundaries.size();
    // from[f][b]: the boundary where field f starts when it ends at boundary
    // b, or npos when no split of the fields up to f ends there.
    constexpr size_t kNone = static_cast<size_t>(-1);
    std::vector<std::vector<size_t>> from(baseFields.size(), std::vector<size_t>(count, kNone));
    std::vector<char> reached(count, 0);
    reached[0] = 1;
    std::string baseFold;
    size_t foldSoFar = 0;
    for (size_t f = 0; f < baseFields.size(); ++f) {
        fold(encoding, baseFields[f], &baseFold);
        foldSoFar += baseFold.size();
        normalize(kind, encoding, baseFields[f], &want);
        std::vector<char> next(count, 0);
        const auto firstEnd = std::lower_bound(foldEnds.begin(), foldEnds.end(), foldSoFar) - foldEnds.begin();
        // The latest start first: a padded field keeps its padding at its
        // end ("A  " and "01  " rather than "A" and "  01  ").
        for (size_t start = count; start-- > 0;) {
            if (!reached[start]) continue;
            for (size_t end = std::max<size_t>(start, static_cast<size_t>(firstEnd));
                 end < count && foldEnds[end] == foldSoFar; ++end) {
                if (next[end]) continue;
                normalize(kind, encoding, masterKey.substr(boundaries[start], boundaries[end] - boundaries[start]),
                          &have);
                if (have != want) continue;
                next[end] = 1;
                from[f][end] = start;
            }
        }
        reached.swap(next);
    }
    if (!reached[count - 1]) return false;
    masterFields->assign(baseFields.size(), {});
    size_t end = count - 1;
    for (size_t f = baseFields.size(); f-- > 0;) {
        const size_t start = from[f][end];
        (*masterFields)[f] = masterKey.substr(boundaries[start], boundaries[end] - boundaries[start]);
        end = start;
    }
    return true;
}

std::optional<NearKind> nearKindOf(const std::vector<std::string_view>& baseFields, std::string_view masterKey,
                                   std::vector<std::string_view>* masterFields) {
    for (NearKind kind : kNearKinds) {
        if (nearBy(kind, baseFields, masterKey, masterFields)) return kind;
    }
    return std::nullopt;
}

NearMissSearch::NearMissSearch(const KeyList& unmatched) {
    fields_.reserve(unmatched.size());
    found_.resize(unmatched.size());
    std::string folded;
    for (size_t i = 0; i < unmatched.size(); ++i) {
        fields_.push_back(unmatched.key(i));
        const std::string_view joined = unmatched.joined(i);
        fold(encodingOf(joined), joined, &folded);
        const uint64_t h = foldHash(folded) >> (64 - kFilterBits);
        filter_[h / 64] |= uint64_t{1} << (h % 64);
        std::vector<uint32_t>& keys = byFold_[folded];
        if (keys.size() < kKeysPerFold) {
            keys.push_back(static_cast<uint32_t>(i));
            ++searched_;
        }
    }
}

bool NearMissSearch::offer(std::string_view masterKey) {
    uint64_t hash = 0;
    if (asciiFoldHash(masterKey, &hash)) {
        const uint64_t h = hash >> (64 - kFilterBits);
        if ((filter_[h / 64] >> (h % 64) & 1) == 0) return true;
    }
    fold(encodingOf(masterKey), masterKey, &fold_);
    const auto it = byFold_.find(fold_);
    if (it == byFold_.end()) return true;
    for (uint32_t i : it->second) {
        if (found_[i]) continue;
        const std::optional<NearKind> kind = nearKindOf(fields_[i], masterKey, &split_);
        if (!kind) continue;
        found_[i] = NearMiss{i, *kind, std::vector<std::string>(split_.begin(), split_.end())};
        ++explained_;
    }
    return explained_ < searched_;
}

std::vector<NearMiss> NearMissSearch::found(size_t wanted) const {
    std::vector<NearMiss> misses;
    for (const std::optional<NearMiss>& miss : found_) {
        if (misses.size() == wanted) break;
        if (miss) misses.push_back(*miss);
    }
    return misses;
}

}  // namespace tabweld
