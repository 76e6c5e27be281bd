// DialogController, running the engine: the checks before a run, starting
// the engine next to the dialog program with the composed arguments,
// following and stopping a lasting run, and showing what it printed. The
// run goes on while the front end's event loop turns; the front end reports
// its output, its end and its timers back here.
#include "dialog_controller.h"

#include "path_names.h"

namespace tabweld::gui {

void DialogController::OnRun() {
    if (run_) return;
    if (!pathExists(state_.enginePath)) {
        showMessage(std::string(dialogText(DialogText::EngineMissing)) + '\n' +
                        displayPath(state_.enginePath),
                    MessageIcon::Error, MessageButtons::Ok);
        return;
    }
    // The engine would refuse to write over its own input: the dialog
    // refuses first, with the engine's text, rather than ask about
    // overwriting the user's input file.
    if (outputIsAnInput(state_)) {
        showMessage(DialogText::OutputIsInput, MessageIcon::Error, MessageButtons::Ok);
        return;
    }
    // Whatever is at the output path is asked about, readable or not. A
    // relative output path counts from the current directory, as it does
    // for the engine.
    if (pathExists(state_.outputPath) &&
        showMessage(DialogText::OutputExists, MessageIcon::Question, MessageButtons::YesNo) ==
            MessageAnswer::No)
        return;

    // The preview's engine gives way to the run and starts again after it.
    preview_.suspend();
    composeCommandLine();
    run_.emplace();
    run_->outputBefore = fileStamp(state_.outputPath);
    view_.setRunning(true);
    EngineLaunch launch = engineLaunch(state_);
    launch.progress = true;
    launch.report = true;
    if (!view_.startEngine(launch)) {
        // Nothing ran, so there is no output to show: the message is all.
        showMessage(DialogText::EngineNotStarted, MessageIcon::Error, MessageButtons::Ok);
        state_.engineOutput.clear();
        run_.reset();
        view_.setRunning(false);
        preview_.resume();
        return;
    }
    run_->outcome.started = true;
    beginRunProgress();
    view_.startTimer(RunTimer::ShowProgress, timings_.progressAfterMs);
}

// Stopping: the engine is asked to end at once, and ended if it is still
// there after the grace period. An engine that cannot be asked is ended at
// once (its unfinished output is then removed by the dialog).
void DialogController::OnStopRun() {
    if (!run_ || run_->finished || run_->outcome.stopped) return;
    run_->outcome.stopped = true;
    if (!view_.askEngineToEnd()) {
        run_->outcome.killed = true;
        view_.killEngine();
        return;
    }
    view_.startTimer(RunTimer::EndEngine, timings_.graceMs);
}

EngineHandlers DialogController::runHandlers() {
    return {
        [this](std::string_view bytes) { OnEngineOutput(bytes); },
        [this](std::string_view bytes) { OnEngineProgress(bytes); },
        [this](std::string_view bytes) { OnEngineReport(bytes); },
        [this](const ProcessEnd& end) { OnEngineFinished(end); },
    };
}

void DialogController::OnProgramEnding() {
    preview_.close();
    if (!run_ || run_->finished) return;
    endRequested_ = true;
    if (view_.endEngineNow(timings_.graceMs))
        settleStoppedOutput(state_.outputPath, run_->outputBefore, true);
    run_.reset();
}

void DialogController::OnRunTimer(RunTimer timer) {
    if (!run_ || run_->finished) return;
    switch (timer) {
    case RunTimer::ShowProgress:
        if (!run_->progressShown && !endRequested_) {
            run_->progressShown = true;
            view_.showProgress(true);
            showRunProgress();
            startProgressTick();
        }
        break;
    case RunTimer::ProgressTick:
        if (run_->progressShown) {
            OnProgressTick();
            startProgressTick();
        }
        break;
    case RunTimer::EndEngine:
        if (run_->outcome.stopped && !run_->outcome.killed) {
            run_->outcome.killed = true;
            view_.killEngine();
        }
        break;
    }
}

void DialogController::OnEngineOutput(std::string_view bytes) {
    if (run_ && !run_->finished) run_->output.append(bytes);
}

void DialogController::OnEngineReport(std::string_view bytes) {
    if (run_ && !run_->finished) run_->joinReport.take(bytes);
}

void DialogController::OnEngineFinished(const ProcessEnd& end) {
    if (!run_ || run_->finished) return;
    if (askingToClose_) {
        endWhileAsking_ = end;
        return;
    }
    run_->finished = true;
    run_->outcome.end = end;
    finishRun();
}

// The engine cleans up its unfinished output when asked to stop; one that
// had to be killed cannot, so the dialog does. Either way the report says
// what became of the output. Then it is shown, unless the program is ending,
// with the counts of the engine's report of the join after a run that
// completed.
void DialogController::finishRun() {
    RunOutcome& outcome = run_->outcome;
    const bool completed = !outcome.end.signalled && outcome.end.code == 0;
    if (outcome.stopped && !completed)
        outcome.output = settleStoppedOutput(state_.outputPath, run_->outputBefore, outcome.killed);
    const std::string summary = joinSummary(run_->joinReport.report(), headerKeys(state_));
    const std::string text = engineReport(run_->output, outcome, state_.engineOutput, summary);
    if (run_->progressShown) view_.showProgress(false);
    if (!endRequested_) view_.showEngineOutput(text, dialogText(DialogText::MainCaption));
    run_.reset();
    view_.setRunning(false);
    if (endRequested_) {
        view_.closeDialog();
        return;
    }
    preview_.resume();
}

}  // namespace tabweld::gui
