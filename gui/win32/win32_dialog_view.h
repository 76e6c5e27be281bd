// Win32DialogView: the main dialog's view over its Win32 controls. It owns
// the DialogController, forwards each control's event to the controller's
// handler for it (handleMessage, called by the dialog's procedure), and
// shows what the controller hands it: path boxes, virtual list views, the
// command line box, the option, the clipboard, the prompts (through
// DialogPrompts), the About box, the engine run (EngineRunHost) and the
// preview pane (PreviewPane).
#pragma once

#include "dialog_controller.h"
#include "dialog_prompts.h"
#include "dialog_view.h"
#include "engine_run_host.h"
#include "preview_pane.h"
#include "virtual_list_view.h"

#include <windows.h>
#include <shellapi.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tabweld::gui::win32 {

class Win32DialogView final : public DialogView {
public:
    // `dialog`: the main dialog, its controls created from the template.
    // `programPath`: the running program's full file name (UTF-8); the
    // engine is looked for in its directory. `close` ends the dialog; it is
    // called from the controller's handlers, so it must not destroy the
    // window at once.
    Win32DialogView(HWND dialog, DialogPrompts& prompts, FolderStore& folders,
                    const std::string& programPath, std::function<void()> close);

    DialogController& controller() { return controller_; }
    // The progress window of a lasting run while it is shown, else nullptr.
    HWND progressWindow() const { return runHost_.progressWindow(); }
    // The preview's pane, a child dialog the main dialog places.
    PreviewPane& previewPane() { return preview_; }
    HWND previewWindow() const { return preview_.window(); }

    // The dialog's messages the view takes: the controls' commands and
    // notifications, dropped files, the run's messages and timers, the wait
    // cursor, the end of the session. True when taken, with `result` for
    // the dialog procedure to return.
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result);

    // DialogView
    void setPathText(PathBox box, const std::string& text) override;
    void setPathEnabled(PathBox box, bool enabled) override;
    void showRows(ColumnList list, const std::vector<ListRow>& rows) override;
    void appendRows(ColumnList list, const std::vector<ListRow>& rows) override;
    std::vector<int> selectedRows(ColumnList list) const override;
    void selectAllRows(ColumnList list) override;
    void deselectAllRows(ColumnList list) override;
    void selectRow(ColumnList list, int row) override;
    void setColumnsOfOtherFile(ColumnList list, const OtherFileTexts& texts) override;
    void setCommandLine(const std::string& text) override;
    std::string commandLine() const override;
    void setLeftJoin(bool leftJoin) override;
    bool copyToClipboard(const std::string& text) override;
    MessageAnswer showMessage(const std::string& text, const std::string& caption, MessageIcon icon,
                              MessageButtons buttons) override;
    void showEngineOutput(const std::string& text, const std::string& caption) override;
    std::optional<std::string> chooseFile(const std::string& filter, const std::string& startFolder) override;
    void showAbout() override;
    void closeDialog() override;
    void setRunning(bool running) override;
    bool startEngine(const EngineLaunch& launch) override;
    bool askEngineToEnd() override;
    void killEngine() override;
    bool endEngineNow(int graceMs) override;
    void startTimer(RunTimer timer, int milliseconds) override;
    void showProgress(bool shown) override;
    void showProgressState(const ProgressDisplay& display) override;

private:
    bool onCommand(int id, int code);
    bool onNotify(const NMHDR& header, INT_PTR& result);
    void onDropFiles(HDROP drop);
    HWND pathEdit(PathBox box) const;
    VirtualListView& listView(ColumnList list);
    const VirtualListView& listView(ColumnList list) const;

    HWND dialog_;
    DialogPrompts& prompts_;
    std::function<void()> close_;
    // The lists come before the controller, which shows rows in them.
    std::array<std::unique_ptr<VirtualListView>, 3> lists_;
    DialogController controller_;
    EngineRunHost runHost_;
    // The preview's pane, engine and timer.
    PreviewPane preview_;
    // True while the view sets a path box's text: not a user's edit.
    bool settingPath_ = false;
    // The command line box's tool tip (owned by the dialog, which destroys it).
    HWND commandLineTip_ = nullptr;
};

}  // namespace tabweld::gui::win32
