// Splitting an engine channel's bytes into lines.
#include "channel_lines.h"

#include "channel_wire.h"

namespace tabweld::gui {

std::vector<std::string> ChannelLines::take(std::string_view bytes) {
    std::vector<std::string> lines;
    while (!bytes.empty()) {
        const std::size_t feed = bytes.find(channel_wire::kLineEnd);
        const std::string_view piece = bytes.substr(0, feed);
        bytes = feed == std::string_view::npos ? std::string_view() : bytes.substr(feed + 1);
        if (!overlong_) {
            // Checked before appending, so pending_ never outgrows longestLine_: with a limit of 8
            // and 5 bytes held, 3 more still fit, 4 more drop the line.
            if (pending_.size() + piece.size() > longestLine_) {
                overlong_ = true;
                pending_.clear();
            } else {
                pending_.append(piece);
            }
        }
        // Without a line feed, pending_ and overlong_ carry over to the next call.
        if (feed == std::string_view::npos) break;
        if (!overlong_) lines.push_back(std::move(pending_));
        // The move above leaves pending_ with an unspecified value, so it is emptied explicitly.
        pending_.clear();
        overlong_ = false;
    }
    return lines;
}

}  // namespace tabweld::gui
