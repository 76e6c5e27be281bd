// Progress line: its text, its width on a terminal, drawing and erasing.
#include "progress_line.h"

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
    if (encoding == ConsoleEncoding::kCp932) return text.size();  // a double-byte character takes two columns
    size_t columns = 0;
    for (unsigned char c : text) {
        if (c < 0x80) {
            columns += 1;
        } else if (c >= 0xC0) {
            columns += 2;  // the start of a (full-width) character
        }
    }
    return columns;
}

void ProgressLine::draw(ProgressPhase phase, uint64_t done, std::optional<uint64_t> expected, double seconds) {
    const std::string text = textFor(phase, done, expected, seconds, encoding_);
    const size_t columns = columnsOf(text, encoding_);
    std::string bytes = "\r" + text;
    // Blanks over the end of a longer line drawn before.
    if (columns < columns_) bytes.append(columns_ - columns, ' ');
    writeError(bytes);
    columns_ = columns;
}

void ProgressLine::erase() {
    if (columns_ == 0) return;
    std::string bytes = "\r";
    bytes.append(columns_, ' ');
    bytes += '\r';
    writeError(bytes);
    columns_ = 0;
}

}  // namespace tabweld
