// Progress line: its text, its width on a terminal, its cut to the
// terminal's width, drawing and erasing.
#include "progress_line.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>

#include "messages.h"
#include "platform.h"

namespace tabweld {
namespace {

// Standard error, whole; a failure leaves the terminal as it is (the line is
// a courtesy, never a reason to fail the run).
void writeError(std::string_view bytes) {
    while (!bytes.empty()) {
        const long n = platform::writeStandardError(bytes.data(), bytes.size());
        if (n <= 0) return;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
}

// One character of a text: its bytes and its columns.
struct Character {
    size_t bytes;
    size_t columns;
};

// CP932: a lead byte and its trail byte take two columns (full width),
// a single byte one (ASCII, half-width katakana 0xA1 to 0xDF).
Character cp932CharacterAt(std::string_view text) {
    const auto lead = static_cast<unsigned char>(text[0]);
    const bool doubleByte = (lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC);
    return doubleByte && text.size() >= 2 ? Character{2, 2} : Character{1, 1};
}

// East Asian wide and full-width code points: two columns on a terminal.
// Half-width katakana (U+FF61 to U+FF9F) and everything else take one.
bool isWide(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) || (c >= 0x3041 && c <= 0x33FF) ||
           (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA000 && c <= 0xA4CF) ||
           (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
           (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

// UTF-8: the sequence a lead byte starts (cut short at the text's end or at
// a byte that does not continue it); a stray byte counts as one column.
Character utf8CharacterAt(std::string_view text) {
    const auto lead = static_cast<unsigned char>(text[0]);
    size_t length = 1;
    char32_t code = lead;
    if (lead >= 0xF0 && lead <= 0xF7) {
        length = 4;
        code = lead & 0x07;
    } else if (lead >= 0xE0) {
        length = 3;
        code = lead & 0x0F;
    } else if (lead >= 0xC0) {
        length = 2;
        code = lead & 0x1F;
    } else {
        return Character{1, 1};
    }
    for (size_t i = 1; i < length; ++i) {
        if (i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) return Character{i, 1};
        code = (code << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
    }
    return Character{length, isWide(code) ? size_t{2} : size_t{1}};
}

Character characterAt(std::string_view text, ConsoleEncoding encoding) {
    return encoding == ConsoleEncoding::kCp932 ? cp932CharacterAt(text) : utf8CharacterAt(text);
}

}  // namespace

std::string ProgressLine::textFor(ProgressPhase phase, uint64_t done, std::optional<uint64_t> expected,
                                  double seconds, ConsoleEncoding encoding) {
    const std::string_view name =
        messageFor(phase == ProgressPhase::kMaster ? Message::kProgressMaster : Message::kProgressJoin, encoding);
    const double rate = seconds > 0 ? static_cast<double>(done) / 1e6 / seconds : 0.0;
    char numbers[64];
    if (expected && *expected > 0) {
        const uint64_t percent = done >= *expected ? 100 : done * 100 / *expected;
        std::snprintf(numbers, sizeof numbers, "  %3" PRIu64 "%%  %7.1f MB/s", percent, rate);
    } else {
        std::snprintf(numbers, sizeof numbers, "  %9.1f MB  %7.1f MB/s", static_cast<double>(done) / 1e6, rate);
    }
    return std::string(name) + numbers;
}

size_t ProgressLine::columnsOf(std::string_view text, ConsoleEncoding encoding) {
    size_t columns = 0;
    while (!text.empty()) {
        const Character c = characterAt(text, encoding);
        columns += c.columns;
        text.remove_prefix(c.bytes);
    }
    return columns;
}

std::string_view ProgressLine::cutToColumns(std::string_view text, size_t columns, ConsoleEncoding encoding) {
    size_t bytes = 0;
    size_t used = 0;
    while (bytes < text.size()) {
        const Character c = characterAt(text.substr(bytes), encoding);
        if (used + c.columns > columns) break;
        used += c.columns;
        bytes += c.bytes;
    }
    return text.substr(0, bytes);
}

void ProgressLine::draw(ProgressPhase phase, uint64_t done, std::optional<uint64_t> expected, double seconds) {
    const std::string whole = textFor(phase, done, expected, seconds, encoding_);
    // The last three columns are left free: a line that fills the
    // terminal's width puts the cursor on the next row in some terminals,
    // and the terminal itself echoes Ctrl+C as "^C" after the line, which
    // must not wrap either (the stop then blanks the row the line is on).
    const size_t width = platform::terminalColumns();
    const size_t room = width > 0 ? std::max(width, kFreeColumns + 1) - kFreeColumns : SIZE_MAX;
    const std::string_view text = cutToColumns(whole, room, encoding_);
    const size_t columns = columnsOf(text, encoding_);
    std::string bytes = "\r";
    bytes += text;
    // Blanks over the end of a longer line drawn before.
    const size_t before = std::min(columns_, room);
    if (columns < before) bytes.append(before - columns, ' ');
    const platform::LineDrawing drawing;
    if (!drawing.allowed()) return;  // a stop request blanks the line now
    platform::setDrawnLineColumns(columns);
    writeError(bytes);
    columns_ = columns;
}

void ProgressLine::erase() {
    if (columns_ == 0) return;
    std::string bytes = "\r";
    bytes.append(columns_, ' ');
    bytes += '\r';
    writeError(bytes);
    // Only once the blanks are written: a stop request meanwhile blanks the
    // line too.
    platform::setDrawnLineColumns(0);
    columns_ = 0;
}

}  // namespace tabweld
