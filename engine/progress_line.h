// ProgressLine: the one line of progress drawn on standard error while a
// long run goes on, when standard output and standard error are both a
// terminal (platform::progressLineWanted): the phase, the percent done where
// the input's size is known (else the megabytes read) and the rate in MB/s
// (10^6 bytes a second), as in
//     マスタ読込中   42%    183.2 MB/s
// Each drawing rewrites the line in place (carriage return, the text, blanks
// over what is left of a longer one); erase() blanks it and puts the cursor
// back at its start, so that console text written next begins where the
// line stood. The phase texts are in the console's encoding (messages.h).
// On a terminal narrower than the line, the line is cut at a character to
// three columns less than the terminal's width (kFreeColumns), so that
// neither the line nor the "^C" a terminal echoes after it wraps (a wrapped
// line could not be rewritten in place). A stop request blanks the
// line drawn (platform::setDrawnLineColumns).
//
// Not thread-safe: RunProgress draws and erases it under its lock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "console.h"
#include "progress_channel.h"

namespace tabweld {

class ProgressLine {
public:
    // The terminal columns a line leaves free at its end.
    static constexpr size_t kFreeColumns = 3;

    // The line's text for a phase that has read `done` bytes of `expected`
    // in `seconds`.
    static std::string textFor(ProgressPhase phase, uint64_t done, std::optional<uint64_t> expected, double seconds,
                               ConsoleEncoding encoding);
    // The terminal columns the text takes: a full-width character takes
    // two (a CP932 double-byte character; in UTF-8 a wide East Asian one),
    // anything else one (ASCII, half-width katakana).
    static size_t columnsOf(std::string_view text, ConsoleEncoding encoding);
    // The longest start of the text, in whole characters, that takes no more
    // than `columns` columns.
    static std::string_view cutToColumns(std::string_view text, size_t columns, ConsoleEncoding encoding);

    explicit ProgressLine(ConsoleEncoding encoding) : encoding_(encoding) {}

    void draw(ProgressPhase phase, uint64_t done, std::optional<uint64_t> expected, double seconds);
    // Blanks a drawn line; nothing when none is drawn.
    void erase();
    bool drawn() const { return columns_ > 0; }

private:
    ConsoleEncoding encoding_;
    size_t columns_ = 0;  // of the line drawn, 0 when none is
};

}  // namespace tabweld
