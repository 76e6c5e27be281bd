// The progress channel's wire format, shared by the engine that writes it
// and the dialog that reads it, so that the two cannot drift apart: the
// variables that name the channel and the one line the engine writes,
//     <phase> <done> <expected>\n
// phase "master" while the master file is loaded and "join" while the base
// file is joined against it, done the bytes of that phase's input read so
// far, expected the input's whole size, or "-" when it is not known. The
// conventions of every channel (channel_wire.h) hold: a reader passes over
// any line that is not one of these and ignores words after the third.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "channel_wire.h"

namespace tabweld {

enum class ProgressPhase { kMaster, kJoin };

namespace progress_wire {

// The variable that names the channel.
inline constexpr char kPosixVariable[] = "TABWELD_PROGRESS_FD";
inline constexpr char kWindowsVariable[] = "TABWELD_PROGRESS_HANDLE";

inline constexpr std::string_view kMasterWord = "master";
inline constexpr std::string_view kJoinWord = "join";

inline constexpr std::string_view phaseWord(ProgressPhase phase) {
    return phase == ProgressPhase::kMaster ? kMasterWord : kJoinWord;
}

// One line, its line feed included: "master 1024 4096\n", "join 0 -\n".
inline std::string lineFor(ProgressPhase phase, std::uint64_t done, std::optional<std::uint64_t> expected) {
    std::string line(phaseWord(phase));
    line += channel_wire::kWordSeparator;
    line += std::to_string(done);
    line += channel_wire::kWordSeparator;
    line += channel_wire::countWord(expected);
    line += channel_wire::kLineEnd;
    return line;
}

// One line as read.
struct Line {
    ProgressPhase phase = ProgressPhase::kMaster;
    std::uint64_t done = 0;
    std::optional<std::uint64_t> expected;  // nothing: the size is not known
    bool operator==(const Line&) const = default;
};

// One line without its line feed, or nothing when it is not a progress
// line (and is to be passed over).
inline std::optional<Line> parseLine(std::string_view text) {
    std::string_view rest = channel_wire::withoutCarriageReturn(text);
    const std::string_view phase = channel_wire::nextWord(rest);
    const std::string_view done = channel_wire::nextWord(rest);
    const std::string_view expected = channel_wire::nextWord(rest);
    Line line;
    if (phase == kMasterWord) {
        line.phase = ProgressPhase::kMaster;
    } else if (phase == kJoinWord) {
        line.phase = ProgressPhase::kJoin;
    } else {
        return std::nullopt;
    }
    const std::optional<std::uint64_t> doneBytes = channel_wire::decimalWord(done);
    if (!doneBytes) return std::nullopt;
    line.done = *doneBytes;
    if (expected != channel_wire::kUnknownCount) {
        line.expected = channel_wire::decimalWord(expected);
        if (!line.expected) return std::nullopt;
    }
    return line;
}

}  // namespace progress_wire
}  // namespace tabweld
