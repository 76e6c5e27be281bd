// CTABWELDGUIDlg: construction from the dialog template, control binding,
// initialisation, the one table of connections, and the shell's own
// handlers (About, Enter, Escape, closing).
#include "tabweldgui_dialog.h"

#include "about_dialog.h"
#include "application_icon.h"
#include "column_list_view.h"
#include "command_line_edit.h"
#include "control_ids.h"
#include "dialog_template.h"
#include "display_text.h"
#include "prompt_service.h"

#include <QCoreApplication>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>

namespace tabweld::gui {

namespace {

// Column titles of the three list views; the widths go by column index.
constexpr DialogText columnListTitles[] = {DialogText::ItemColumn, DialogText::KeyColumn,
                                           DialogText::ContentColumn, DialogText::None};
// The None entry ends the list for the loop in OnInitDialog, which has no other count to go by.
constexpr DialogText outputListTitles[] = {DialogText::ItemColumn, DialogText::ShownColumn,
                                           DialogText::ContentColumn, DialogText::None};
// Shared by all three lists, so a fourth title in either table needs a fourth width here.
constexpr int columnWidths[] = {40, 40, 180};

#ifdef _WIN32
constexpr const char* programSuffix = ".exe";
#else
constexpr const char* programSuffix = "";
#endif

}  // namespace

// The order of the calls matters: buildDialog fills controls_, DoDataExchange takes the typed
// pointers from it, and connectControls and OnInitDialog then use those pointers without testing
// them.
CTABWELDGUIDlg::CTABWELDGUIDlg(PromptService& prompts, const QString& programPath, QWidget* parent)
    : QDialog(parent),
      prompts_(prompts),
      programPath_(programPath.isEmpty() ? QCoreApplication::applicationFilePath() : programPath),
      m_hIcon(applicationIcon()) {
    // These flags replace the whole set a QDialog starts with, so each title bar button wanted has
    // to be named.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);
    controls_ = buildDialog(*this, mainDialogTemplate, m_hIcon);
    DoDataExchange();
    connectControls();
    acceptFileDrops();
    OnInitDialog();
}

QWidget* CTABWELDGUIDlg::control(int id) const {
    const auto found = controls_.find(id);
    // Looking the ID up with find leaves the map unchanged; operator[] would add a null entry for
    // an unknown ID.
    return found == controls_.end() ? nullptr : found->second;
}

// Each cast gives nullptr when the ID is missing or the template built another widget class, so a
// control's class in the template has to agree with the one asked for here.
void CTABWELDGUIDlg::DoDataExchange() {
    m_editBasePath = qobject_cast<QLineEdit*>(control(IDC_BASE_PATH));
    m_editMasterPath = qobject_cast<QLineEdit*>(control(IDC_MASTER_PATH));
    m_listBaseColumns = qobject_cast<ColumnListView*>(control(IDC_BASE_COLUMNS));
    m_listMasterColumns = qobject_cast<ColumnListView*>(control(IDC_MASTER_COLUMNS));
    m_editOutputPath = qobject_cast<QLineEdit*>(control(IDC_OUTPUT_PATH));
    m_editCommandLine = qobject_cast<CommandLineEdit*>(control(IDC_COMMAND_LINE));
    m_listOutputColumns = qobject_cast<ColumnListView*>(control(IDC_OUTPUT_COLUMNS));
}

// Every control's signal and the handler it reaches, in one table.
void CTABWELDGUIDlg::connectControls() {
    // The signal clicked comes from the user's press or click(), not from setChecked(), so code
    // can set the radio buttons without running their handlers.
    auto clicked = [this](int id, void (CTABWELDGUIDlg::*handler)()) {
        connect(qobject_cast<QAbstractButton*>(control(id)), &QAbstractButton::clicked, this,
                handler);
    };
    // The signal textChanged also fires when code calls setText() with a different text, so these
    // handlers run for paths filled in by the program as well as typed ones.
    auto changed = [this](QLineEdit* edit, void (CTABWELDGUIDlg::*handler)()) {
        connect(edit, &QLineEdit::textChanged, this, handler);
    };
    auto doubleClicked = [this](ColumnListView* list, void (CTABWELDGUIDlg::*handler)()) {
        connect(list, &ColumnListView::listDoubleClicked, this, handler);
    };

    clicked(IDCANCEL, &CTABWELDGUIDlg::OnCancelCommand);
    clicked(IDC_BASE_BROWSE, &CTABWELDGUIDlg::OnBaseBrowse);
    clicked(IDC_MASTER_BROWSE, &CTABWELDGUIDlg::OnMasterBrowse);
    clicked(IDC_OUTPUT_BROWSE, &CTABWELDGUIDlg::OnOutputBrowse);
    clicked(IDC_COPY, &CTABWELDGUIDlg::OnCopyCommandLine);
    clicked(IDC_RUN, &CTABWELDGUIDlg::OnRun);
    clicked(IDC_KEY_SET, &CTABWELDGUIDlg::OnKeySet);
    doubleClicked(m_listBaseColumns, &CTABWELDGUIDlg::OnDblclkBaseColumns);
    doubleClicked(m_listMasterColumns, &CTABWELDGUIDlg::OnDblclkMasterColumns);
    clicked(IDC_KEY_CLEAR, &CTABWELDGUIDlg::OnKeyClear);
    clicked(IDC_BASE_TO_OUTPUT, &CTABWELDGUIDlg::OnBaseToOutput);
    clicked(IDC_MASTER_TO_OUTPUT, &CTABWELDGUIDlg::OnMasterToOutput);
    changed(m_editOutputPath, &CTABWELDGUIDlg::OnChangeOutputPath);
    changed(m_editBasePath, &CTABWELDGUIDlg::OnChangeBasePath);
    changed(m_editMasterPath, &CTABWELDGUIDlg::OnChangeMasterPath);
    clicked(IDC_OUTPUT_DELETE, &CTABWELDGUIDlg::OnOutputDelete);
    clicked(IDC_MATCHED_ONLY, &CTABWELDGUIDlg::OnMatchedOnly);
    clicked(IDC_ALL_BASE, &CTABWELDGUIDlg::OnAllBase);
    // Connected directly because this signal passes the key on to its handler, which the helpers
    // above, made for handlers without parameters, cannot take.
    connect(m_listOutputColumns, &ColumnListView::keyDown, this,
            &CTABWELDGUIDlg::OnKeydownOutputColumns);
    clicked(IDC_CLEAR, &CTABWELDGUIDlg::OnClear);
    clicked(IDC_BASE_SELECT_ALL, &CTABWELDGUIDlg::OnBaseSelectAll);
    clicked(IDC_BASE_SELECT_NONE, &CTABWELDGUIDlg::OnBaseSelectNone);
    clicked(IDC_MASTER_SELECT_ALL, &CTABWELDGUIDlg::OnMasterSelectAll);
    clicked(IDC_MASTER_SELECT_NONE, &CTABWELDGUIDlg::OnMasterSelectNone);
    clicked(IDC_OUTPUT_SELECT_ALL, &CTABWELDGUIDlg::OnOutputSelectAll);
    clicked(IDC_OUTPUT_SELECT_NONE, &CTABWELDGUIDlg::OnOutputSelectNone);
}

void CTABWELDGUIDlg::OnInitDialog() {
    // The About item lives in the context menu (createContextMenu): Linux
    // desktops offer programs no system menu to add it to.
    setWindowIcon(m_hIcon);

    matchedOnlyRadio = qobject_cast<QRadioButton*>(control(IDC_MATCHED_ONLY));
    allBaseRadio = qobject_cast<QRadioButton*>(control(IDC_ALL_BASE));
    matchedOnlyRadio->setChecked(true);
    allBaseRadio->setChecked(false);

    const std::pair<ColumnListView*, const DialogText*> lists[] = {
        {m_listBaseColumns, columnListTitles},
        {m_listMasterColumns, columnListTitles},
        {m_listOutputColumns, outputListTitles},
    };
    for (const auto& [list, titles] : lists) {
        // Adds the two styles to those the list already has instead of replacing them.
        list->setExtendedStyle(list->extendedStyle() | LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
        // With three titles before None, column runs from 0 to 2, which is also the range of
        // columnWidths.
        for (int column = 0; titles[column] != DialogText::None; ++column)
            list->insertColumn(column, dialogText(titles[column]), columnWidths[column]);
    }

    state_.nextKeyNumber = 1;
    state_.engineName = dialogTextUtf8(DialogText::EngineName);
    // The engine lies next to the running program, whatever its own name.
    const QString directory = QFileInfo(programPath_).absolutePath();
    // Ends in exactly one slash, so names can be appended directly: a program /opt/app/gui gives
    // /opt/app/, while one in the root directory already yields / and gets no second slash.
    state_.ownDirectory = pathBytes(directory.endsWith(u'/') ? directory : directory + u'/');
    state_.enginePath = state_.ownDirectory + state_.engineName + programSuffix;

    // Comes after the engine path and the join option have their starting values, so the first
    // command line is composed from a complete state.
    composeCommandLine();
    m_editBasePath->setFocus();
}

// Goes through prompts_ instead of opening a box itself, so whoever constructs the dialog decides
// how messages are shown and answered.
MessageAnswer CTABWELDGUIDlg::showMessage(DialogText text, MessageIcon icon,
                                          MessageButtons buttons) {
    return prompts_.messageBox(this, dialogText(text), dialogText(DialogText::MainCaption), icon,
                               buttons);
}

// The dialog is the menu's parent, so a menu the caller does not delete lives until the dialog is
// destroyed.
QMenu* CTABWELDGUIDlg::createContextMenu() {
    auto* menu = new QMenu(this);
    QAction* about = menu->addAction(dialogText(DialogText::AboutItem));
    connect(about, &QAction::triggered, this, [this] { OnSysCommand(IDM_ABOUTBOX); });
    return menu;
}

void CTABWELDGUIDlg::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = createContextMenu();
    // popup() returns at once, so the menu has to outlive this function; without this attribute
    // each right click would leave another menu behind until the dialog goes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void CTABWELDGUIDlg::OnSysCommand(int command) {
    // Every command from 0x0010 to 0x001F is the About command.
    if ((command & 0xFFF0) == IDM_ABOUTBOX) {
        CAboutDlg about(this);
        // exec() returns only when the box is closed, so it can live on the stack.
        about.exec();
    }
}

void CTABWELDGUIDlg::OnOkCommand() {}

// Names QDialog's reject() explicitly: the dialog's own override calls back into this function,
// and a plain reject() would recurse without end.
void CTABWELDGUIDlg::OnCancelCommand() { QDialog::reject(); }

// Enter does nothing anywhere, and Escape does not close the dialog: both
// end here whichever control had the focus.
void CTABWELDGUIDlg::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        OnOkCommand();
        // QDialog's own handling would press the default button on Enter; accepting the event here
        // without passing it on prevents that.
        event->accept();
        return;
    case Qt::Key_Escape:
        // Passing Escape on to QDialog would call reject() and close the dialog.
        event->accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

// Reached from the window's close button and Alt+F4 (and never from Escape,
// which keyPressEvent keeps).
// While the engine runs the dialog stays open until its output is shown.
void CTABWELDGUIDlg::reject() {
    // QDialog's close event calls reject() and keeps the window open if it is still visible
    // afterwards, so doing nothing here is enough to refuse the close.
    if (!engineRunning_) OnCancelCommand();
}

}  // namespace tabweld::gui
