// EngineRunHost: the Win32 side of an engine run, for the main dialog's
// view. Starts the engine with its output, its progress and its end handed
// to the controller on the dialog's thread (EngineReports, through a
// message posted to the dialog). Runs the run's two timers
// (SetTimer), shows the progress window, and while the run is on keeps the
// dialog disabled and shows the wait cursor over it; the dialog keeps
// painting.
#pragma once

#include "dialog_view.h"
#include "engine_reports.h"

#include <windows.h>

#include <memory>

namespace tabweld::gui {
class DialogController;
}

namespace tabweld::gui::win32 {

class RunProgressWindow;

class EngineRunHost {
public:
    // The message and timers the dialog hands to handleMessage.
    static constexpr UINT reportMessage = WM_APP + 10;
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
    HWND dialog_;
    DialogController& controller_;
    bool running_ = false;
    HWND focusBefore_ = nullptr;  // the focus when the run started
    std::unique_ptr<RunProgressWindow> progress_;
    EngineReports reports_{dialog_, reportMessage};
};

}  // namespace tabweld::gui::win32
