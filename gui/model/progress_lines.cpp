// Reading the engine's progress lines: splitting the channel's bytes into
// lines and reading each line's three fields.
#include "progress_lines.h"

#include <charconv>

namespace tabweld::gui {

namespace {

// A plain decimal number: digits only, at least one, fitting 64 bits.
std::optional<std::uint64_t> decimal(std::string_view text) {
    if (text.empty()) return std::nullopt;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
    }
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The next field of `rest` up to a blank; `rest` keeps what follows it.
std::string_view nextWord(std::string_view& rest) {
    const std::size_t blank = rest.find(' ');
    const std::string_view word = rest.substr(0, blank);
    rest = blank == std::string_view::npos ? std::string_view() : rest.substr(blank + 1);
    return word;
}

}  // namespace

std::optional<ProgressReport> parseProgressLine(std::string_view line) {
    // A line ended by CR LF reads as one ended by LF.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::string_view rest = line;
    const std::string_view phase = nextWord(rest);
    const std::string_view done = nextWord(rest);
    const std::string_view expected = nextWord(rest);
    ProgressReport report;
    if (phase == "master")
        report.phase = RunPhase::Master;
    else if (phase == "join")
        report.phase = RunPhase::Join;
    else
        return std::nullopt;
    const std::optional<std::uint64_t> doneBytes = decimal(done);
    if (!doneBytes) return std::nullopt;
    report.done = *doneBytes;
    if (expected != "-") {
        report.expected = decimal(expected);
        if (!report.expected) return std::nullopt;
    }
    return report;
}

std::vector<ProgressReport> ProgressLineReader::take(std::string_view bytes) {
    std::vector<ProgressReport> reports;
    while (!bytes.empty()) {
        const std::size_t feed = bytes.find('\n');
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
