// The local file paths a drag carries, as bytes.
#include "dropped_files.h"

namespace tabweld::gui {

namespace {

// Turns a dragged URI list into local paths: each line is cut off, trimmed, matched against the
// two local file prefixes and percent-decoded, and other lines are skipped.
std::string_view trimmed(std::string_view line) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!line.empty() && blank(line.front())) line.remove_prefix(1);
    while (!line.empty() && blank(line.back())) line.remove_suffix(1);
    return line;
}

// Returns -1 for a character that is no hex digit, which tells percentDecoded to keep the % as it
// stands.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// %XX sequences as their bytes; a % not followed by two hex digits stays.
std::string percentDecoded(std::string_view text) {
    std::string bytes;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            const int high = hexValue(text[i + 1]);
            const int low = hexValue(text[i + 2]);
            if (high >= 0 && low >= 0) {
                // %E3 gives 14 * 16 + 3 = 227, one raw byte; a multi-byte character is put
                // together from several such steps.
                bytes += static_cast<char>(high * 16 + low);
                i += 2;
                continue;
            }
        }
        bytes += text[i];
    }
    return bytes;
}

}  // namespace

std::vector<std::string> droppedPaths(std::string_view uriList) {
    std::vector<std::string> paths;
    while (!uriList.empty()) {
        const std::size_t end = uriList.find('\n');
        const std::string_view line = trimmed(uriList.substr(0, end));
        // The last line may lack a line feed; the whole rest is then dropped, which ends the loop.
        uriList.remove_prefix(end == std::string_view::npos ? uriList.size() : end + 1);
        if (line.empty() || line.front() == '#') continue;
        std::string_view path;
        if (line.starts_with("file:///")) {
            // Cuts 7 of the prefix's 8 characters, so the path keeps its leading slash.
            path = line.substr(7);
        } else if (line.starts_with("file://localhost/")) {
            path = line.substr(16);
        } else {
            continue;
        }
        // Decoding comes after trimming, so a file name's own trailing blank, sent as %20,
        // survives.
        std::string bytes = percentDecoded(path);
        if (!bytes.empty()) paths.push_back(std::move(bytes));
    }
    return paths;
}

}  // namespace tabweld::gui
