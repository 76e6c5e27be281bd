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
//
// Not thread-safe: RunProgress draws and erases it under its lock.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "console.h"
#include "progress_channel.h"

namespace tabweld {

class ProgressLine {
public:
    // The line's text for a phase that has read `done` bytes of `expected`
    // in `seconds`.
    static std::string textFor(ProgressPhase phase, uint64_t done, std::optional<uint64_t> expected, double seconds,
                               ConsoleEncoding encoding);
    // The terminal columns the text takes: a character of the phase text
    // takes two, anything else one.
    static size_t columnsOf(std::string_view text, ConsoleEncoding encoding);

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
