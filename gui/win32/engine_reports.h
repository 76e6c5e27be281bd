// EngineReports: the hand-off of an engine process's reports to a window's
// thread, for the run and the preview alike. It starts the engine through
// the platform's EngineProcess, whose output, progress and report bytes and
// end come on the process's reader threads: each is queued under a lock,
// and the window is posted one message when the queue stops being empty
// (so the window's message queue never fills, however much the engine
// prints); the window's procedure hands that message to deliver(), which
// gives the reports, in order, to the handlers. One process at a time: starting
// another, or ending it, drops whatever the one before still reports.
#pragma once

#include "engine_handlers.h"
#include "engine_process.h"

#include <windows.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace tabweld::gui::win32 {

class EngineReports {
public:
    // `window` is posted `message` when reports wait for deliver().
    EngineReports(HWND window, UINT message) : window_(window), message_(message) {}
    // A process still running is ended and waited for.
    ~EngineReports();
    EngineReports(const EngineReports&) = delete;
    EngineReports& operator=(const EngineReports&) = delete;

    UINT message() const { return message_; }
    // Starts the engine (a process of the one before still running is ended
    // first). False when the process could not be created; then no handler
    // is called.
    bool start(const EngineLaunch& launch, EngineHandlers handlers);
    // Ends a process still running at once, waits for it, and drops its
    // reports still waiting.
    void end();
    // The process started last, while it is kept; else nullptr.
    EngineProcess* process() const { return process_.get(); }
    // On the window's thread, for `message`: hands the waiting reports to
    // the handlers, in order. A handler may end the process or start
    // another; the reports of the one before are dropped then.
    void deliver();

private:
    struct Report {
        enum class Kind { Output, Progress, Report, End } kind;
        std::string bytes;
        ProcessEnd end;
    };

    void queue(Report report);

    HWND window_;
    UINT message_;
    std::mutex mutex_;
    std::deque<Report> waiting_;
    EngineHandlers handlers_;
    std::uint64_t generation_ = 0;
    // Declared last: it goes first, so its reader thread has ended before
    // what the thread uses goes.
    std::unique_ptr<EngineProcess> process_;
};

}  // namespace tabweld::gui::win32
