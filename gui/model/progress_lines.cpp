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
    for (const std::string& line : lines_.take(bytes)) {
        if (const std::optional<ProgressReport> report = parseProgressLine(line)) reports.push_back(*report);
    }
    return reports;
}

}  // namespace tabweld::gui
