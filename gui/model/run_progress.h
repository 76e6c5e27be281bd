// RunProgress: how far an engine run has come, from the engine's progress
// reports: the phase it is in, the part of the whole run done, and the time
// it is still expected to take; and ProgressDisplay, the texts and the bar
// the progress window shows for it.
//
// The whole run is the master file loaded, then the base file joined
// against it; the two phases are weighted by their inputs' sizes in bytes:
// done = master bytes read (+ base bytes read once the join runs), out of
// master size + base size. The sizes are the engine's (each phase's
// reports say its input's size when the engine knows it), until a phase
// has begun the dialog's own look at the file before the run, and once the
// master phase is over the bytes it actually read. With a size not known
// (a pipe or standard input) there is no fraction.
// The remaining time is the bytes left of the current and the later phase
// at the current phase's mean rate (bytes done since its first report over
// the time since then): the join is expected to go at the rate the master
// was read at until it has a rate of its own. It counts down between
// reports, and is not given until the phase has gone long enough to have a
// rate.
#pragma once

#include "dialog_texts.h"
#include "progress_lines.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace tabweld::gui {

// What the progress window shows.
struct ProgressDisplay {
    std::string phase;              // "マスタ読込中", "結合中", or empty before the first report
    std::optional<int> permille;    // the bar, 0 to 1000; nothing: a bar with no end known
    std::string elapsed;            // "経過時間　m:ss"
    std::string remaining;          // "残り時間　m:ss", or its form for not known (yet)
    bool operator==(const ProgressDisplay&) const = default;
};

// `seconds` as minutes and two-digit seconds in `text` (%1 minutes, %2
// seconds), as the elapsed and remaining times are shown.
std::string minutesAndSeconds(DialogText text, std::int64_t seconds);

class RunProgress {
public:
    // How long a phase must have run before its rate makes an estimate.
    static constexpr std::int64_t shortestRateMs = 500;

    // The sizes of the master and base files as seen before the run;
    // nothing where not known.
    RunProgress(std::optional<std::uint64_t> masterSize, std::optional<std::uint64_t> baseSize);

    // Takes a report that came `atMs` after the run's start. A report of a
    // phase already over, and a count going back, change nothing.
    void take(const ProgressReport& report, std::int64_t atMs);

    // The phase of the last report; nothing before the first.
    std::optional<RunPhase> phase() const { return current_; }
    // The part of the whole run done, 0 to 1; nothing when a size is not
    // known.
    std::optional<double> fraction() const;
    // Whether every size a remaining time needs is known.
    bool sizesKnown() const;
    // The time still to go at `nowMs` after the start; nothing when not known
    // (yet).
    std::optional<std::int64_t> remainingMs(std::int64_t nowMs) const;

    ProgressDisplay display(std::int64_t nowMs) const;

private:
    struct Phase {
        bool begun = false;
        std::optional<std::uint64_t> size;  // the input's size
        std::uint64_t done = 0;             // bytes read, at most the size when known
        std::uint64_t doneAtFirst = 0;      // at the phase's first report
        std::int64_t firstMs = 0;           // when that came
        std::int64_t lastMs = 0;            // when the latest came
    };
    Phase& at(RunPhase phase) { return phases_[static_cast<std::size_t>(phase)]; }
    const Phase& at(RunPhase phase) const { return phases_[static_cast<std::size_t>(phase)]; }

    std::array<Phase, 2> phases_;
    std::optional<RunPhase> current_;
};

}  // namespace tabweld::gui
