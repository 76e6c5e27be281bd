// DialogController: every rule of the main dialog, apart from any toolkit.
// It owns the dialog's state and has one handler per user event (the names
// are the dialog's message map's): what each button, path change, drop, key
// and run does to the state, which message follows with which text and
// icon, and what the lists and the command line box show then. It reaches
// the screen only through a DialogView (dialog_view.h), which a front end
// implements; the front end forwards its controls' events here.
#pragma once

#include "dialog_preview.h"
#include "dialog_state.h"
#include "dialog_texts.h"
#include "dialog_view.h"
#include "engine_handlers.h"
#include "engine_output.h"
#include "engine_report.h"
#include "join_report.h"
#include "join_summary.h"
#include "file_system.h"
#include "remembered_folder.h"
#include "run_policy.h"
#include "run_progress.h"

#include <array>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tabweld::gui {

// The keys the output list reacts to.
enum class ListKey { Delete, Other };

class DialogController {
public:
    // `programPath`: the running program's full file name (bytes); the
    // engine is looked for in its directory. `folders` keeps the folder of
    // the file last chosen between runs.
    DialogController(DialogView& view, FolderStore& folders, std::string programPath);

    const DialogState& state() const { return state_; }
    DialogState& state() { return state_; }
    // How soon a run shows its progress window, and how long a stopped
    // engine has before it is killed.
    void setRunTimings(const RunTimings& timings) { timings_ = timings; }
    // True from Run until the run's output has been shown.
    bool running() const { return run_.has_value(); }
    // The clock a run's elapsed and remaining times are taken from (a test
    // sets one of its own).
    using RunClock = std::function<std::chrono::steady_clock::time_point()>;
    void setRunClock(RunClock clock) { clock_ = std::move(clock); }
    // The preview of the first output records (dialog_preview.h); the front
    // end gives it its window and forwards the window's events to it.
    DialogPreview& preview() { return preview_; }

    // Shell. OnInitDialog runs once, after the front end has built the
    // dialog's controls and before it shows them.
    void OnInitDialog();
    void OnAbout();          // the About item of the dialog's menu: the About box
    void OnOkCommand();      // Enter: nothing
    // "終了", the close box, Alt+F4: closes; during a run, asks first
    // whether to stop it, and closes once it has ended.
    void OnCancelCommand();
    // The program is asked to end from outside (SIGTERM, SIGHUP, the end of
    // the desktop session): a run is stopped as "中止" stops it, then the
    // dialog closes without showing the run's output.
    void OnEndSession();
    // The program ends now, with no event loop to come back to (its display
    // is gone): a run still on is stopped as "中止" stops it, waiting here,
    // and nothing more is shown.
    void OnProgramEnding();

    // File panels and column lists. The path handlers take the box's text as
    // the user left it (UTF-8).
    void OnBaseBrowse();
    void OnMasterBrowse();
    void OnOutputBrowse();
    void OnChangeBasePath(const std::string& text);
    void OnChangeMasterPath(const std::string& text);
    void OnChangeOutputPath(const std::string& text);
    void OnBaseSelectAll();
    void OnBaseSelectNone();
    void OnMasterSelectAll();
    void OnMasterSelectNone();
    // A drag from a file manager over or dropped on a panel (the front end
    // finds the panel under the mouse); `uriList` is its text/uri-list.
    // Whether the panel takes it; a drop taken sets the first file's path
    // as typing it would.
    bool acceptsDrop(PathBox box, std::string_view uriList) const;
    bool OnDropFiles(PathBox box, std::string_view uriList);
    // The same for a drop that carries the files' paths themselves (bytes),
    // as Windows' WM_DROPFILES does.
    bool OnDropPaths(PathBox box, const std::vector<std::string>& paths);

    // Join key pairing.
    void OnKeySet();
    void OnKeyClear();

    // Output item list.
    void OnBaseToOutput();
    void OnMasterToOutput();
    void OnDblclkBaseColumns();
    void OnDblclkMasterColumns();
    void OnOutputSelectAll();
    void OnOutputSelectNone();
    void OnOutputDelete();
    void OnKeydownOutputColumns(ListKey key);

    // Engine run: Run, and the events of the run the front end reports.
    void OnRun();
    // Where the front end hands the reports of the engine that startEngine
    // started: OnEngineOutput, OnEngineProgress, OnEngineReport and
    // OnEngineFinished.
    EngineHandlers runHandlers();
    void OnStopRun();  // "中止", or the progress window's close button
    void OnEngineOutput(std::string_view bytes);
    // The bytes of the engine's report channel: its report of the join.
    void OnEngineReport(std::string_view bytes);
    void OnEngineFinished(const ProcessEnd& end);
    void OnRunTimer(RunTimer timer);
    // Progress of a run (dialog_run_progress.cpp): the bytes of the engine's
    // progress channel as they come, and the progress window's tick (the
    // controller's own timer RunTimer::ProgressTick, while it is shown).
    void OnEngineProgress(std::string_view bytes);
    void OnProgressTick();

    // Join option, clipboard and clear.
    void OnMatchedOnly();
    void OnAllBase();
    void OnCopyCommandLine();
    void OnClear();

private:
    enum class Panel { Base, Master };

    // A path box's text and the bytes it stands for: as long as the box
    // shows the text the controller set, it stands for exactly the bytes
    // set; a text the user typed stands for the file it names.
    struct PathText {
        std::string text;       // what the box shows now
        std::string setText;    // what the controller last showed in it
        std::string setBytes;   // the bytes that text stands for
    };

    struct Run {
        EngineOutputCapture output;
        RunOutcome outcome;
        FileStamp outputBefore;
        bool progressShown = false;
        bool finished = false;  // the engine has ended; its output is being shown
        // Its progress: since when, the channel's lines, the state they
        // make, and what the progress window was last told.
        std::chrono::steady_clock::time_point startedAt;
        ProgressLineReader progressLines;
        std::optional<RunProgress> progress;
        std::optional<ProgressDisplay> progressDisplayed;
        // The engine's report of the join, as it comes.
        JoinReportReader joinReport;
    };

    struct PanelParts {
        PathBox box;
        ColumnList list;
        std::vector<ColumnEntry>& columns;
        std::string& path;
        DialogText openFailed;
        DialogText notCsv;
        DialogText lineFeedOnly;
    };
    PanelParts panel(Panel which);
    static Panel panelOf(PathBox box) { return box == PathBox::Base ? Panel::Base : Panel::Master; }

    MessageAnswer showMessage(const std::string& text, MessageIcon icon, MessageButtons buttons);
    MessageAnswer showMessage(DialogText text, MessageIcon icon, MessageButtons buttons);

    // Path boxes
    std::string boxBytes(PathBox box) const;
    void setPathBox(PathBox box, const std::string& bytes);
    void pathChanged(PathBox box, const std::string& text);
    // File panels
    std::optional<std::string> chooseFile(PathBox box);
    void browseColumnFile(Panel which);
    void changeColumnPath(Panel which);
    int loadHeader(Panel which, const std::string& path);
    void takeHeader(Panel which, std::vector<std::string> titles);
    void fillList(ColumnList list, const std::vector<ColumnEntry>& columns);
    void fillBaseList();
    void fillMasterList();
    void showColumnsSource(Panel which);
    // Shows what a header load found worth saying about a file it took,
    // once the dialog shows that file.
    void showHeaderWarning();
    // Key pairing
    bool checkKeySelection(std::size_t& baseRow, std::size_t& masterRow);
    void refreshAfterKeyChange();
    // Output items
    void addToOutput(ColumnList source, const std::vector<ColumnEntry>& columns, char tag);
    void fillOutputList();
    // Command line
    void composeCommandLine();
    // Engine run
    void finishRun();
    void beginRunProgress();
    void showRunProgress();
    void startProgressTick();

    DialogView& view_;
    FolderStore& folders_;
    std::string programPath_;
    DialogState state_;
    RunTimings timings_;
    RunClock clock_ = [] { return std::chrono::steady_clock::now(); };

    std::array<PathText, 3> pathTexts_;
    std::array<bool, 3> pathEnabled_{true, true, true};
    // The file the base and master columns were read from, and the path as
    // the view was last told about it (empty: the box's own file).
    std::array<std::string, 2> columnsSource_;
    std::array<std::string, 2> otherFileShown_;
    std::optional<DialogText> headerWarning_;
    // The command line as last composed: as the box shows it, and for the
    // clipboard (for the system's command interpreter, every name as its
    // own bytes).
    std::string composedShown_;
    std::string composedForClipboard_;

    std::optional<Run> run_;
    bool endRequested_ = false;
    // The close question of a run is open, and the run's end if it came
    // meanwhile.
    bool askingToClose_ = false;
    std::optional<ProcessEnd> endWhileAsking_;

    // The preview follows the state: made again after every change, paused
    // during a run, ended when the dialog closes.
    DialogPreview preview_{state_};
};

}  // namespace tabweld::gui
