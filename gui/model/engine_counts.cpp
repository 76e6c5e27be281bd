// The engine's three count lines, read back from its console text.
#include "engine_counts.h"

#include <cstdint>
#include <vector>

namespace tabweld::gui {

namespace {

// The count of a line that ends in "[digits]", or nothing.
std::optional<std::uint64_t> countOf(std::string_view line) {
    if (line.size() < 3 || line.back() != ']') return std::nullopt;
    const std::size_t open = line.rfind('[');
    if (open == std::string_view::npos || open + 3 > line.size()) return std::nullopt;  // no digit
    std::uint64_t value = 0;
    for (std::size_t i = open + 1; i + 1 < line.size(); ++i) {
        const char c = line[i];
        if (c < '0' || c > '9') return std::nullopt;
        const std::uint64_t digit = static_cast<std::uint64_t>(c - '0');
        if (value > (UINT64_MAX - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

}  // namespace

std::optional<EngineCounts> parseEngineCounts(std::string_view consoleText) {
    // The count lines follow each other; the last three lines that are
    // counts in a row are the run's (a log line carries none).
    std::vector<std::uint64_t> run;
    std::optional<EngineCounts> found;
    while (!consoleText.empty()) {
        const std::size_t end = consoleText.find('\n');
        std::string_view line = consoleText.substr(0, end);
        consoleText.remove_prefix(end == std::string_view::npos ? consoleText.size() : end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (const std::optional<std::uint64_t> count = countOf(line)) {
            run.push_back(*count);
            if (run.size() == 3) found = EngineCounts{run[0], run[1], run[2]};
        } else {
            run.clear();
        }
    }
    return found;
}

}  // namespace tabweld::gui
