// The report channel's wire format, shared by the engine that writes it
// and the dialog that reads it: the variables that name the channel and
// the lines the engine writes there after a run that completed,
//     matched <n>            base records whose key was found
//     unmatched <n>          base records whose key was not found
//     duplicates <n>         master records not stored: their key was there
//     duplicate <key>        an example of such a master key
//     unmatched <key>        an example of a base key not found
//     near <kind> <base key> <master key>
//                            an unmatched base key that equals a stored
//                            master key once both are normalized by <kind>
//     master <key>           one of the first master keys stored, written
//                            when a base key went unmatched, so that a
//                            reader can show what the master's keys look like
// The conventions of every channel (channel_wire.h) hold, but for the
// length of a line: a report line may be up to kLongestLine bytes.
//
// A key is written as one word that any bytes survive: its fields in
// order, each in double quotes, joined by ","; in a field every byte that
// is not a printable ASCII character (0x21 to 0x7E), and "%" and the double
// quote themselves, is written as "%" and two upper-case hexadecimal
// digits. So ASCII keys stay readable ("A01"; the two fields A 1 and x,y
// are "A%201","x,y"; a base key that keeps its quotes is "%22A01%22"), the
// Shift-JIS full-width Ａ comes out as "%82`" (its second byte is printable
// ASCII), and a key never reads as a count. A word that does not read back this way is no key, and its
// line is passed over.
#pragma once

#include "channel_wire.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tabweld::report_wire {

// The variable that names the channel.
inline constexpr char kPosixVariable[] = "TABWELD_REPORT_FD";
inline constexpr char kWindowsVariable[] = "TABWELD_REPORT_HANDLE";

// The longest line a reader takes, its line feed left out. The engine
// writes no example whose line would be longer.
inline constexpr std::size_t kLongestLine = 16 * 1024;

inline constexpr std::string_view kMatchedWord = "matched";
inline constexpr std::string_view kUnmatchedWord = "unmatched";
inline constexpr std::string_view kDuplicatesWord = "duplicates";
inline constexpr std::string_view kDuplicateWord = "duplicate";
inline constexpr std::string_view kNearWord = "near";
inline constexpr std::string_view kMasterWord = "master";

// How an unmatched base key and a master key differ, when they do only so.
enum class NearKind {
    kQuotes,  // double quotes around a field
    kSpaces,  // leading or trailing half-width or full-width spaces of a field
    kWidth,   // full-width ASCII letters, digits and signs against half-width
    kZeros,   // leading zeros of an all-digit field
    kCase,    // ASCII letter case
};

inline constexpr std::string_view nearWord(NearKind kind) {
    switch (kind) {
    case NearKind::kQuotes: return "quotes";
    case NearKind::kSpaces: return "spaces";
    case NearKind::kWidth: return "width";
    case NearKind::kZeros: return "zeros";
    case NearKind::kCase: return "case";
    }
    return {};
}

inline std::optional<NearKind> nearKindOf(std::string_view word) {
    for (NearKind kind : {NearKind::kQuotes, NearKind::kSpaces, NearKind::kWidth, NearKind::kZeros,
                          NearKind::kCase}) {
        if (word == nearWord(kind)) return kind;
    }
    return std::nullopt;
}

using Key = std::vector<std::string>;  // a key's fields, as bytes

// A key as one word.
inline std::string keyWord(const std::vector<std::string_view>& fields) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string word;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) word += ',';
        word += '"';
        for (const char c : fields[i]) {
            const auto byte = static_cast<unsigned char>(c);
            if (byte >= 0x21 && byte <= 0x7E && c != '%' && c != '"') {
                word += c;
            } else {
                word += '%';
                word += hex[byte >> 4];
                word += hex[byte & 0x0F];
            }
        }
        word += '"';
    }
    return word;
}

// A key word read back, or nothing when it is none.
inline std::optional<Key> parseKeyWord(std::string_view word) {
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    Key key;
    std::size_t i = 0;
    while (true) {
        if (i >= word.size() || word[i] != '"') return std::nullopt;
        std::string field;
        for (++i;; ++i) {
            if (i >= word.size()) return std::nullopt;  // no closing quote
            const char c = word[i];
            if (c == '"') break;
            if (c == '%') {
                if (word.size() - i < 3) return std::nullopt;
                const int high = digit(word[i + 1]);
                const int low = digit(word[i + 2]);
                if (high < 0 || low < 0) return std::nullopt;
                field += static_cast<char>(high * 16 + low);
                i += 2;
            } else if (static_cast<unsigned char>(c) >= 0x21 && static_cast<unsigned char>(c) <= 0x7E) {
                field += c;
            } else {
                return std::nullopt;
            }
        }
        key.push_back(std::move(field));
        ++i;  // past the closing quote
        if (i == word.size()) return key;
        if (word[i] != ',') return std::nullopt;
        ++i;
    }
}

// The lines, their line feed included.
inline std::string countLine(std::string_view word, std::uint64_t count) {
    std::string line(word);
    line += channel_wire::kWordSeparator;
    line += std::to_string(count);
    line += channel_wire::kLineEnd;
    return line;
}

inline std::string exampleLine(std::string_view word, const std::vector<std::string_view>& key) {
    std::string line(word);
    line += channel_wire::kWordSeparator;
    line += keyWord(key);
    line += channel_wire::kLineEnd;
    return line;
}

inline std::string nearLine(NearKind kind, const std::vector<std::string_view>& baseKey,
                            const std::vector<std::string_view>& masterKey) {
    std::string line(kNearWord);
    line += channel_wire::kWordSeparator;
    line += nearWord(kind);
    line += channel_wire::kWordSeparator;
    line += keyWord(baseKey);
    line += channel_wire::kWordSeparator;
    line += keyWord(masterKey);
    line += channel_wire::kLineEnd;
    return line;
}

// One line as read.
struct Line {
    enum class Kind { kMatched, kUnmatched, kDuplicates, kDuplicateKey, kUnmatchedKey, kNear, kMasterKey } kind{};
    std::uint64_t count = 0;  // matched, unmatched, duplicates
    Key key;                  // an example, a master key, or a near miss's base key
    Key masterKey;            // a near miss's master key
    NearKind nearKind{};      // a near miss's kind (not "near": a macro of windows.h)
    bool operator==(const Line&) const = default;
};

// One line without its line feed, or nothing when it is not a report line
// (and is to be passed over). After "unmatched", a count is digits and a
// key begins with a double quote.
inline std::optional<Line> parseLine(std::string_view text) {
    std::string_view rest = channel_wire::withoutCarriageReturn(text);
    if (rest.size() > kLongestLine) return std::nullopt;
    const std::string_view first = channel_wire::nextWord(rest);
    const std::string_view second = channel_wire::nextWord(rest);
    Line line;
    auto count = [&](Line::Kind kind) -> std::optional<Line> {
        const std::optional<std::uint64_t> n = channel_wire::decimalWord(second);
        if (!n) return std::nullopt;
        line.kind = kind;
        line.count = *n;
        return line;
    };
    auto example = [&](Line::Kind kind) -> std::optional<Line> {
        std::optional<Key> key = parseKeyWord(second);
        if (!key) return std::nullopt;
        line.kind = kind;
        line.key = std::move(*key);
        return line;
    };
    if (first == kMatchedWord) return count(Line::Kind::kMatched);
    if (first == kDuplicatesWord) return count(Line::Kind::kDuplicates);
    if (first == kUnmatchedWord)
        return second.starts_with('"') ? example(Line::Kind::kUnmatchedKey) : count(Line::Kind::kUnmatched);
    if (first == kDuplicateWord) return example(Line::Kind::kDuplicateKey);
    if (first == kMasterWord) return example(Line::Kind::kMasterKey);
    if (first == kNearWord) {
        const std::optional<NearKind> kind = nearKindOf(second);
        const std::string_view baseWord = channel_wire::nextWord(rest);
        const std::string_view masterWord = channel_wire::nextWord(rest);
        std::optional<Key> base = parseKeyWord(baseWord);
        std::optional<Key> master = parseKeyWord(masterWord);
        if (!kind || !base || !master) return std::nullopt;
        line.kind = Line::Kind::kNear;
        line.nearKind = *kind;
        line.key = std::move(*base);
        line.masterKey = std::move(*master);
        return line;
    }
    return std::nullopt;
}

}  // namespace tabweld::report_wire
