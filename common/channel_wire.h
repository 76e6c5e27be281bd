// The line conventions every channel between the engine and its caller
// follows (the progress channel, progress_wire.h, and any channel added
// after it): how a caller names the channel, how a line is built and how a
// reader takes lines apart.
//
// - The caller names the channel in an environment variable
//   TABWELD_<NAME>_FD on POSIX systems (a file descriptor's number) and
//   TABWELD_<NAME>_HANDLE on Windows (a handle's value), in plain decimal.
// - A line is words separated by one blank and ended by a line feed; a
//   count is a plain decimal number, and a count that is not known is "-".
// - A reader trusts nothing: a line that does not read exactly as it
//   expects is passed over and the reading goes on with the next one; words
//   after the ones it knows are left for later versions and ignored; a line
//   ended by CR LF reads as one ended by LF; a line longer than kLongestLine
//   is none.
#pragma once

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tabweld::channel_wire {

inline constexpr char kWordSeparator = ' ';
inline constexpr char kLineEnd = '\n';
// The word of a count that is not known.
inline constexpr std::string_view kUnknownCount = "-";
// The longest line a reader takes, its line feed left out; the engine's
// lines are a few dozen bytes.
inline constexpr std::size_t kLongestLine = 256;

// A count as a word: its decimal digits, or kUnknownCount.
inline std::string countWord(std::optional<std::uint64_t> count) {
    return count ? std::to_string(*count) : std::string(kUnknownCount);
}

// A plain decimal number: digits only, at least one, fitting 64 bits.
inline std::optional<std::uint64_t> decimalWord(std::string_view word) {
    if (word.empty()) return std::nullopt;
    for (char c : word) {
        if (c < '0' || c > '9') return std::nullopt;
    }
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc() || end != word.data() + word.size()) return std::nullopt;
    return value;
}

// The next word of `rest` up to a separator; `rest` keeps what follows it.
inline std::string_view nextWord(std::string_view& rest) {
    const std::size_t separator = rest.find(kWordSeparator);
    const std::string_view word = rest.substr(0, separator);
    rest = separator == std::string_view::npos ? std::string_view() : rest.substr(separator + 1);
    return word;
}

// A line as read, without its line feed: its CR, if it ends in one, taken off.
inline std::string_view withoutCarriageReturn(std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

}  // namespace tabweld::channel_wire
