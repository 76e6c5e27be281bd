// ReportChannel: the descriptor (POSIX) or handle (Windows) that a caller
// names in TABWELD_REPORT_FD or TABWELD_REPORT_HANDLE, and the run's key
// report (key_report.h) written to it once, after a run that completed.
//
// It is taken on as the progress channel is (progress_channel.h), and,
// like it, can never change the run: a value that names no open, writable
// descriptor leaves it off, a channel that is one of the run's own files or
// its console is turned off before the run writes a byte, and a write that
// fails is let go. Unlike a progress line, the report waits for a full pipe
// to take it.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace tabweld {

class ReportChannel {
public:
    // The channel the environment names, or an unusable one (isOn false).
    static ReportChannel fromEnvironment();

    bool isOn() const { return channel_ >= 0; }
    // Turns the channel off when it is the same open file (or pipe) as one
    // of these descriptors. Returns isOn().
    bool offRunFiles(std::initializer_list<int> runFiles);
    // Writes the report, unless the channel is off; a failure is let go.
    void send(std::string_view report);

private:
    explicit ReportChannel(intptr_t channel) : channel_(channel) {}
    intptr_t channel_;
};

}  // namespace tabweld
