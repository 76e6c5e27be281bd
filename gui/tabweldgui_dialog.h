// CTABWELDGUIDlg: the main dialog. Owns the dialog's state and controls;
// its handlers keep the names of the roles they serve.
#pragma once

#include "dialog_state.h"
#include "dialog_texts.h"
#include "engine_runner.h"

#include <QDialog>
#include <QIcon>

#include <map>
#include <optional>
#include <string>
#include <vector>

class QLineEdit;
class QMenu;
class QRadioButton;

namespace tabweld::gui {

class ColumnListView;
class CommandLineEdit;
class PromptService;
enum class MessageIcon;
enum class MessageButtons;
enum class MessageAnswer;

class CTABWELDGUIDlg : public QDialog {
    Q_OBJECT
public:
    // `programPath` is the running program's full file name; the engine is
    // looked for in its directory. Empty: the running program's own.
    explicit CTABWELDGUIDlg(PromptService& prompts, const QString& programPath = QString(),
                            QWidget* parent = nullptr);

    DialogState& state() { return state_; }
    const DialogState& state() const { return state_; }
    // How soon a run shows its progress window, and how long a stopped
    // engine has before it is killed.
    void setRunTimings(const RunTimings& timings) { runTimings_ = timings; }
    // The control with the given ID, or nullptr.
    QWidget* control(int id) const;

    // Shell
    void OnSysCommand(int command);
    void OnOkCommand();
    void OnCancelCommand();
    // File panels and column lists
    void OnBaseBrowse();
    void OnMasterBrowse();
    void OnOutputBrowse();
    void OnChangeBasePath();
    void OnChangeMasterPath();
    void OnChangeOutputPath();
    void OnBaseSelectAll();
    void OnBaseSelectNone();
    void OnMasterSelectAll();
    void OnMasterSelectNone();
    // Join key pairing
    void OnKeySet();
    void OnKeyClear();
    // Output item list
    void OnBaseToOutput();
    void OnMasterToOutput();
    void OnDblclkBaseColumns();
    void OnDblclkMasterColumns();
    void OnOutputSelectAll();
    void OnOutputSelectNone();
    void OnOutputDelete();
    void OnKeydownOutputColumns(int key);
    // Engine runner
    void OnRun();
    // Join option, clipboard and clear
    void OnMatchedOnly();
    void OnAllBase();
    void OnCopyCommandLine();
    void OnClear();

    // The items of the dialog's context menu (the About item).
    QMenu* createContextMenu();

    enum class Panel { Base, Master };
    // The second half of a header load: `titles` become the panel's
    // columns, every join key is released and both column lists are shown
    // anew. The output items stay.
    void takeHeader(Panel which, std::vector<std::string> titles);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct PanelParts {
        QLineEdit* edit;
        ColumnListView* view;
        std::vector<ColumnEntry>* columns;
        std::string* path;
        DialogText openFailedMessage;
        DialogText notCsvMessage;
    };
    PanelParts panel(Panel which);

    void DoDataExchange();
    void OnInitDialog();
    void connectControls();

    MessageAnswer showMessage(DialogText text, MessageIcon icon, MessageButtons buttons);

    // File panels
    void browseColumnFile(Panel which);
    std::optional<std::string> chooseFile(const QLineEdit* edit);
    void changeColumnPath(Panel which);
    int loadHeader(Panel which, const std::string& path);
    int loadBaseHeader(const std::string& path) { return loadHeader(Panel::Base, path); }
    int loadMasterHeader(const std::string& path) { return loadHeader(Panel::Master, path); }
    void fillColumnList(ColumnListView* view, const std::vector<ColumnEntry>& columns);
    void fillBaseList();
    void fillMasterList();
    void selectAllRows(ColumnListView* view);
    void selectNoRows(ColumnListView* view);
    // Key pairing
    bool checkKeySelection(int& baseRow, int& masterRow);
    void refreshAfterKeyChange();
    // Output items
    void addToOutput(ColumnListView* source, const std::vector<ColumnEntry>& columns, char tag);
    void fillOutputList();
    // Command line
    void composeCommandLine();
    // Dropped files
    void acceptFileDrops();
    QLineEdit* dropTarget(const QPoint& position) const;
    bool handleFileDrop(QEvent* event, const QPoint& position);

    PromptService& prompts_;
    QString programPath_;
    DialogState state_;
    std::map<int, QWidget*> controls_;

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
    RunTimings runTimings_;
    // The command line as last composed: as the box shows it, and for the
    // clipboard (names that are not UTF-8 written as their bytes).
    QString composedShown_;
    QString composedUtf8_;
    // True while the engine runs: the dialog cannot be closed then.
    bool engineRunning_ = false;
};

}  // namespace tabweld::gui
