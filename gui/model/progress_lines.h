// ProgressLineReader: the engine's progress lines, taken from the bytes of
// its progress channel as they come. Each line is "<phase> <done>
// <expected>\n": the phase ("master" while the master file is loaded,
// "join" while the base file is joined against it), the bytes of that
// phase's input consumed so far, and the input's whole size or "-" when it
// is not known. The bytes may come in any pieces; a line is taken once its
// line feed has come. Nothing in a line is trusted: a line that does not
// read exactly so (an unknown phase, a number that is no plain decimal or
// does not fit 64 bits, an overlong line, junk) is passed over, and the
// reading goes on with the next line. Fields after the third are left for
// later versions of the engine and ignored.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tabweld::gui {

enum class RunPhase { Master, Join };

// One progress line as read.
struct ProgressReport {
    RunPhase phase = RunPhase::Master;
    std::uint64_t done = 0;
    std::optional<std::uint64_t> expected;  // nothing: the size is not known
    bool operator==(const ProgressReport&) const = default;
};

// One progress line without its line feed, or nothing when it is not one.
std::optional<ProgressReport> parseProgressLine(std::string_view line);

class ProgressLineReader {
public:
    // A line longer than this is no progress line (the engine's are a few
    // dozen bytes); its bytes are dropped up to its line feed.
    static constexpr std::size_t longestLine = 256;

    // Takes the next bytes of the channel; returns the reports of the lines
    // they complete, in order.
    std::vector<ProgressReport> take(std::string_view bytes);

private:
    std::string pending_;   // the start of a line whose end has not come yet
    bool overlong_ = false; // the line being read is too long: dropped
};

}  // namespace tabweld::gui
