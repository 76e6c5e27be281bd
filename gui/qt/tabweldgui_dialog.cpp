// CTABWELDGUIDlg: construction from the dialog template, control binding,
// the one table of connections to the controller, the widget side of the
// shell (Enter, Escape, closing, the context menu), and the view the
// controller drives.
#include "tabweldgui_dialog.h"

#include "about_dialog.h"
#include "application_icon.h"
#include "column_list_view.h"
#include "command_line_edit.h"
#include "dialog_template.h"
#include "list_columns.h"
#include "pane_arrangement.h"
#include "preview_pane.h"
#include "prompt_service.h"
#include "qt_texts.h"
#include "resource.h"
#include "run_progress_window.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>

#include <array>

namespace tabweld::gui {

namespace {

// Turns the dialog template into live widgets, carries the user's actions to the controller and
// does on screen what the controller asks. A widget signal runs a small lambda that calls a
// DialogController handler; the controller answers through the DialogView overrides, which pick
// the box or list by its enum and convert between std::string and Qt text. Messages and file
// choices go on to the PromptService, engine, timer and progress calls to runHost_. The
// constructor's order matters: controls are built, then bound, then set up and connected, and only
// then is the controller started. settingPath_ keeps path texts the controller sets from coming
// back as user edits.
std::string programBytes(const QString& programPath) {
    // encodeName gives the bytes the file system knows the name by, which need not be UTF-8, so
    // the path does not go through utf8Text as the texts of the boxes do.
    return QFile::encodeName(programPath.isEmpty() ? QCoreApplication::applicationFilePath()
                                                   : programPath)
        .toStdString();
}

}  // namespace

// The two hosts are handed controller_ or its preview, so controller_ has to stay declared before
// them in the class: members are built in declaration order and destroyed in reverse. The
// controller receives *this while no widget exists yet, so the view cannot serve its calls until
// DoDataExchange has run.
CTABWELDGUIDlg::CTABWELDGUIDlg(PromptService& prompts, FolderStore& folders,
                               const QString& programPath, QWidget* parent)
    : QDialog(parent),
      prompts_(prompts),
      controller_(*this, folders, programBytes(programPath)),
      runHost_(this, controller_),
      previewHost_(this, controller_.preview()),
      m_hIcon(applicationIcon()) {
    // The list replaces the default flags of a dialog, so each title bar button wanted has to be
    // named. It is set before the window is shown, because setWindowFlags hides a window that is
    // already visible.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);
    controls_ = buildDialog(*this, mainDialogTemplate, m_hIcon);
    DoDataExchange();
    placePreviewPane();
    // The About item lives in the context menu (createContextMenu): Linux
    // desktops offer programs no system menu to add it to.
    setWindowIcon(m_hIcon);
    setUpLists();
    connectControls();
    acceptFileDrops();
    // Comes after binding because the view's methods dereference the pointers DoDataExchange
    // fills. The signals are connected by now, so a change made to a widget during this call can
    // reach a handler, except for path texts set through setPathText.
    controller_.OnInitDialog();
    m_editBasePath->setFocus();
}

CTABWELDGUIDlg::~CTABWELDGUIDlg() = default;

// Looks up with find rather than operator[], which would add an entry for an unknown ID and could
// not be used in a const method. The qobject_cast calls around it turn its nullptr into another
// nullptr.
QWidget* CTABWELDGUIDlg::control(int id) const {
    const auto found = controls_.find(id);
    return found == controls_.end() ? nullptr : found->second;
}

QWidget* CTABWELDGUIDlg::progressWindow() const { return runHost_.progressWindow(); }

// The pane comes after 終了 in tab order; the window takes the size and
// place the placement gives it, with the pane folded where it does not fit
// unfolded. Folding and unfolding later resize it.
void CTABWELDGUIDlg::placePreviewPane() {
    PreviewPane* pane = previewHost_.pane();
    QWidget* previous = control(IDCANCEL);
    // Each setTabOrder call links one pair, so previous moves along to build a chain: with two
    // stops A and B the order becomes 終了, A, B.
    for (QWidget* stop : pane->tabStops()) {
        QWidget::setTabOrder(previous, stop);
        previous = stop;
    }
    // size() is still the size the dialog has from its template at this point, before the
    // arrangement makes room for the pane.
    arrangement_ = new PaneArrangement(*this, *pane, size());
    connect(&previewHost_, &PreviewHost::foldChanged, arrangement_, &PaneArrangement::setFolded);
    // plan() answers whether the pane has to start folded, and the controller's preview is told.
    // The foldChanged connection is made beforehand, so a change reported during this call already
    // reaches the arrangement.
    controller_.preview().setFolded(arrangement_->plan());
}

// qobject_cast yields nullptr when an ID is absent or its control has another class. The pointers
// are used later without a check, so the template has to hold each of these IDs with the class
// named here.
void CTABWELDGUIDlg::DoDataExchange() {
    m_editBasePath = qobject_cast<QLineEdit*>(control(IDC_BASE_PATH));
    m_editMasterPath = qobject_cast<QLineEdit*>(control(IDC_MASTER_PATH));
    m_listBaseColumns = qobject_cast<ColumnListView*>(control(IDC_BASE_COLUMNS));
    m_listMasterColumns = qobject_cast<ColumnListView*>(control(IDC_MASTER_COLUMNS));
    m_editOutputPath = qobject_cast<QLineEdit*>(control(IDC_OUTPUT_PATH));
    m_editCommandLine = qobject_cast<CommandLineEdit*>(control(IDC_COMMAND_LINE));
    m_listOutputColumns = qobject_cast<ColumnListView*>(control(IDC_OUTPUT_COLUMNS));
    matchedOnlyRadio = qobject_cast<QRadioButton*>(control(IDC_MATCHED_ONLY));
    allBaseRadio = qobject_cast<QRadioButton*>(control(IDC_ALL_BASE));
}

void CTABWELDGUIDlg::setUpLists() {
    const std::pair<ColumnListView*, ListKind> lists[] = {
        {m_listBaseColumns, ListKind::FileColumns},
        {m_listMasterColumns, ListKind::FileColumns},
        {m_listOutputColumns, ListKind::OutputItems},
    };
    for (const auto& [list, kind] : lists) {
        // The styles are added to those the list already has, so its other extended styles stay
        // set.
        list->setExtendedStyle(list->extendedStyle() | LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
        // Columns are inserted from left to right in the order of listColumns: the first gets
        // index 0, the second 1. setColumnsOfOtherFile later addresses a title by such an index,
        // so the order there must agree with contentColumn.
        int column = 0;
        for (const ListColumn& shown : listColumns(kind))
            list->insertColumn(column++, qtText(shown.title), shown.width);
    }
    // Ctrl+A selects every row of a list, as its 全選択 does.
    connect(m_listBaseColumns, &ColumnListView::selectAllKey, this, [this] { controller_.OnBaseSelectAll(); });
    connect(m_listMasterColumns, &ColumnListView::selectAllKey, this,
            [this] { controller_.OnMasterSelectAll(); });
    connect(m_listOutputColumns, &ColumnListView::selectAllKey, this,
            [this] { controller_.OnOutputSelectAll(); });
    // What the box's hand edits are for, where the user meets it.
    m_editCommandLine->setToolTip(qtText(DialogText::CommandLineTip));
}

// Every control's signal and the controller's handler it reaches, in one
// table.
void CTABWELDGUIDlg::connectControls() {
    DialogController* c = &controller_;
    // These helpers are gone when connectControls returns, but the inner lambdas live on in the
    // connections. They therefore capture c and the handler by value; a reference to either would
    // dangle at the first click.
    auto clicked = [this, c](int id, void (DialogController::*handler)()) {
        // connect makes no connection for a null sender and only logs a warning, so an ID that is
        // not a button in the template would leave its handler silent.
        connect(qobject_cast<QAbstractButton*>(control(id)), &QAbstractButton::clicked, this,
                [c, handler] { (c->*handler)(); });
    };
    auto changed = [this, c](QLineEdit* edit,
                             void (DialogController::*handler)(const std::string&)) {
        connect(edit, &QLineEdit::textChanged, this, [this, c, handler](const QString& text) {
            // QLineEdit emits textChanged for setText as well as for typing, and does so before
            // setText returns. The flag is therefore still true here when the change comes from
            // setPathText, and the controller is not told of its own change.
            if (!settingPath_) (c->*handler)(utf8Text(text));
        });
    };
    auto doubleClicked = [this, c](ColumnListView* list, void (DialogController::*handler)()) {
        connect(list, &ColumnListView::listDoubleClicked, this, [c, handler] { (c->*handler)(); });
    };

    clicked(IDCANCEL, &DialogController::OnCancelCommand);
    clicked(IDC_BASE_BROWSE, &DialogController::OnBaseBrowse);
    clicked(IDC_MASTER_BROWSE, &DialogController::OnMasterBrowse);
    clicked(IDC_OUTPUT_BROWSE, &DialogController::OnOutputBrowse);
    clicked(IDC_COPY, &DialogController::OnCopyCommandLine);
    clicked(IDC_RUN, &DialogController::OnRun);
    clicked(IDC_KEY_SET, &DialogController::OnKeySet);
    doubleClicked(m_listBaseColumns, &DialogController::OnDblclkBaseColumns);
    doubleClicked(m_listMasterColumns, &DialogController::OnDblclkMasterColumns);
    clicked(IDC_KEY_CLEAR, &DialogController::OnKeyClear);
    clicked(IDC_BASE_TO_OUTPUT, &DialogController::OnBaseToOutput);
    clicked(IDC_MASTER_TO_OUTPUT, &DialogController::OnMasterToOutput);
    changed(m_editOutputPath, &DialogController::OnChangeOutputPath);
    changed(m_editBasePath, &DialogController::OnChangeBasePath);
    changed(m_editMasterPath, &DialogController::OnChangeMasterPath);
    clicked(IDC_OUTPUT_DELETE, &DialogController::OnOutputDelete);
    // clicked comes from the user's action and not from setChecked, so setLeftJoin can check a
    // button without calling these handlers again.
    clicked(IDC_MATCHED_ONLY, &DialogController::OnMatchedOnly);
    clicked(IDC_ALL_BASE, &DialogController::OnAllBase);
    connect(m_listOutputColumns, &ColumnListView::keyDown, this, [c](int key) {
        // The controller knows no Qt key codes: Delete is passed as such and each other key as
        // ListKey::Other.
        c->OnKeydownOutputColumns(key == Qt::Key_Delete ? ListKey::Delete : ListKey::Other);
    });
    clicked(IDC_CLEAR, &DialogController::OnClear);
    clicked(IDC_BASE_SELECT_ALL, &DialogController::OnBaseSelectAll);
    clicked(IDC_BASE_SELECT_NONE, &DialogController::OnBaseSelectNone);
    clicked(IDC_MASTER_SELECT_ALL, &DialogController::OnMasterSelectAll);
    clicked(IDC_MASTER_SELECT_NONE, &DialogController::OnMasterSelectNone);
    clicked(IDC_OUTPUT_SELECT_ALL, &DialogController::OnOutputSelectAll);
    clicked(IDC_OUTPUT_SELECT_NONE, &DialogController::OnOutputSelectNone);
}

// The menu is a child of the dialog, which deletes it at the latest with itself; a caller that
// wants it gone sooner arranges that, as contextMenuEvent does.
QMenu* CTABWELDGUIDlg::createContextMenu() {
    auto* menu = new QMenu(this);
    QAction* preview = menu->addAction(qtText(DialogText::PreviewItem));
    connect(preview, &QAction::triggered, this, [this] { controller_.preview().OnPreviewCommand(); });
    QAction* about = menu->addAction(qtText(DialogText::AboutItem));
    connect(about, &QAction::triggered, this, [this] { controller_.OnAbout(); });
    return menu;
}

void CTABWELDGUIDlg::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = createContextMenu();
    // popup returns at once while the menu is still open, so the menu cannot be a local object.
    // Without this attribute each right-click would leave one more menu behind as a child of the
    // dialog.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void CTABWELDGUIDlg::endSession() {
    // Taken before the controller acts, so that what is closed below is the prompt that was open
    // when the request came. The dialog may itself be the active modal widget, hence the
    // comparison with this.
    QWidget* prompt = QApplication::activeModalWidget();
    controller_.OnEndSession();
    // A prompt still open is answered as its Escape would answer it.
    if (prompt && prompt != this) prompt->close();
}

// Enter does nothing anywhere, and Escape does not close the dialog: both
// end here whichever control had the focus.
void CTABWELDGUIDlg::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The base class is not called for these keys: QDialog would click the default button on
        // Enter and call reject() on Escape, which here leads to OnCancelCommand.
        controller_.OnOkCommand();
        event->accept();
        return;
    case Qt::Key_Escape:
        event->accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

// Reached from the window's close button and Alt+F4 (and never from
// Escape, which keyPressEvent keeps).
void CTABWELDGUIDlg::reject() { controller_.OnCancelCommand(); }

// The view's boxes and lists are numbered in the order of their enums.
QLineEdit* CTABWELDGUIDlg::pathEdit(PathBox box) const {
    const std::array<QLineEdit*, 3> edits{m_editBasePath, m_editMasterPath, m_editOutputPath};
    // The index is not checked, so a new PathBox value needs its entry in this array at the same
    // position. The pointers are read on each call and are null before DoDataExchange.
    return edits[static_cast<std::size_t>(box)];
}

ColumnListView* CTABWELDGUIDlg::listView(ColumnList list) const {
    const std::array<ColumnListView*, 3> views{m_listBaseColumns, m_listMasterColumns,
                                               m_listOutputColumns};
    return views[static_cast<std::size_t>(list)];
}

void CTABWELDGUIDlg::setPathText(PathBox box, const std::string& text) {
    // The flag encloses setText alone. Were it left true, the check in connectControls would also
    // drop what the user types afterwards.
    settingPath_ = true;
    pathEdit(box)->setText(qtText(text));
    settingPath_ = false;
}

void CTABWELDGUIDlg::setPathEnabled(PathBox box, bool enabled) { pathEdit(box)->setEnabled(enabled); }

void CTABWELDGUIDlg::showRows(ColumnList list, const std::vector<ListRow>& rows) {
    listView(list)->showRows(rows);
}

void CTABWELDGUIDlg::appendRows(ColumnList list, const std::vector<ListRow>& rows) {
    listView(list)->appendRows(rows);
}

std::vector<int> CTABWELDGUIDlg::selectedRows(ColumnList list) const {
    return listView(list)->selectedRows();
}

// Selects every row with the keyboard focus in the list; the focus mark
// ends on the last row.
void CTABWELDGUIDlg::selectAllRows(ColumnList list) {
    ColumnListView* view = listView(list);
    view->setFocus();
    view->selectAllRows();
}

void CTABWELDGUIDlg::deselectAllRows(ColumnList list) { listView(list)->deselectAllRows(); }

void CTABWELDGUIDlg::selectRow(ColumnList list, int row) {
    listView(list)->setItemState(row, LVIS_SELECTED, LVIS_SELECTED);
}

// The list keeps the other file's columns, greyed, with the texts it is
// given in its content column's title and its tool tip.
void CTABWELDGUIDlg::setColumnsOfOtherFile(ColumnList list, const OtherFileTexts& texts) {
    ColumnListView* view = listView(list);
    // An empty file text means the list shows its own file again and ends the greying. Title and
    // tool tip are replaced in both cases, so the caller has to pass the ordinary texts when it
    // goes back.
    view->setGreyed(!texts.file.empty());
    view->setColumnTitle(static_cast<int>(contentColumn), qtText(texts.columnTitle));
    view->setToolTip(qtText(texts.toolTip));
}

void CTABWELDGUIDlg::setCommandLine(const std::string& text) {
    m_editCommandLine->setPlainText(qtText(text));
}

// Reads the box itself and no stored copy, so the result includes what the user has changed by
// hand.
std::string CTABWELDGUIDlg::commandLine() const {
    return utf8Text(m_editCommandLine->toPlainText());
}

// The checked button is the group's tab stop; Tab passes the other.
void CTABWELDGUIDlg::setLeftJoin(bool leftJoin) {
    QRadioButton* on = leftJoin ? allBaseRadio : matchedOnlyRadio;
    QRadioButton* off = leftJoin ? matchedOnlyRadio : allBaseRadio;
    // The new button is checked before the other is cleared: in an exclusive group Qt does not let
    // the checked button be unchecked directly, only by checking another.
    on->setChecked(true);
    off->setChecked(false);
    on->setFocusPolicy(Qt::StrongFocus);
    off->setFocusPolicy(Qt::ClickFocus);
}

bool CTABWELDGUIDlg::copyToClipboard(const std::string& text) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    // False is returned only when there is no clipboard object; setText itself reports no result.
    if (!clipboard) return false;
    clipboard->setText(qtText(text));
    return true;
}

MessageAnswer CTABWELDGUIDlg::showMessage(const std::string& text, const std::string& caption,
                                          MessageIcon icon, MessageButtons buttons) {
    return prompts_.messageBox(this, qtText(text), qtText(caption), icon, buttons);
}

void CTABWELDGUIDlg::showEngineOutput(const std::string& text, const std::string& caption) {
    prompts_.showEngineOutput(this, qtText(text), qtText(caption));
}

std::optional<std::string> CTABWELDGUIDlg::chooseFile(const std::string& filter,
                                                      const std::string& startFolder) {
    // The filter is text to show and is converted, while startFolder is passed on as the bytes it
    // came in, since a folder name need not be valid UTF-8.
    return prompts_.chooseOpenFile(this, qtText(filter), startFolder);
}

void CTABWELDGUIDlg::showAbout() {
    CAboutDlg about(this);
    // exec runs its own event loop until the box is closed, so the local object lives as long as
    // it is shown.
    about.exec();
}

// Names the base class on purpose: a plain reject() would reach the override, which calls the
// controller's OnCancelCommand instead of closing. The override asks, and this method is what
// actually ends the dialog.
void CTABWELDGUIDlg::closeDialog() { QDialog::reject(); }

// The run calls from here on pass straight to runHost_, and the bool results come back unchanged.
// The host was given the controller at construction, so this class keeps no state of the run.
void CTABWELDGUIDlg::setRunning(bool running) { runHost_.setRunning(running); }

bool CTABWELDGUIDlg::startEngine(const EngineLaunch& launch) { return runHost_.startEngine(launch); }

bool CTABWELDGUIDlg::askEngineToEnd() { return runHost_.askEngineToEnd(); }

void CTABWELDGUIDlg::killEngine() { runHost_.killEngine(); }

bool CTABWELDGUIDlg::endEngineNow(int graceMs) { return runHost_.endEngineNow(graceMs); }

void CTABWELDGUIDlg::startTimer(RunTimer timer, int milliseconds) {
    runHost_.startTimer(timer, milliseconds);
}

void CTABWELDGUIDlg::showProgress(bool shown) { runHost_.showProgress(shown); }

void CTABWELDGUIDlg::showProgressState(const ProgressDisplay& display) {
    runHost_.showProgressState(display);
}

}  // namespace tabweld::gui
