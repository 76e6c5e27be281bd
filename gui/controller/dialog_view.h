// DialogView: what the dialog's controller asks of a front end. A front end
// (Qt on Linux, the Win32 API on Windows) builds the main dialog's controls,
// forwards every user event to the DialogController's handler for it, and
// implements this interface; every rule of the dialog stays in the
// controller. Only plain C++ types cross it:
//   - texts are UTF-8 std::string, ready to show as they are;
//   - a file's path is the file system's own bytes in a std::string (from
//     chooseFile only; everything the boxes show is display text);
//   - a list's rows are a std::vector<ListRow>, its selection a vector of
//     0-based row indices in ascending order.
// Every call comes from the controller on the front end's UI thread, and
// every call back into the controller must be made on that thread too.
//
// The events a front end forwards to the DialogController (dialog_controller.h):
//   - a click of each push button and radio button: its On... handler
//     (IDC_BASE_BROWSE OnBaseBrowse, IDC_KEY_SET OnKeySet, IDC_RUN OnRun,
//     IDC_MATCHED_ONLY OnMatchedOnly, ... as the handlers' names say);
//   - every change of a path box's text by the user (not by setPathText):
//     OnChangeBasePath, OnChangeMasterPath, OnChangeOutputPath with the
//     box's whole text;
//   - a double-click anywhere in the base or master list:
//     OnDblclkBaseColumns, OnDblclkMasterColumns;
//   - every key going down in the output list: OnKeydownOutputColumns;
//   - Enter in any control: OnOkCommand (and nothing else, not even a line
//     break in the command line box); Escape: nothing at all;
//   - "終了", the close box, Alt+F4: OnCancelCommand (also during a run);
//     the About item of the window's menu: OnAbout;
//   - Ctrl+A in the base, master or output list: that list's select-all
//     handler (OnBaseSelectAll, OnMasterSelectAll, OnOutputSelectAll);
//   - a file dragged over or dropped on a panel: acceptsDrop, OnDropFiles;
//   - the program asked to end from outside: OnEndSession, or
//     OnProgramEnding when there is no event loop to come back to;
//   - an engine run's output, end and timers, and "中止": see below.
// OnInitDialog comes once, after the controls exist and before they show.
#pragma once

#include "engine_process.h"
#include "other_file_texts.h"
#include "run_progress.h"

#include <optional>
#include <string>
#include <vector>

namespace tabweld::gui {

// The three path boxes: base file (IDC_BASE_PATH), master file
// (IDC_MASTER_PATH) and output file (IDC_OUTPUT_PATH).
enum class PathBox { Base, Master, Output };

// The three list views: base columns (IDC_BASE_COLUMNS), master columns
// (IDC_MASTER_COLUMNS) and output items (IDC_OUTPUT_COLUMNS).
enum class ColumnList { Base, Master, Output };

enum class MessageIcon { None, Information, Warning, Question, Error };
enum class MessageButtons { Ok, YesNo };
enum class MessageAnswer { Ok, Yes, No };

// The timers of an engine run.
enum class RunTimer {
    ShowProgress,  // the run has lasted long enough to show its progress
    EndEngine,     // a stopped engine's grace period is over
    ProgressTick,  // time to bring the shown progress up to date
};

// One row of a list view. Row i (0-based) shows, in its three columns, the
// number i+1 in decimal, `mark` and `title`.
struct ListRow {
    std::string mark;   // the key mark, or the output item's B or M mark
    std::string title;  // the column's header text
    bool operator==(const ListRow&) const = default;
};

class DialogView {
public:
    virtual ~DialogView() = default;

    // --- Path boxes -------------------------------------------------------
    // Shows `text` in the box. The front end must not report this change
    // back as a user's edit (the controller does what follows itself).
    virtual void setPathText(PathBox box, const std::string& text) = 0;
    // Enables or disables the box (disabled while its file dialog is open).
    virtual void setPathEnabled(PathBox box, bool enabled) = 0;

    // --- List views -------------------------------------------------------
    // Drops every row and shows `rows` instead; no row is selected after.
    virtual void showRows(ColumnList list, const std::vector<ListRow>& rows) = 0;
    // Adds `rows` after the rows shown (their numbers go on from the last
    // row's); no row is selected after. Costs only what the rows added do.
    virtual void appendRows(ColumnList list, const std::vector<ListRow>& rows) = 0;
    // The selected rows, ascending.
    virtual std::vector<int> selectedRows(ColumnList list) const = 0;
    // Gives the list the keyboard focus and selects every row; the focus
    // mark (the list's current row) ends on the last row.
    virtual void selectAllRows(ColumnList list) = 0;
    // Clears the selected and the focus state of every selected row; the
    // keyboard focus stays where it is.
    virtual void deselectAllRows(ColumnList list) = 0;
    // Selects row `row` (the selected state only: neither the focus mark,
    // the keyboard focus nor the scroll position moves).
    virtual void selectRow(ColumnList list, int row) = 0;
    // Marks the base or master list as showing the columns of another file
    // than the one its path box names (greyed, `texts.columnTitle` as its
    // content column's title, `texts.toolTip` as its tool tip), or, when
    // `texts.file` is empty, as showing the box's file again.
    virtual void setColumnsOfOtherFile(ColumnList list, const OtherFileTexts& texts) = 0;

    // --- Command line box and option --------------------------------------
    virtual void setCommandLine(const std::string& text) = 0;
    // The box's text as it stands, the user's edits included.
    virtual std::string commandLine() const = 0;
    // Checks IDC_ALL_BASE and unchecks IDC_MATCHED_ONLY for true, the other
    // way round for false.
    virtual void setLeftJoin(bool leftJoin) = 0;
    // Puts `text` on the clipboard as text; false when the clipboard could
    // not be opened or did not take it.
    virtual bool copyToClipboard(const std::string& text) = 0;

    // --- Prompts (modal; each returns when the user has closed it) --------
    // A message box owned by the main dialog.
    virtual MessageAnswer showMessage(const std::string& text, const std::string& caption,
                                      MessageIcon icon, MessageButtons buttons) = 0;
    // What the engine printed, in a box that scrolls, in a fixed-width
    // font, with an OK button.
    virtual void showEngineOutput(const std::string& text, const std::string& caption) = 0;
    // A file-open dialog that starts in `startFolder` (bytes; empty: the
    // current folder), lists `filter`, and accepts the name of a file that
    // does not exist yet. Returns the chosen file's full path as the file
    // system's own bytes, or nothing when the user cancelled.
    virtual std::optional<std::string> chooseFile(const std::string& filter,
                                                  const std::string& startFolder) = 0;
    // The About box.
    virtual void showAbout() = 0;

    // --- The dialog as a whole --------------------------------------------
    // Ends the dialog (and with it the program).
    virtual void closeDialog() = 0;

    // --- The engine run ---------------------------------------------------
    // True from the start of a run until its output has been shown: the
    // front end shows the wait cursor and takes no user input but in the
    // progress window and in the prompts shown meanwhile (the failure
    // message, the output box); it keeps painting. False: all as before,
    // and the run's timers still pending are cancelled.
    virtual void setRunning(bool running) = 0;
    // Starts the engine (through the platform's EngineProcess). Returns
    // false when the process could not be created. Otherwise the front end
    // later calls DialogController::OnEngineOutput for each piece of its
    // output, in order, and OnEngineFinished once after the last, each from
    // its own event loop, never inside this call. With `launch.progress`
    // it also calls OnEngineProgress for each piece of the progress
    // channel's bytes, in order, all before OnEngineFinished.
    virtual bool startEngine(const EngineLaunch& launch) = 0;
    // Asks the running engine to end (false when it cannot be asked); ends
    // it at once.
    virtual bool askEngineToEnd() = 0;
    virtual void killEngine() = 0;
    // For a program that ends now, with no event loop to come back to (its
    // display is gone): asks the engine to end, waits up to `graceMs` for
    // it, ends it at once if it is still there, and returns once it has
    // ended, without calling back into the controller. True when it had to
    // be ended at once.
    virtual bool endEngineNow(int graceMs) = 0;
    // Calls DialogController::OnRunTimer(timer) once, `milliseconds` from
    // now, from the front end's event loop. Starting a timer again replaces
    // the one still pending.
    virtual void startTimer(RunTimer timer, int milliseconds) = 0;
    // Shows or closes the progress window: "TABWELDを実行しています。", the
    // time elapsed since the engine was started ("経過時間　m:ss",
    // DialogText::ElapsedTime), and the "中止" button, which (like the
    // window's close button and Escape) calls DialogController::OnStopRun
    // once. The window keeps no timer of its own: the controller tells it
    // what to show.
    virtual void showProgress(bool shown) = 0;
    // What the progress window shows beside its text and 中止: the phase
    // (empty: none yet), a bar (a moving bar when its part is not known),
    // the elapsed and the remaining time, as given. Comes after
    // showProgress(true), before showProgress(false).
    virtual void showProgressState(const ProgressDisplay& display) = 0;
};

}  // namespace tabweld::gui
