// EngineRunHost: an engine run's process, timers, progress window, wait
// cursor and disabled dialog, in Win32.
#include "engine_run_host.h"

#include "dialog_controller.h"
#include "run_progress_window.h"

#include <utility>

namespace tabweld::gui::win32 {

namespace {

// The run's timers and their SetTimer IDs.
constexpr std::pair<RunTimer, UINT_PTR> runTimers[] = {
    {RunTimer::ShowProgress, EngineRunHost::showProgressTimer},
    {RunTimer::EndEngine, EngineRunHost::endEngineTimer},
    {RunTimer::ProgressTick, EngineRunHost::progressTickTimer},
};

UINT_PTR timerId(RunTimer timer) {
    for (const auto& [which, id] : runTimers)
        if (which == timer) return id;
    return 0;
}

}  // namespace

EngineRunHost::EngineRunHost(HWND dialog, DialogController& controller)
    : dialog_(dialog), controller_(controller) {}

EngineRunHost::~EngineRunHost() {
    reports_.end();  // its thread posts nothing more
    progress_.reset();
    // Posted messages still queued are the run's alone and carry nothing.
    MSG dropped;
    while (PeekMessageW(&dropped, dialog_, reportMessage, reportMessage, PM_REMOVE)) {
    }
}

// The dialog takes no input while the run is on; the progress window,
// owned by it, still does.
void EngineRunHost::setRunning(bool running) {
    if (running == running_) return;
    running_ = running;
    if (!running) {
        for (const auto& [which, id] : runTimers) KillTimer(dialog_, id);
        progress_.reset();
        reports_.end();
    }
    // Disabling the dialog takes the keyboard focus from it; it gets it
    // back where it was.
    if (running) focusBefore_ = GetFocus();
    EnableWindow(dialog_, running ? FALSE : TRUE);
    if (!running && focusBefore_ && IsWindow(focusBefore_) && IsChild(dialog_, focusBefore_) &&
        GetActiveWindow() == dialog_)
        SetFocus(focusBefore_);
    // The cursor changes now, not only once the mouse moves.
    POINT at;
    GetCursorPos(&at);
    SetCursorPos(at.x, at.y);
}

bool EngineRunHost::startEngine(const EngineLaunch& launch) {
    return reports_.start(launch, controller_.runHandlers());
}

bool EngineRunHost::askEngineToEnd() {
    EngineProcess* process = reports_.process();
    return !process || process->askToEnd();
}

void EngineRunHost::killEngine() {
    if (EngineProcess* process = reports_.process()) process->kill();
}

bool EngineRunHost::endEngineNow(int graceMs) {
    EngineProcess* process = reports_.process();
    return process && process->endWithin(graceMs);
}

void EngineRunHost::startTimer(RunTimer timer, int milliseconds) {
    SetTimer(dialog_, timerId(timer), static_cast<UINT>(milliseconds), nullptr);
}

void EngineRunHost::showProgress(bool shown) {
    if (!shown) {
        progress_.reset();
        return;
    }
    if (progress_) return;
    progress_ = std::make_unique<RunProgressWindow>(dialog_, [this] { controller_.OnStopRun(); });
}

void EngineRunHost::showProgressState(const ProgressDisplay& display) {
    if (progress_) progress_->showState(display);
}

HWND EngineRunHost::progressWindow() const { return progress_ ? progress_->window() : nullptr; }

bool EngineRunHost::handleMessage(UINT message, WPARAM wParam, LPARAM, INT_PTR& result) {
    switch (message) {
    case reportMessage:
        reports_.deliver();
        result = TRUE;
        return true;
    case WM_TIMER:
        for (const auto& [which, id] : runTimers) {
            if (wParam != id) continue;
            // Each timer fires once.
            KillTimer(dialog_, wParam);
            controller_.OnRunTimer(which);
            result = TRUE;
            return true;
        }
        return false;
    case WM_SETCURSOR:
        if (!running_) return false;
        SetCursor(LoadCursorW(nullptr, IDC_WAIT));
        SetWindowLongPtrW(dialog_, DWLP_MSGRESULT, TRUE);
        result = TRUE;
        return true;
    default:
        return false;
    }
}

}  // namespace tabweld::gui::win32
