// Running the engine from the dialog: the engine started as a child
// process (EngineProcess), its output collected as its first and last part
// (EngineOutputCapture). The caller's window goes on painting but takes no
// input; a run that lasts shows a progress window whose 中止 button stops
// the engine.
#pragma once

#include "engine_output.h"
#include "engine_process.h"

#include <string>
#include <vector>

class QWidget;

namespace tabweld::gui {

struct RunTimings {
    int progressAfterMs = 1000;  // how long a run lasts before it shows progress
    int graceMs = 3000;          // from asking the engine to end to ending it
};

struct EngineRun {
    bool started = false;  // false: the process could not be created
    EngineOutputCapture output;  // standard output and standard error, in order
    bool stopped = false;  // the user stopped the run
    bool killed = false;   // the engine outlived its grace and was ended at once
    ProcessEnd end;        // how the process ended
};

// Starts the program at `programPath` with `arguments` in the current
// directory and environment, and waits for its end in a local event loop
// that paints but takes user input only in the progress window, which
// `owner` owns.
EngineRun runEngine(QWidget* owner, const std::string& programPath,
                    const std::vector<std::string>& arguments, const RunTimings& timings);

}  // namespace tabweld::gui
