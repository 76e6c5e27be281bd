// PreviewView: what the dialog's preview asks of a front end: a pane of the
// main window that shows the preview's state, its table, its counts and its
// hint, folded to its one line or unfolded; an engine of its own started
// next to the dialog, apart from a run's; and a timer. The front end
// forwards the pane's events to the DialogPreview (dialog_preview.h):
//   - the pane's button ("中止" or "更新", as PreviewShown::button says):
//     OnPreviewButton;
//   - the pane's small fold button: OnPreviewFold, or OnPreviewUnfold on
//     the folded line;
//   - the preview item of the dialog's menu: OnPreviewCommand;
//   - the preview engine's output and end, and the timer: below.
// The pane never takes the keyboard focus when it is shown, filled or
// folded.
// Every call comes on the front end's UI thread, and every call back must
// be made on that thread too.
#pragma once

#include "engine_process.h"
#include "preview_table.h"

#include <string>

namespace tabweld::gui {

// What the preview pane shows.
struct PreviewShown {
    bool running = false;  // a preview is being made: the button stops it
    std::string button;    // the button's text: "中止" while running, else "更新"
    // The line above the table: why there is no preview yet, that one is
    // being made, the counts the engine printed, or its message when it
    // failed.
    std::string status;
    // Where a running preview's phase and percent go (the master load of a
    // large file takes a while); empty while nothing is known of it.
    std::string progress;
    // The status and the progress on one line, as the pane shows them.
    std::string statusLine;
    // A plain hint beside the status line (why keys do not match, the
    // master's duplicate keys), or empty.
    std::string hint;
    PreviewTable table;
    bool operator==(const PreviewShown&) const = default;
};

class PreviewView {
public:
    virtual ~PreviewView() = default;

    // Folds the pane to its one line (the status line, the hint and its
    // buttons) or unfolds it with its table; the main window makes or takes
    // back the room.
    virtual void setPreviewFolded(bool folded) = 0;
    virtual void showPreview(const PreviewShown& shown) = 0;
    // Starts the preview's engine. Returns false when the process could not
    // be created. Otherwise the front end later calls
    // DialogPreview::OnPreviewOutput(job, ...) for each piece of its output
    // and OnPreviewFinished(job, ...) once after the last, each from its
    // event loop, never inside this call. A preview engine still running
    // is ended first.
    virtual bool startPreviewEngine(int job, const EngineLaunch& launch) = 0;
    // Ends the preview's engine at once (it writes only scratch files) and
    // returns once it has ended; nothing more of it is reported.
    virtual void endPreviewEngine() = 0;
    // Calls DialogPreview::OnPreviewTimer once, `milliseconds` from now;
    // starting it again replaces the one still pending.
    virtual void startPreviewTimer(int milliseconds) = 0;
};

}  // namespace tabweld::gui
