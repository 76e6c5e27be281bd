// nextField: the field splitter of the CSV dialect, shared by the engine (every
// record) and the dialog program (header lines).
//
// Dialect: fields are separated by "," only; a double quote switches quoting on
// and off and, while quoting is on, "," is an ordinary byte. Quote characters
// stay in the field text: nothing is unquoted, unescaped or trimmed. Because
// of that a field is always a contiguous slice of the text it was cut from.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

namespace tabweld {

namespace detail {

// First byte in [p, end) that is "," or a double quote, or end. Looks at eight
// bytes at a time while eight remain (never past end).
inline const char* findCommaOrQuote(const char* p, const char* end) {
    constexpr uint64_t kOnes = 0x0101010101010101ull;
    constexpr uint64_t kHighs = 0x8080808080808080ull;
    while (end - p >= 8) {
        uint64_t word;
        std::memcpy(&word, p, 8);
        const uint64_t comma = word ^ (kOnes * ',');
        const uint64_t quote = word ^ (kOnes * '"');
        // A byte of a word is zero where the byte matched; the lowest flagged
        // byte is always a true match.
        const uint64_t hits = ((comma - kOnes) & ~comma & kHighs) | ((quote - kOnes) & ~quote & kHighs);
        if (hits != 0) return p + (__builtin_ctzll(hits) >> 3);
        p += 8;
    }
    while (p != end && *p != ',' && *p != '"') ++p;
    return p;
}

}  // namespace detail

// Cuts the next field off the front of `rest`.
//
// Returns false when `rest` is empty; `field` is then left as it was.
// Otherwise sets `field` to the field's bytes (a view into the same text as
// `rest`) and advances `rest` past the field and the "," that ended it. A
// field ended by the end of the text leaves `rest` empty, so the next call
// returns false: a "," that is the very last byte starts no further field.
inline bool nextField(std::string_view& rest, std::string_view& field) {
    if (rest.empty()) return false;
    const char* begin = rest.data();
    const char* end = begin + rest.size();
    const char* p = begin;
    for (;;) {
        p = detail::findCommaOrQuote(p, end);
        if (p == end || *p == ',') break;
        // A quote switches quoting on: commas up to the closing quote are
        // ordinary bytes. Quoting that never ends runs to the end of the text.
        const void* closing = std::memchr(p + 1, '"', static_cast<size_t>(end - p - 1));
        if (closing == nullptr) {
            p = end;
            break;
        }
        p = static_cast<const char*>(closing) + 1;
    }
    field = std::string_view(begin, static_cast<size_t>(p - begin));
    rest = (p == end) ? std::string_view(end, 0)
                      : std::string_view(p + 1, static_cast<size_t>(end - p - 1));
    return true;
}

}  // namespace tabweld
