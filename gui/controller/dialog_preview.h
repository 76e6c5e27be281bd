// DialogPreview: the preview of the first output records. Once the dialog's
// command is complete (base, master, a key pair, an output item) it joins
// the head of the base file against the whole master with the real engine,
// into a scratch file, shows the phase and percent the engine reports
// while it runs, then the records written as a table with the engine's
// counts; it is done again after every change of the files, the
// keys, the items or the option, a newer request ending the older one. It
// never touches the output file, never blocks the dialog, and pauses while
// a run is on; it runs whether its pane is folded or not. It keeps whether
// the pane is folded, and composes what the pane's line and button say.
// The engine and the pane are the front end's, through a PreviewView.
#pragma once

#include "dialog_state.h"
#include "engine_handlers.h"
#include "engine_output.h"
#include "join_report.h"
#include "preview_job.h"
#include "preview_view.h"
#include "progress_lines.h"
#include "scratch_folder.h"

#include <memory>
#include <optional>
#include <string_view>

namespace tabweld::gui {

class DialogPreview {
public:
    // How long a change waits before its preview starts, so that typing a
    // path or clicking through items starts one preview, not one a step.
    static constexpr int defaultDelayMs = 300;

    explicit DialogPreview(const DialogState& state) : state_(state) {}
    ~DialogPreview();
    DialogPreview(const DialogPreview&) = delete;
    DialogPreview& operator=(const DialogPreview&) = delete;

    // The front end's preview pane; without one nothing is previewed.
    void setView(PreviewView* view) { view_ = view; }
    void setDelay(int milliseconds) { delayMs_ = milliseconds; }

    // From the dialog's controller: after every change of its texts; when a
    // run starts and after it has ended; when the dialog closes.
    void update();
    void suspend();
    void resume();
    void close();

    // The pane's fold as the main window opens (decided by the window's
    // placement), told to the view.
    void setFolded(bool folded);
    bool folded() const { return folded_; }

    // From the front end.
    void OnPreviewCommand();  // the menu item: unfold the pane
    void OnPreviewFold();     // the pane's fold button
    void OnPreviewUnfold();   // the same button on the folded line
    // The pane's button: stops a preview being made, else makes it again.
    void OnPreviewButton();
    void OnPreviewStop();
    void OnPreviewRefresh();
    void OnPreviewTimer();
    void OnPreviewOutput(int job, std::string_view bytes);
    // The bytes of the preview engine's progress channel as they come.
    void OnPreviewProgress(int job, std::string_view bytes);
    // The bytes of its report channel: the engine's report of the join.
    void OnPreviewReport(int job, std::string_view bytes);
    void OnPreviewFinished(int job, const ProcessEnd& end);
    // Where the front end hands the reports of the engine that
    // startPreviewEngine started for `job`: the four handlers above, each
    // carrying the job, so that an ended engine's late reports are known.
    EngineHandlers handlersFor(int job);

    // True while a preview's engine runs.
    bool running() const { return engineRunning_; }
    // True while a change waits for its preview to start.
    bool pending() const { return pending_; }

private:
    void start();
    void finish(const ProcessEnd& end);
    // Ends the preview's engine and its pending start, removes its files.
    void stopJob();
    // Shows `progress` in place of the progress shown, if it differs.
    void showProgress(std::string progress);
    void show(PreviewShown shown);
    void showStatus(std::string status, bool running = false);

    const DialogState& state_;
    PreviewView* view_ = nullptr;
    int delayMs_ = defaultDelayMs;

    bool folded_ = false;       // the pane shows its one line only
    bool suspended_ = false;    // a run is on
    bool pending_ = false;      // a preview waits for the timer to start
    bool engineRunning_ = false;
    int job_ = 0;               // the job the engine's reports must carry
    // What the preview shown (or being made) was made from; nothing when
    // the next update must make a new one.
    std::optional<PreviewInputs> inputs_;
    std::unique_ptr<ScratchFolder> scratch_;
    std::string outputPath_;  // the scratch output
    EngineOutputCapture console_;
    ProgressLineReader progressLines_;  // the running engine's progress channel
    JoinReportReader joinReport_;       // and its report channel
    std::optional<PreviewShown> shown_;
};

}  // namespace tabweld::gui
