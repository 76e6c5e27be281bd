// EngineRunHost: the Win32 side of an engine run, for the main dialog's
// view. Starts the engine through the platform's EngineProcess and hands
// its output and its end, which come on the process's reader thread, to the
// controller on the dialog's thread: the reader thread adds the output to a
// buffer under a lock and posts the dialog one message when the buffer
// stops being empty, and one when the engine has ended (so the queue never
// fills, however much the engine prints). Runs the run's two timers
// (SetTimer), shows the progress window, and while the run is on keeps the
// dialog disabled and shows the wait cursor over it; the dialog keeps
// painting.
#pragma once

#include "dialog_view.h"
#include "engine_process.h"

#include <windows.h>

#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace tabweld::gui {
class DialogController;
}

namespace tabweld::gui::win32 {

class RunProgressWindow;

class EngineRunHost {
public:
    // The messages and timers the dialog hands to handleMessage.
    static constexpr UINT outputMessage = WM_APP + 10;
    static constexpr UINT endMessage = WM_APP + 11;
    static constexpr UINT progressMessage = WM_APP + 20;
    static constexpr UINT_PTR showProgressTimer = 0x7A01;
    static constexpr UINT_PTR endEngineTimer = 0x7A02;
    static constexpr UINT_PTR progressTickTimer = 0x7A03;

    EngineRunHost(HWND dialog, DialogController& controller);
    ~EngineRunHost();
    EngineRunHost(const EngineRunHost&) = delete;
    EngineRunHost& operator=(const EngineRunHost&) = delete;

    void setRunning(bool running);
    bool running() const { return running_; }
    bool startEngine(const EngineLaunch& launch);
    bool askEngineToEnd();
    void killEngine();
    // Ends the engine before the program ends (asked, then ended at once
    // after the grace period); true when it had to be ended at once.
    bool endEngineNow(int graceMs);
    void startTimer(RunTimer timer, int milliseconds);
    void showProgress(bool shown);
    void showProgressState(const ProgressDisplay& display);
    // The progress window while it is shown, else nullptr.
    HWND progressWindow() const;

    // Takes the dialog's message if it is the run's (its two messages, its
    // timers, the cursor while running): true when taken, with `result`.
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result);

private:
    // What the reader thread hands over.
    struct Pending {
        std::string output;
        std::string progress;
        std::optional<ProcessEnd> end;
    };

    void takeOutput();
    void takeProgress();

    HWND dialog_;
    DialogController& controller_;
    bool running_ = false;
    HWND focusBefore_ = nullptr;  // the focus when the run started
    std::mutex mutex_;
    Pending pending_;
    // Declared last: it goes first, so its reader thread has ended before
    // what the thread uses goes.
    std::unique_ptr<RunProgressWindow> progress_;
    std::unique_ptr<EngineProcess> process_;
};

}  // namespace tabweld::gui::win32
