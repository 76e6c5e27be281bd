// EngineRunHost: an engine run's process, timers, progress window and wait
// cursor, in Qt.
#include "engine_run_host.h"

#include "dialog_controller.h"
#include "run_progress_window.h"
#include "user_input_blocker.h"

#include <QApplication>

namespace tabweld::gui {

// Carries out the controller's orders for an engine run and sends the run's timer and stop events
// back to it. A run is bracketed by setRunning(true) and setRunning(false); the second call tears
// down whatever the run still has open, so the other methods accept that the process or the
// progress window may be absent.
EngineRunHost::EngineRunHost(QWidget* owner, DialogController& controller)
    : owner_(owner), controller_(controller) {
    for (auto [timer, which] : {std::pair{&showProgressTimer_, RunTimer::ShowProgress},
                                std::pair{&endEngineTimer_, RunTimer::EndEngine},
                                std::pair{&progressTickTimer_, RunTimer::ProgressTick}}) {
        timer->setSingleShot(true);
        // The init capture gives the lambda its own copy of the loop's structured binding.
        connect(timer, &QTimer::timeout, this, [this, which = which] { controller_.OnRunTimer(which); });
    }
}

// Defined here because the unique_ptr members need their complete types to be destroyed.
EngineRunHost::~EngineRunHost() = default;

void EngineRunHost::setRunning(bool running) {
    if (running) {
        blocker_ = std::make_unique<UserInputBlocker>(owner_);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        return;
    }
    showProgressTimer_.stop();
    endEngineTimer_.stop();
    progressTickTimer_.stop();
    progress_.reset();
    reports_.end();
    // Override cursors stack, so one is restored only if a run had set it; the blocker marks that.
    // Ending twice restores nothing more.
    if (blocker_) {
        blocker_.reset();
        QApplication::restoreOverrideCursor();
    }
}

// The controller takes the run's reports in order from the event loop (and
// none once this host is gone).
bool EngineRunHost::startEngine(const EngineLaunch& launch) {
    return reports_.start(launch, controller_.runHandlers());
}

bool EngineRunHost::askEngineToEnd() {
    EngineProcess* process = reports_.process();
    // With no process there is nothing left to ask, which counts as success; endEngineNow returns
    // false in that case.
    return !process || process->askToEnd();
}

void EngineRunHost::killEngine() {
    if (EngineProcess* process = reports_.process()) process->kill();
}

bool EngineRunHost::endEngineNow(int graceMs) {
    EngineProcess* process = reports_.process();
    return process && process->endWithin(graceMs);
}

// Starting a timer that is already running restarts it with the new time.
void EngineRunHost::startTimer(RunTimer timer, int milliseconds) {
    switch (timer) {
    case RunTimer::ShowProgress: showProgressTimer_.start(milliseconds); break;
    case RunTimer::EndEngine: endEngineTimer_.start(milliseconds); break;
    case RunTimer::ProgressTick: progressTickTimer_.start(milliseconds); break;
    }
}

void EngineRunHost::showProgress(bool shown) {
    if (!shown) {
        progress_.reset();
        return;
    }
    if (progress_) return;
    progress_ = std::make_unique<RunProgressWindow>(owner_);
    // The blocker already holds input back from the windows, so the new one is exempted before it
    // shows; otherwise its stop request could not be clicked.
    if (blocker_) blocker_->allow(progress_.get());
    connect(progress_.get(), &RunProgressWindow::stopRequested, this,
            [this] { controller_.OnStopRun(); });
    progress_->show();
}

void EngineRunHost::showProgressState(const ProgressDisplay& display) {
    if (progress_) progress_->showState(display);
}

}  // namespace tabweld::gui
