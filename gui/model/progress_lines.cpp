// Reading the engine's progress lines: splitting the channel's bytes into
// lines, each read by the wire format's parser.
#include "progress_lines.h"

#include "progress_wire.h"

namespace tabweld::gui {

std::optional<ProgressReport> parseProgressLine(std::string_view line) {
    const std::optional<progress_wire::Line> read = progress_wire::parseLine(line);
    if (!read) return std::nullopt;
    return ProgressReport{read->phase == ProgressPhase::kMaster ? RunPhase::Master : RunPhase::Join, read->done,
                          read->expected};
}

std::vector<ProgressReport> ProgressLineReader::take(std::string_view bytes) {
    std::vector<ProgressReport> reports;
    while (!bytes.empty()) {
        const std::size_t feed = bytes.find(channel_wire::kLineEnd);
        const std::string_view piece = bytes.substr(0, feed);
        bytes = feed == std::string_view::npos ? std::string_view() : bytes.substr(feed + 1);
        if (!overlong_) {
            if (pending_.size() + piece.size() > longestLine) {
                overlong_ = true;
                pending_.clear();
            } else {
                pending_.append(piece);
            }
        }
        if (feed == std::string_view::npos) break;
        if (!overlong_) {
            if (const std::optional<ProgressReport> report = parseProgressLine(pending_))
                reports.push_back(*report);
        }
        pending_.clear();
        overlong_ = false;
    }
    return reports;
}

}  // namespace tabweld::gui
