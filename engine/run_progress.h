// RunProgress: how far a run has come, told while it goes on to whoever
// asks: progress lines on the channel a caller names (progress_channel.h)
// and the progress line on a terminal (progress_line.h). Without either,
// it does nothing at all: no thread, no write, no hook.
//
// The passes only count: the thread that reads an input stores the bytes
// read so far in the phase's counter, once per block read, never per
// record. A reporter thread, started under StopRequestsHeldBack like every
// thread of the engine, wakes four times a second, writes a channel line
// when the count has moved and redraws the terminal line once the run has
// lasted a second. It alone writes to the channel, so a reader that does not
// read can hold up no pass; the first and last line of each phase (done 0,
// done = every byte read) are queued by the run and written in order, and
// no count is written twice in a row (an empty input's phase has one line).
//
// The terminal line is drawn only while a phase is under way. Console text
// written meanwhile (a failure's message) erases it first and ends its
// drawing for the run; finish() erases it before the counts and the END
// line.
#pragma once

#include <atomic>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>

#include "progress_channel.h"

namespace tabweld {

class RunProgress {
public:
    // Takes on the channel the environment names: to be made before the run
    // opens any file (platform::adoptChannel). Whether the terminal
    // line is drawn is decided here too, with the console's encoding
    // already chosen.
    RunProgress();
    ~RunProgress();
    RunProgress(const RunProgress&) = delete;
    RunProgress& operator=(const RunProgress&) = delete;

    // The run's files are open: a channel that is one of them, or standard
    // output or standard error, is turned off before any line is written
    // (ProgressChannel::offRunFiles). To be called before the first phase.
    void offRunFiles(std::initializer_list<int> runFiles);

    // A phase begins: its input's size when known. Returns the counter of
    // bytes read that the pass keeps up to date, or null when nothing is
    // told (the pass then counts nothing).
    std::atomic<uint64_t>* beginPhase(ProgressPhase phase, std::optional<uint64_t> expected);
    // The phase has ended, with its counter's final value.
    void endPhase();
    // The run's progress is over: the last lines are written (waiting a
    // little at most for a channel that takes none), the line is erased and
    // the reporter ends. Also done on destruction.
    void finish();

    struct State;  // shared with the reporter thread (run_progress.cpp)

private:
    std::shared_ptr<State> state_;
};

}  // namespace tabweld
