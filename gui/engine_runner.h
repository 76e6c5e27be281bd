// Running the engine as a child process: started with its arguments as
// exact bytes (no shell, no re-encoding), standard output and standard
// error collected through one pipe, standard input empty. The caller's
// window goes on painting but takes no input; a run that lasts shows a
// progress window whose 中止 button stops the engine.
#pragma once

#include <string>
#include <vector>

class QWidget;

namespace tabweld::gui {

struct RunTimings {
    int progressAfterMs = 1000;  // how long a run lasts before it shows progress
    int graceMs = 3000;          // from SIGTERM to SIGKILL when stopped
};

struct EngineRun {
    bool started = false;  // false: the process could not be created
    std::string output;    // standard output and standard error, in order
    bool stopped = false;  // the user stopped the run
    bool killed = false;   // the engine outlived its grace and got SIGKILL
    int waitStatus = 0;    // as waitpid() reported the end
};

// Starts the program at `programPath` with `arguments` in the current
// directory and environment, and waits for its end in a local event loop
// that paints but takes user input only in the progress window, which
// `owner` owns.
EngineRun runEngine(QWidget* owner, const std::string& programPath,
                    const std::vector<std::string>& arguments, const RunTimings& timings);

}  // namespace tabweld::gui
