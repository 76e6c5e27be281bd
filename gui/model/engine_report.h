// The text shown after a run of the engine: what it printed (decoded from
// code page 932), cut to its first and last part when it was long, followed
// by a line of the dialog's own when the run was stopped or ended abnormally,
// or, after a run that completed, by the counts of its report of the join
// (join_summary.h) set apart by a blank line.
#pragma once

#include "engine_output.h"
#include "engine_process.h"

#include <string>
#include <string_view>

namespace tabweld::gui {

// What a stopped run left at the output path.
enum class StoppedOutput {
    Untouched,  // what was there before is there still (or no file was named)
    Removed,    // nothing: the output the run began is gone
    LeftEmpty,  // the file that was there before, emptied
};

// How a run went.
struct RunOutcome {
    bool started = false;         // false: the process could not be created
    bool stopped = false;         // the user (or the session's end) stopped it
    bool killed = false;          // it outlived its grace and was ended at once
    StoppedOutput output = StoppedOutput::Untouched;  // a stopped run's output
    ProcessEnd end;               // how the process ended
};

// The report as UTF-8. `shown` receives the engine's bytes the report shows.
// `joinSummary` (UTF-8, empty when the engine reported no counts) follows
// only when the run completed (an engine that completed in the grace period
// of a stop has not been stopped).
std::string engineReport(const EngineOutputCapture& output, const RunOutcome& outcome,
                         std::string& shown, std::string_view joinSummary = {});

}  // namespace tabweld::gui
