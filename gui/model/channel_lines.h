// ChannelLines: the lines of an engine channel (progress_lines.h,
// join_report.h), taken from its bytes as they come. The bytes may come in
// any pieces; a line is taken once its line feed has come, without it; a
// line longer than the channel's longest is dropped up to its line feed,
// as the channels' conventions say (common/channel_wire.h). Bytes after
// the last line feed wait for the rest of their line.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tabweld::gui {

class ChannelLines {
public:
    // `longestLine`: the longest line taken, its line feed left out.
    explicit ChannelLines(std::size_t longestLine) : longestLine_(longestLine) {}

    // Takes the next bytes; returns the lines they complete, in order.
    std::vector<std::string> take(std::string_view bytes);

private:
    std::size_t longestLine_;
    std::string pending_;    // the start of a line whose end has not come yet
    bool overlong_ = false;  // the line being read is too long: dropped
};

}  // namespace tabweld::gui
