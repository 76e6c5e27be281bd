// ProgressLineReader: the engine's progress lines, taken from the bytes of
// its progress channel as they come. The line format and the rule that a
// line which does not read exactly so is passed over (the reading going on
// with the next line) are the wire format's, shared with the engine
// (common/progress_wire.h). The bytes may come in any pieces; a line is
// taken once its line feed has come; an overlong line is dropped up to its
// line feed (channel_lines.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "channel_lines.h"
#include "channel_wire.h"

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
    static constexpr std::size_t longestLine = channel_wire::kLongestLine;

    // Takes the next bytes of the channel; returns the reports of the lines
    // they complete, in order.
    std::vector<ProgressReport> take(std::string_view bytes);

private:
    ChannelLines lines_{longestLine};
};

}  // namespace tabweld::gui
