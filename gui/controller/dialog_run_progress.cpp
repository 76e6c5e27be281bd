// DialogController, the progress of a run: the engine's progress lines
// taken as they come, and what the progress window shows (the phase, the
// bar, the elapsed and the remaining time), told to the view when the
// window opens and at its ticks, and only when it changed.
#include "dialog_controller.h"

namespace tabweld::gui {

namespace {

// The size of the regular file at `path`; nothing for anything else (a
// pipe, a device, nothing there), whose size the run cannot know ahead.
std::optional<std::uint64_t> regularFileSize(const std::string& path) {
    const FileStamp stamp = fileStamp(path);
    if (!stamp.present) return std::nullopt;
    return stamp.size;
}

}  // namespace

// The engine has started: its run is timed from now, and the sizes of its
// inputs make the estimate until the engine says them itself.
void DialogController::beginRunProgress() {
    run_->startedAt = clock_();
    run_->progress.emplace(regularFileSize(state_.masterPath), regularFileSize(state_.basePath));
}

void DialogController::OnEngineProgress(std::string_view bytes) {
    if (!run_ || run_->finished || !run_->progress) return;
    const auto atMs = std::chrono::duration_cast<std::chrono::milliseconds>(clock_() - run_->startedAt).count();
    for (const ProgressReport& report : run_->progressLines.take(bytes)) run_->progress->take(report, atMs);
}

// About four times a second while the progress window is shown.
void DialogController::startProgressTick() {
    constexpr int progressTickMs = 250;
    view_.startTimer(RunTimer::ProgressTick, progressTickMs);
}

void DialogController::OnProgressTick() {
    if (!run_ || run_->finished || !run_->progressShown) return;
    showRunProgress();
}

void DialogController::showRunProgress() {
    if (!run_->progress) return;
    const auto nowMs = std::chrono::duration_cast<std::chrono::milliseconds>(clock_() - run_->startedAt).count();
    ProgressDisplay display = run_->progress->display(nowMs);
    if (run_->progressDisplayed == display) return;
    view_.showProgressState(display);
    run_->progressDisplayed = std::move(display);
}

}  // namespace tabweld::gui
