// ProgressChannel: the descriptor (POSIX) or handle (Windows) that a caller
// names in TABWELD_PROGRESS_FD or TABWELD_PROGRESS_HANDLE, and the progress
// lines written to it, one whole line per write:
//     <phase> <done> <expected>\n
// phase is "master" or "join", done the bytes of that phase's input read so
// far, expected the input's size when it is a regular file, else "-".
// RunProgress (run_progress.h) decides when lines are written.
//
// Nothing about the channel may change the run: a value that is not a plain
// decimal number naming an open, writable descriptor leaves the channel off,
// and a write that fails (the reader gone, the descriptor closed) turns it
// off for the rest of the run, silently. A line that finds a pipe full is
// dropped (POSIX) rather than waited for.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tabweld {

enum class ProgressPhase { kMaster, kJoin };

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
    // Writes the line, unless the channel is off; turns it off on a failure.
    void send(std::string_view line);

private:
    explicit ProgressChannel(intptr_t channel) : channel_(channel) {}
    intptr_t channel_;
};

}  // namespace tabweld
