// Running the engine as a child process and collecting everything it
// prints, while the dialog goes on painting.
#pragma once

#include <string>
#include <vector>

namespace tabweld::gui {

struct EngineRun {
    bool started = false;  // false: the process could not be created
    std::string output;    // standard output and standard error, in order
};

// Starts the program at `programPath` with `arguments`, each handed over
// exactly as given (no shell, no re-splitting), in the current directory
// and environment. Standard output and standard error share one channel;
// standard input is empty. Waits for the program's end in a local event
// loop that paints but takes no user input, and returns its whole output.
EngineRun runEngine(const std::string& programPath, const std::vector<std::string>& arguments);

}  // namespace tabweld::gui
