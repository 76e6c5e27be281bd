// The text shown after a run of the engine: what it printed (decoded from
// code page 932), cut to its first and last part when it was long, followed
// by a line of the dialog's own when the run was stopped or ended abnormally.
#pragma once

#include "engine_output.h"
#include "engine_process.h"

#include <string>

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
std::string engineReport(const EngineOutputCapture& output, const RunOutcome& outcome,
                         std::string& shown);

}  // namespace tabweld::gui
