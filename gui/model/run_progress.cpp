// RunProgress: the state of a run's progress, its fraction and its
// remaining time, and the texts that show them.
#include "run_progress.h"

#include "dialog_texts.h"

#include <algorithm>

namespace tabweld::gui {

namespace {

// An estimate beyond this is no estimate worth showing.
constexpr std::int64_t longestEstimateMs = std::int64_t{100} * 3600 * 1000;

}  // namespace

std::string minutesAndSeconds(DialogText text, std::int64_t seconds) {
    seconds = std::max<std::int64_t>(seconds, 0);
    const std::string minutes = std::to_string(seconds / 60);
    const std::string rest = std::to_string(100 + seconds % 60).substr(1);  // two digits
    return formatText(text, {minutes, rest});
}

RunProgress::RunProgress(std::optional<std::uint64_t> masterSize, std::optional<std::uint64_t> baseSize) {
    at(RunPhase::Master).size = masterSize;
    at(RunPhase::Join).size = baseSize;
}

void RunProgress::take(const ProgressReport& report, std::int64_t atMs) {
    if (current_ && report.phase < *current_) return;
    if (report.phase == RunPhase::Join && current_ == RunPhase::Master) {
        // The master phase is over: what it read is its size now.
        Phase& master = at(RunPhase::Master);
        master.size = master.done;
    }
    current_ = report.phase;
    Phase& phase = at(report.phase);
    const bool first = !phase.begun;
    // The engine knows the size best; "-" says it cannot know it.
    phase.size = report.expected;
    phase.done = std::max(phase.done, report.done);
    // A count beyond the size (a size that shrank, a wrong count) is taken
    // as the phase's end.
    if (phase.size) phase.done = std::min(phase.done, *phase.size);
    if (first) {
        phase.begun = true;
        phase.firstMs = atMs;
        phase.doneAtFirst = phase.done;
    }
    phase.doneAtFirst = std::min(phase.doneAtFirst, phase.done);
    phase.lastMs = std::max(phase.lastMs, atMs);
}

// (Sums in long double: sizes an engine reports may be as large as 64 bits
// hold.)
std::optional<double> RunProgress::fraction() const {
    const Phase& master = at(RunPhase::Master);
    const Phase& base = at(RunPhase::Join);
    if (!current_ || !master.size || !base.size) return std::nullopt;
    const long double total = static_cast<long double>(*master.size) + static_cast<long double>(*base.size);
    if (total == 0) return std::nullopt;
    long double done = static_cast<long double>(master.done);
    if (current_ == RunPhase::Join) done = static_cast<long double>(*master.size) + static_cast<long double>(base.done);
    return static_cast<double>(std::min<long double>(1, done / total));
}

bool RunProgress::sizesKnown() const {
    const bool baseKnown = at(RunPhase::Join).size.has_value();
    if (current_ == RunPhase::Join) return baseKnown;
    return baseKnown && at(RunPhase::Master).size.has_value();
}

std::optional<std::int64_t> RunProgress::remainingMs(std::int64_t nowMs) const {
    if (!current_ || !sizesKnown()) return std::nullopt;
    const Phase& phase = at(*current_);
    const std::int64_t span = phase.lastMs - phase.firstMs;
    if (span < shortestRateMs || phase.done <= phase.doneAtFirst) return std::nullopt;
    const Phase& base = at(RunPhase::Join);
    long double left = static_cast<long double>(*base.size - (*current_ == RunPhase::Join ? base.done : 0));
    if (*current_ == RunPhase::Master) left += static_cast<long double>(*phase.size - phase.done);
    const long double ms = left * static_cast<long double>(span) /
                           static_cast<long double>(phase.done - phase.doneAtFirst);
    if (ms > static_cast<long double>(longestEstimateMs)) return std::nullopt;
    return std::max<std::int64_t>(0, static_cast<std::int64_t>(ms) - std::max<std::int64_t>(0, nowMs - phase.lastMs));
}

ProgressDisplay RunProgress::display(std::int64_t nowMs) const {
    ProgressDisplay shown;
    if (current_)
        shown.phase = dialogText(*current_ == RunPhase::Master ? DialogText::PhaseMaster : DialogText::PhaseJoin);
    if (const std::optional<double> part = fraction())
        shown.permille = static_cast<int>(*part * 1000.0);
    shown.elapsed = minutesAndSeconds(DialogText::ElapsedTime, nowMs / 1000);
    if (const std::optional<std::int64_t> left = remainingMs(nowMs))
        // Whole seconds upwards: "0:00" only at the end.
        shown.remaining = minutesAndSeconds(DialogText::RemainingTime, (*left + 999) / 1000);
    else
        shown.remaining = dialogText(current_ && sizesKnown() ? DialogText::RemainingEstimating
                                                              : DialogText::RemainingUnknown);
    return shown;
}

}  // namespace tabweld::gui
