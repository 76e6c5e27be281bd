// EngineProcess: the engine as a child process, the part of a run that
// differs between operating systems (engine_process_posix.cpp,
// engine_process_windows.cpp). The program is started with its arguments
// as exact bytes, never through a shell; its standard output and standard
// error go into one pipe, its standard input is empty. What it prints and
// how it ends are reported from a thread of the EngineProcess's own, so
// that any front end can take them into its own event loop.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tabweld::gui {

// How the process ended.
struct ProcessEnd {
    bool signalled = false;  // ended by a signal rather than by exiting
    int code = 0;            // the exit status, or the signal's number
    std::string signalName;  // the signal's short name, such as SIGSEGV; may be empty
};

// What to start.
struct EngineLaunch {
    std::string program;                 // the program's full path (bytes)
    std::vector<std::string> arguments;  // each exactly as the engine receives it
    // Variables set for the engine on top of the environment it inherits.
    std::vector<std::pair<std::string, std::string>> environment;
    // Opens the engine's progress channel: a pipe whose write end the
    // engine inherits, named in TABWELD_PROGRESS_FD (POSIX: the descriptor's
    // number) or TABWELD_PROGRESS_HANDLE (Windows: the handle's value).
    // Without it, neither variable reaches the engine.
    bool progress = false;
    // Opens the engine's report channel the same way: a pipe of its own,
    // named in TABWELD_REPORT_FD or TABWELD_REPORT_HANDLE; without it,
    // neither of these reaches the engine. The engine writes its report of
    // the join there at its very end.
    bool report = false;
};

class EngineProcess {
public:
    using OutputHandler = std::function<void(std::string_view bytes)>;
    using EndHandler = std::function<void(const ProcessEnd& end)>;
    using ProgressHandler = std::function<void(std::string_view bytes)>;
    using ReportHandler = std::function<void(std::string_view bytes)>;

    EngineProcess();
    // A process still running is killed and waited for; no handler is
    // called after the destructor has returned.
    ~EngineProcess();
    EngineProcess(const EngineProcess&) = delete;
    EngineProcess& operator=(const EngineProcess&) = delete;

    // Starts `launch.program` in the current directory. `onOutput` receives
    // the output in order as it comes; `onEnd` is called once, after the
    // last output, when the process has ended. Both are called on the
    // EngineProcess's own thread, never inside start(). Returns false when
    // the process could not be created (then neither is called). One start
    // per object.
    // With `launch.progress`, `onProgress` receives the bytes of the
    // progress channel as they come, on the same thread, all before
    // `onEnd`. The channel's end is not the run's: the engine may close it
    // early, or never write to it.
    // With `launch.report`, `onReport` receives the bytes of the report
    // channel likewise, all before `onEnd`: whatever the engine wrote there
    // before it ended has been handed over when `onEnd` is called.
    bool start(const EngineLaunch& launch, OutputHandler onOutput, EndHandler onEnd,
               ProgressHandler onProgress = {}, ReportHandler onReport = {});

    // Asks the engine to end (it removes its unfinished output then). False
    // when the request could not be made, so the engine is to be ended.
    bool askToEnd();
    // Ends the engine at once.
    void kill();
    // For a program that ends now, with no event loop to come back to: asks
    // the engine to end, waits up to `graceMs` for it, ends it at once if it
    // is still there, and returns once it has ended (its end handler has
    // been called by then). True when it had to be ended at once.
    bool endWithin(int graceMs);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace tabweld::gui
