// CTABWELDGUIDlg: the main dialog in Qt. Builds the controls from the dialog
// template with the preview pane beside or below them, forwards each
// control's events to the DialogController, and is
// the controller's view: it shows what the controller hands it and asks the
// prompts (PromptService) what the controller asks.
#pragma once

#include "dialog_controller.h"
#include "dialog_view.h"
#include "engine_run_host.h"
#include "preview_host.h"

#include <QDialog>
#include <QIcon>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QLineEdit;
class QMenu;
class QRadioButton;

namespace tabweld::gui {

class ColumnListView;
class CommandLineEdit;
class PaneArrangement;
class PromptService;

class CTABWELDGUIDlg : public QDialog, public DialogView {
    Q_OBJECT
public:
    // `programPath` is the running program's full file name; the engine is
    // looked for in its directory. Empty: the running program's own.
    // `folders` keeps the folder of the file last chosen between runs.
    CTABWELDGUIDlg(PromptService& prompts, FolderStore& folders,
                   const QString& programPath = QString(), QWidget* parent = nullptr);
    ~CTABWELDGUIDlg() override;

    DialogController& controller() { return controller_; }
    const DialogState& state() const { return controller_.state(); }
    DialogState& state() { return controller_.state(); }
    // The control with the given ID, or nullptr.
    QWidget* control(int id) const;
    // The progress window of a lasting run while it is shown, else nullptr.
    QWidget* progressWindow() const;
    // The preview's pane, beside or below the dialog's controls.
    PreviewPane* previewPane() const { return previewHost_.pane(); }

    // The items of the dialog's context menu (the About item).
    QMenu* createContextMenu();
    // The program is asked to end from outside: prompts still open are
    // closed, a run is stopped, and the dialog ends.
    void endSession();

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
    MessageAnswer showMessage(const std::string& text, const std::string& caption,
                              MessageIcon icon, MessageButtons buttons) override;
    void showEngineOutput(const std::string& text, const std::string& caption) override;
    std::optional<std::string> chooseFile(const std::string& filter,
                                          const std::string& startFolder) override;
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

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void DoDataExchange();
    void placePreviewPane();
    void setUpLists();
    void connectControls();
    QLineEdit* pathEdit(PathBox box) const;
    ColumnListView* listView(ColumnList list) const;
    // Dropped files
    void acceptFileDrops();
    std::optional<PathBox> dropTarget(const QPoint& position) const;
    bool handleFileDrop(QEvent* event, const QPoint& position);

    PromptService& prompts_;
    DialogController controller_;
    EngineRunHost runHost_;
    PreviewHost previewHost_;
    std::map<int, QWidget*> controls_;
    PaneArrangement* arrangement_ = nullptr;
    // True while the controller sets a path box's text: not a user's edit.
    bool settingPath_ = false;

    QIcon m_hIcon;
    QLineEdit* m_editBasePath = nullptr;
    QLineEdit* m_editMasterPath = nullptr;
    QLineEdit* m_editOutputPath = nullptr;
    CommandLineEdit* m_editCommandLine = nullptr;
    ColumnListView* m_listBaseColumns = nullptr;
    ColumnListView* m_listMasterColumns = nullptr;
    ColumnListView* m_listOutputColumns = nullptr;
    QRadioButton* matchedOnlyRadio = nullptr;
    QRadioButton* allBaseRadio = nullptr;
};

}  // namespace tabweld::gui
