// EngineProcess: the engine as a child process, the one part of a run that
// differs between operating systems (engine_process_posix.cpp here; a
// Windows build implements the same class over QProcess). Started with its
// arguments as exact bytes, no shell; standard output and standard error
// into one pipe, standard input empty; its output and its end reported
// from the Qt event loop of the thread that started it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tabweld::gui {

// How the process ended.
struct ProcessEnd {
    bool signalled = false;  // ended by a signal rather than by exiting
    int code = 0;            // the exit status, or the signal's number
    std::string signalName;  // the signal's short name, such as SIGSEGV; may be empty
};

// An end other than the engine's own: it exits 0 after a run and -1 after
// a failure it reported (255 where exit statuses are 8 bits).
bool endedAbnormally(const ProcessEnd& end);

class EngineProcess {
public:
    using OutputHandler = std::function<void(std::string_view)>;
    using EndHandler = std::function<void(const ProcessEnd&)>;

    EngineProcess();
    // A process still running is killed and waited for.
    ~EngineProcess();
    EngineProcess(const EngineProcess&) = delete;
    EngineProcess& operator=(const EngineProcess&) = delete;

    // Starts the program at `programPath` with `arguments` in the current
    // directory and environment. `onOutput` receives the output as it
    // comes; `onEnd` is called once, after the last output. Returns false
    // when the process could not be created (then neither is called).
    bool start(const std::string& programPath, const std::vector<std::string>& arguments,
               OutputHandler onOutput, EndHandler onEnd);

    // Asks the engine to end (it removes its unfinished output then).
    void askToEnd();
    // Ends the engine at once.
    void kill();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace tabweld::gui
