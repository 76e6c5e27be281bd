// DialogPreview: when a preview is made again, the job of one preview (the
// head of the base file, the engine started on it, its output read back)
// and what the preview pane shows.
#include "dialog_preview.h"

#include "base_head.h"
#include "code_page.h"
#include "dialog_texts.h"
#include "engine_counts.h"
#include "engine_report.h"
#include "join_explanation.h"
#include "file_system.h"
#include "path_names.h"
#include "preview_table.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace tabweld::gui {

namespace {

// The most bytes of the preview's output read back: fifty records of
// every item at its longest are more than any table can show.
constexpr std::size_t maxOutputBytes = 8 * 1024 * 1024;

std::string readOutput(const std::string& path) {
    std::string bytes;
    RegularFileReader file(path);
    if (file.opened() != RegularFileReader::Opened::Ok) return bytes;
    bytes.resize(maxOutputBytes);
    std::size_t size = 0;
    while (size < bytes.size()) {
        const long n = file.read(bytes.data() + size, bytes.size() - size);
        if (n <= 0) break;
        size += static_cast<std::size_t>(n);
    }
    bytes.resize(size);
    return bytes;
}

// A progress report as the preview shows it: the phase and, where the
// engine knows its input's size, the part of that input read, in whole
// percent ("マスタ読込中　42%").
std::string progressText(const ProgressReport& report) {
    const std::string phase =
        dialogText(report.phase == RunPhase::Master ? DialogText::PhaseMaster : DialogText::PhaseJoin);
    if (!report.expected || *report.expected == 0) return phase;
    const std::uint64_t done = std::min(report.done, *report.expected);
    // In long double: a count near 2^64 times 100 would not fit 64 bits.
    const auto percent = static_cast<int>(static_cast<long double>(done) * 100 /
                                          static_cast<long double>(*report.expected));
    return formatText(DialogText::PreviewProgress, {phase, std::to_string(percent)});
}

// The engine's console text as the preview shows it: its lines without the
// empty ones at the end.
std::string trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
}

// The status and the progress on the pane's one line: the status's lines
// (an engine's message has several) joined by a blank, the progress after
// two.
std::string statusLine(const std::string& status, const std::string& progress) {
    std::string line;
    for (const char c : status) {
        if (c == '\r') continue;
        line += c == '\n' ? ' ' : c;
    }
    if (!progress.empty()) line.append("  ").append(progress);
    return line;
}

}  // namespace

// The front end has ended the engine by now (its host goes before the
// controller); the scratch folder goes with this object.
DialogPreview::~DialogPreview() = default;

void DialogPreview::update() {
    if (view_ == nullptr || suspended_) return;
    if (!previewComplete(state_)) {
        stopJob();
        inputs_.reset();
        showStatus(dialogText(DialogText::PreviewIncomplete));
        return;
    }
    PreviewInputs inputs = previewInputs(state_);
    if (inputs_ == inputs) return;
    inputs_ = std::move(inputs);
    stopJob();
    pending_ = true;
    showStatus(dialogText(DialogText::PreviewRunning), true);
    view_->startPreviewTimer(delayMs_);
}

void DialogPreview::suspend() {
    if (pending_ || engineRunning_) {
        stopJob();
        inputs_.reset();  // not made: made again once the run has ended
    }
    suspended_ = true;
}

void DialogPreview::resume() {
    suspended_ = false;
    update();
}

void DialogPreview::close() { stopJob(); }

void DialogPreview::setFolded(bool folded) {
    folded_ = folded;
    if (view_ != nullptr) view_->setPreviewFolded(folded);
}

void DialogPreview::OnPreviewFold() {
    if (!folded_) setFolded(true);
}

void DialogPreview::OnPreviewUnfold() {
    if (folded_) setFolded(false);
}

// The menu item unfolds the pane, which shows the preview of the command as
// it stands.
void DialogPreview::OnPreviewCommand() {
    OnPreviewUnfold();
    update();
}

// What the button says decides what it does: "中止" while a preview is
// being made (or waits to be), "更新" otherwise.
void DialogPreview::OnPreviewButton() {
    if (shown_ && shown_->running)
        OnPreviewStop();
    else
        OnPreviewRefresh();
}

void DialogPreview::OnPreviewStop() {
    if (!pending_ && !engineRunning_) return;
    stopJob();
    showStatus(dialogText(DialogText::PreviewStopped));
}

void DialogPreview::OnPreviewRefresh() {
    inputs_.reset();
    update();
}

void DialogPreview::OnPreviewTimer() {
    if (!pending_ || suspended_) return;
    pending_ = false;
    start();
}

// One preview: the head of the base file into a scratch folder, the engine
// started on it with the output going to the same folder.
void DialogPreview::start() {
    if (!pathExists(state_.enginePath)) {
        showStatus(std::string(dialogText(DialogText::EngineMissing)) + '\n' +
                   displayPath(state_.enginePath));
        return;
    }
    const BaseHead head = readBaseHead(state_.basePath);
    if (!head.opened) {
        showStatus(dialogText(DialogText::BaseOpenFailed));
        return;
    }
    scratch_ = ScratchFolder::create();
    const std::string headPath = scratch_ ? scratch_->write("base.csv", head.bytes) : std::string();
    if (headPath.empty()) {
        scratch_.reset();
        showStatus(dialogText(DialogText::PreviewNoScratch));
        return;
    }
    outputPath_ = scratch_->file("output.csv");
    console_ = EngineOutputCapture();
    progressLines_ = ProgressLineReader();
    joinReport_ = JoinReportReader();
    ++job_;
    if (!view_->startPreviewEngine(job_, previewLaunch(state_, headPath, outputPath_))) {
        scratch_.reset();
        showStatus(dialogText(DialogText::EngineNotStarted));
        return;
    }
    engineRunning_ = true;
}

void DialogPreview::OnPreviewOutput(int job, std::string_view bytes) {
    if (job == job_ && engineRunning_) console_.append(bytes);
}

// Only the last complete line of the bytes matters: the window shows where
// the engine is now.
void DialogPreview::OnPreviewProgress(int job, std::string_view bytes) {
    if (job != job_ || !engineRunning_) return;
    const std::vector<ProgressReport> reports = progressLines_.take(bytes);
    if (!reports.empty()) showProgress(progressText(reports.back()));
}

void DialogPreview::OnPreviewReport(int job, std::string_view bytes) {
    if (job == job_ && engineRunning_) joinReport_.take(bytes);
}

EngineHandlers DialogPreview::handlersFor(int job) {
    return {
        [this, job](std::string_view bytes) { OnPreviewOutput(job, bytes); },
        [this, job](std::string_view bytes) { OnPreviewProgress(job, bytes); },
        [this, job](std::string_view bytes) { OnPreviewReport(job, bytes); },
        [this, job](const ProcessEnd& end) { OnPreviewFinished(job, end); },
    };
}

void DialogPreview::OnPreviewFinished(int job, const ProcessEnd& end) {
    if (job != job_ || !engineRunning_) return;
    engineRunning_ = false;
    finish(end);
}

// The engine's counts and the records it wrote, or its message when it
// failed; then its files go. The hint explains keys that do not match from
// the engine's report of the join; an engine that reported no counts gets
// the plain hint where an inner join wrote nothing.
void DialogPreview::finish(const ProcessEnd& end) {
    std::string console(console_.head());
    console += console_.tail();
    const std::optional<EngineCounts> counts = parseEngineCounts(console);
    if (!counts || end.signalled || end.code != 0) {
        RunOutcome outcome;
        outcome.started = true;
        outcome.end = end;
        std::string shownBytes;
        std::string text = trimmed(engineReport(console_, outcome, shownBytes));
        scratch_.reset();
        showStatus(std::move(text));
        return;
    }
    PreviewShown shown;
    shown.status = formatText(DialogText::PreviewCounts,
                              {std::to_string(counts->input), std::to_string(counts->output)});
    const bool leftJoin = !state_.joinOption.empty();
    const JoinReport& report = joinReport_.report();
    if (report.counted())
        shown.hint = joinExplanation(report, headerKeys(state_), leftJoin);
    else if (!leftJoin && counts->output == 0)
        shown.hint = dialogText(DialogText::PreviewNoMatch);
    shown.table.headings = previewHeadings(state_.outputColumns);
    shown.table.rows = previewRows(readOutput(outputPath_), shown.table.headings.size());
    scratch_.reset();
    show(std::move(shown));
}

void DialogPreview::stopJob() {
    pending_ = false;
    if (engineRunning_) {
        engineRunning_ = false;
        if (view_ != nullptr) view_->endPreviewEngine();
    }
    ++job_;  // whatever the ended engine still reports is not this job's
    scratch_.reset();
    // Its progress goes with it (the pane may keep its other texts while a
    // run is on).
    showProgress({});
}

void DialogPreview::showProgress(std::string progress) {
    if (!shown_ || shown_->progress == progress) return;
    PreviewShown shown = *shown_;
    shown.progress = std::move(progress);
    show(std::move(shown));
}

// The button's text and the one status line follow from the rest.
void DialogPreview::show(PreviewShown shown) {
    shown.button = dialogText(shown.running ? DialogText::PreviewStop : DialogText::PreviewRefresh);
    shown.statusLine = statusLine(shown.status, shown.progress);
    if (shown_ == shown) return;
    shown_ = std::move(shown);
    if (view_ != nullptr) view_->showPreview(*shown_);
}

void DialogPreview::showStatus(std::string status, bool running) {
    PreviewShown shown;
    shown.running = running;
    shown.status = std::move(status);
    show(std::move(shown));
}

}  // namespace tabweld::gui
