// ProgressChannel: the descriptor (POSIX) or handle (Windows) that a caller
// names in TABWELD_PROGRESS_FD or TABWELD_PROGRESS_HANDLE, and the progress
// lines written to it, one whole line per write, in the format of
// progress_wire.h; expected is the input's size when it is a regular file.
// RunProgress (run_progress.h) decides when lines are written.
//
// Nothing about the channel may change the run: a value that is not a plain
// decimal number naming an open, writable descriptor leaves the channel off,
// and a write that fails (the reader gone, the descriptor closed) turns it
// off for the rest of the run, silently. A line that finds a pipe full is
// dropped (POSIX) rather than waited for. A channel that is one of the run's
// own files or its console (offRunFiles) is turned off before any line.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "progress_wire.h"

namespace tabweld {

class ProgressChannel {
public:
    // The channel the environment names, or an unusable one (isOn false).
    static ProgressChannel fromEnvironment();

    // The value of the variable as a number: decimal digits only, no sign,
    // no blanks, no more than fit in 64 bits.
    static std::optional<uint64_t> parseValue(const char* text);

    // One line: "master 1024 4096\n", "join 0 -\n".
    static std::string lineFor(ProgressPhase phase, uint64_t done, std::optional<uint64_t> expected);

    bool isOn() const { return channel_ >= 0; }
    // Turns the channel off when it is the same open file (or pipe) as one
    // of these descriptors: the run's inputs, its output, standard output and
    // standard error, which a line must never change. Returns isOn().
    bool offRunFiles(std::initializer_list<int> runFiles);
    // Writes the line, unless the channel is off; turns it off on a failure.
    void send(std::string_view line);

private:
    explicit ProgressChannel(intptr_t channel) : channel_(channel) {}
    intptr_t channel_;
};

}  // namespace tabweld
