// Win32DialogView: the table of the controls' events and the controller's
// handlers, and the view the controller drives.
#include "win32_dialog_view.h"

#include "about_box.h"
#include "file_drops.h"
#include "resource.h"
#include "wide_text.h"

#include <commctrl.h>
#include <shellapi.h>

namespace tabweld::gui::win32 {

namespace {

// Joins one dialog's controls to a DialogController, in both directions. Window messages enter
// through handleMessage, which offers them first to runHost_ and then finds the controller's
// handler by control id in the constant tables below. The controller answers by calling the view's
// methods, which set or read the controls, open prompts or pass run requests on to runHost_. Text
// is converted on this border: UTF-8 with LF on the controller's side, UTF-16 with CR LF in the
// command line box. settingPath_ links the two directions, so that a path the program sets is not
// reported back as typed.
constexpr int pathEditIds[] = {IDC_BASE_PATH, IDC_MASTER_PATH, IDC_OUTPUT_PATH};
// Position carries meaning: entry i here, in selectAllHandlers and in lists_ is the same list, and
// ColumnList's values index lists_. A list moved in one must move in all of them.
constexpr int listIds[] = {IDC_BASE_COLUMNS, IDC_MASTER_COLUMNS, IDC_OUTPUT_COLUMNS};
// Ctrl+A in each list: its select-all handler.
constexpr void (DialogController::*selectAllHandlers[])() = {&DialogController::OnBaseSelectAll,
                                                             &DialogController::OnMasterSelectAll,
                                                             &DialogController::OnOutputSelectAll};

// A tool tip for the whole of `control`, shown as a balloon-less tip that
// may wrap its lines.
HWND addToolTip(HWND dialog, HWND control, const std::wstring& text) {
    // The dialog is the owner of this popup, so Windows destroys the tip together with the dialog.
    // TTS_ALWAYSTIP lets it appear even while the dialog is not the active window.
    HWND tip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, dialog,
                               nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!tip) return nullptr;
    // A width makes the tip honour the text's line break.
    SendMessageW(tip, TTM_SETMAXTIPWIDTH, 0, 600);
    // lpszText is a non-const pointer, hence a writable copy of the text.
    std::wstring shown = text;
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    // TTF_IDISHWND makes uId a window handle, so the tool is the whole control and needs no
    // rectangle. TTF_SUBCLASS lets the tip watch the control's mouse messages itself, with no
    // relaying from the dialog.
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = dialog;
    tool.uId = reinterpret_cast<UINT_PTR>(control);
    tool.lpszText = shown.data();
    SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    return tip;
}

// Line breaks as an edit control and the clipboard keep them (CR LF), and
// as the controller keeps them (LF).
std::wstring withCrLf(std::wstring_view text) {
    std::wstring converted;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A CR goes in only where the LF has none before it, so text already in CR LF form passes
        // unchanged: "a\nb\r\nc" becomes "a\r\nb\r\nc". The test for i == 0 keeps text[i - 1]
        // inside the string.
        if (text[i] == L'\n' && (i == 0 || text[i - 1] != L'\r')) converted += L'\r';
        converted += text[i];
    }
    return converted;
}

std::wstring withoutCr(std::wstring text) {
    std::wstring converted;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only the CR of a CR LF pair is dropped: "a\r\nb\rc" becomes "a\nb\rc". A CR at the very
        // end has no LF after it and stays.
        if (text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n') continue;
        converted += text[i];
    }
    return converted;
}

std::wstring windowText(HWND window) {
    // One place more than the length leaves room for the terminating null, which GetWindowTextW
    // writes but does not count. For "abcde" the buffer is 6, the call returns 5 and resize cuts
    // the null off. An empty window gives 0 and so an empty string.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

// The buttons and the handler each one's click reaches.
using Handler = void (DialogController::*)();
struct ButtonHandler {
    int id;
    Handler handler;
};
// Looked up by id, so the order is free. Escape also arrives as IDCANCEL, and Enter as the default
// button's id, both with the code 0 that BN_CLICKED has, so the keys take the same way as a click.
constexpr ButtonHandler buttonHandlers[] = {
    {IDOK, &DialogController::OnOkCommand},
    {IDCANCEL, &DialogController::OnCancelCommand},
    {IDC_BASE_BROWSE, &DialogController::OnBaseBrowse},
    {IDC_MASTER_BROWSE, &DialogController::OnMasterBrowse},
    {IDC_OUTPUT_BROWSE, &DialogController::OnOutputBrowse},
    {IDC_COPY, &DialogController::OnCopyCommandLine},
    {IDC_RUN, &DialogController::OnRun},
    {IDC_KEY_SET, &DialogController::OnKeySet},
    {IDC_KEY_CLEAR, &DialogController::OnKeyClear},
    {IDC_BASE_TO_OUTPUT, &DialogController::OnBaseToOutput},
    {IDC_MASTER_TO_OUTPUT, &DialogController::OnMasterToOutput},
    {IDC_OUTPUT_DELETE, &DialogController::OnOutputDelete},
    {IDC_MATCHED_ONLY, &DialogController::OnMatchedOnly},
    {IDC_ALL_BASE, &DialogController::OnAllBase},
    {IDC_CLEAR, &DialogController::OnClear},
    {IDC_BASE_SELECT_ALL, &DialogController::OnBaseSelectAll},
    {IDC_BASE_SELECT_NONE, &DialogController::OnBaseSelectNone},
    {IDC_MASTER_SELECT_ALL, &DialogController::OnMasterSelectAll},
    {IDC_MASTER_SELECT_NONE, &DialogController::OnMasterSelectNone},
    {IDC_OUTPUT_SELECT_ALL, &DialogController::OnOutputSelectAll},
    {IDC_OUTPUT_SELECT_NONE, &DialogController::OnOutputSelectNone},
};

// The path boxes and the handler each one's change reaches.
using ChangeHandler = void (DialogController::*)(const std::string&);
// Parallel to pathEditIds: onCommand uses the index of the box found there to pick the handler
// here.
constexpr ChangeHandler changeHandlers[] = {&DialogController::OnChangeBasePath,
                                            &DialogController::OnChangeMasterPath,
                                            &DialogController::OnChangeOutputPath};

}  // namespace

// Members are built in the order the class declares them, not the order written here. preview_
// calls controller_.preview() while being built, so controller_ must stay declared ahead of it.
Win32DialogView::Win32DialogView(HWND dialog, DialogPrompts& prompts, FolderStore& folders,
                                 const std::string& programPath, std::function<void()> close)
    : dialog_(dialog),
      prompts_(prompts),
      close_(std::move(close)),
      lists_{std::make_unique<VirtualListView>(GetDlgItem(dialog, IDC_BASE_COLUMNS), ListKind::FileColumns),
             std::make_unique<VirtualListView>(GetDlgItem(dialog, IDC_MASTER_COLUMNS), ListKind::FileColumns),
             std::make_unique<VirtualListView>(GetDlgItem(dialog, IDC_OUTPUT_COLUMNS), ListKind::OutputItems)},
      controller_(*this, folders, programPath),
      runHost_(dialog, controller_),
      preview_(dialog, controller_.preview()) {
    // No limit below Windows' own on the length of a path or a command line.
    for (int id : pathEditIds) SendDlgItemMessageW(dialog_, id, EM_SETLIMITTEXT, 0, 0);
    SendDlgItemMessageW(dialog_, IDC_COMMAND_LINE, EM_SETLIMITTEXT, 0, 0);
    DragAcceptFiles(dialog_, TRUE);
    // What the box's hand edits are for, where the user meets it.
    commandLineTip_ = addToolTip(dialog_, GetDlgItem(dialog_, IDC_COMMAND_LINE),
                                 wideText(dialogText(DialogText::CommandLineTip)));
    // Comes last because the controller may fill the boxes and lists from here on, and they are
    // then complete, with their text limits lifted.
    controller_.OnInitDialog();
}

// The box's value is the index into pathEditIds, so the table must keep the order of PathBox.
HWND Win32DialogView::pathEdit(PathBox box) const {
    return GetDlgItem(dialog_, pathEditIds[static_cast<std::size_t>(box)]);
}

VirtualListView& Win32DialogView::listView(ColumnList list) { return *lists_[static_cast<std::size_t>(list)]; }

const VirtualListView& Win32DialogView::listView(ColumnList list) const {
    return *lists_[static_cast<std::size_t>(list)];
}

// True means the message was dealt with and `result` holds the dialog procedure's answer. The run
// host goes first, and what it takes never reaches the switch.
bool Win32DialogView::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result) {
    if (runHost_.handleMessage(message, wParam, lParam, result)) return true;
    switch (message) {
    case WM_COMMAND:
        // Set before the outcome is known: when onCommand returns false, `result` is TRUE all the
        // same and counts for nothing.
        result = TRUE;
        return onCommand(LOWORD(wParam), HIWORD(wParam));
    case WM_NOTIFY:
        return onNotify(*reinterpret_cast<const NMHDR*>(lParam), result);
    case WM_DROPFILES:
        onDropFiles(reinterpret_cast<HDROP>(wParam));
        result = TRUE;
        return true;
    case WM_QUERYENDSESSION:
        // A dialog procedure's own return value only says that the message was handled. The answer
        // to this one, TRUE for "the session may end", has to go through DWLP_MSGRESULT.
        SetWindowLongPtrW(dialog_, DWLP_MSGRESULT, TRUE);
        result = TRUE;
        return true;
    case WM_ENDSESSION:
        result = TRUE;
        // A zero wParam means the session is not ending after all, so a run goes on untouched.
        if (!wParam) return true;
        // Windows may end the program once this returns: a run still on is
        // stopped here, the engine waited for within its grace period, and
        // the dialog closes without showing anything more.
        controller_.OnProgramEnding();
        closeDialog();
        return true;
    default:
        return false;
    }
}

bool Win32DialogView::onCommand(int id, int code) {
    for (std::size_t box = 0; box < std::size(pathEditIds); ++box) {
        if (id != pathEditIds[box]) continue;
        // EN_CHANGE also comes when setPathText fills the box. settingPath_ is true then, and the
        // controller does not hear of its own text as if the user had typed it.
        if (code != EN_CHANGE || settingPath_) return false;
        (controller_.*changeHandlers[box])(utf8Text(windowText(GetDlgItem(dialog_, id))));
        return true;
    }
    // Changes in the command line box end here: nothing follows its edits as they happen, and
    // commandLine() reads the box when asked.
    if (code != BN_CLICKED) return false;
    for (const ButtonHandler& button : buttonHandlers) {
        if (button.id != id) continue;
        (controller_.*button.handler)();
        return true;
    }
    return false;
}

bool Win32DialogView::onNotify(const NMHDR& header, INT_PTR& result) {
    const auto id = static_cast<int>(header.idFrom);
    for (std::size_t list = 0; list < std::size(listIds); ++list) {
        if (id != listIds[list]) continue;
        switch (header.code) {
        case LVN_GETDISPINFOW:
            // The NMHDR is the first member of the larger structure, so its address is that of the
            // whole. The const is cast off because the answer is written into the notification
            // itself.
            lists_[list]->fillDisplayInfo(*const_cast<NMLVDISPINFOW*>(reinterpret_cast<const NMLVDISPINFOW*>(&header)));
            result = TRUE;
            return true;
        case NM_DBLCLK:
            // The output list's double-click takes the list view's own
            // handling. The notification's result stays 0.
            if (id == IDC_BASE_COLUMNS) controller_.OnDblclkBaseColumns();
            else if (id == IDC_MASTER_COLUMNS) controller_.OnDblclkMasterColumns();
            else return false;
            result = TRUE;
            return true;
        // The 0x8000 bit of GetKeyState is set while a key is down. Alt must be up because AltGr
        // arrives as Ctrl and Alt together and would otherwise select everything.
        case LVN_KEYDOWN:
            // Ctrl+A: every row of the list, as its 全選択 does.
            if (reinterpret_cast<const NMLVKEYDOWN&>(header).wVKey == 'A' && (GetKeyState(VK_CONTROL) & 0x8000) &&
                !(GetKeyState(VK_MENU) & 0x8000)) {
                (controller_.*selectAllHandlers[list])();
                result = TRUE;
                return true;
            }
            // Other keys matter for the output list alone. There, an A without Ctrl arrives as
            // ListKey::Other, and Delete as ListKey::Delete.
            if (id != IDC_OUTPUT_COLUMNS) return false;
            controller_.OnKeydownOutputColumns(
                reinterpret_cast<const NMLVKEYDOWN&>(header).wVKey == VK_DELETE ? ListKey::Delete : ListKey::Other);
            result = TRUE;
            return true;
        default:
            return false;
        }
    }
    return false;
}

// A file dropped on a panel is offered to the controller for that panel.
void Win32DialogView::onDropFiles(HDROP drop) {
    POINT at{};
    DragQueryPoint(drop, &at);
    const std::optional<PathBox> box = dropTarget(dialog_, at);
    // The paths must be read out before DragFinish, which frees the memory behind `drop`. The
    // return for a drop outside the panels comes after it, so that memory is freed in that case
    // too.
    const std::vector<std::string> paths = droppedFiles(drop);
    DragFinish(drop);
    if (!box) return;
    SetForegroundWindow(dialog_);
    controller_.OnDropPaths(*box, paths);
}

void Win32DialogView::setPathText(PathBox box, const std::string& text) {
    // The edit box sends EN_CHANGE from inside SetWindowTextW, before that call returns, so the
    // flag needs to stand around this one call only.
    settingPath_ = true;
    SetWindowTextW(pathEdit(box), wideText(text).c_str());
    settingPath_ = false;
}

void Win32DialogView::setPathEnabled(PathBox box, bool enabled) { EnableWindow(pathEdit(box), enabled); }

void Win32DialogView::showRows(ColumnList list, const std::vector<ListRow>& rows) { listView(list).showRows(rows); }

void Win32DialogView::appendRows(ColumnList list, const std::vector<ListRow>& rows) {
    listView(list).appendRows(rows);
}

std::vector<int> Win32DialogView::selectedRows(ColumnList list) const { return listView(list).selectedRows(); }

void Win32DialogView::selectAllRows(ColumnList list) {
    // With TRUE as lParam, wParam is the handle of the control to focus. Unlike a bare SetFocus,
    // this message also keeps the dialog's default button mark right. An empty list still gets the
    // focus, although selectAll then does nothing.
    SendMessageW(dialog_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(listView(list).window()), TRUE);
    listView(list).selectAll();
}

void Win32DialogView::deselectAllRows(ColumnList list) { listView(list).deselectAll(); }

void Win32DialogView::selectRow(ColumnList list, int row) { listView(list).selectRow(row); }

// The list keeps the other file's columns, greyed, with the texts it is
// given in its content column's title and its tool tip.
void Win32DialogView::setColumnsOfOtherFile(ColumnList list, const OtherFileTexts& texts) {
    // An empty file name means the list shows its own file's columns again, and the tip is then
    // taken away.
    listView(list).showAsOtherFile(!texts.file.empty(), wideText(texts.columnTitle), wideText(texts.toolTip));
}

void Win32DialogView::setCommandLine(const std::string& text) {
    SetDlgItemTextW(dialog_, IDC_COMMAND_LINE, withCrLf(wideText(text)).c_str());
}

std::string Win32DialogView::commandLine() const {
    return utf8Text(withoutCr(windowText(GetDlgItem(dialog_, IDC_COMMAND_LINE))));
}

void Win32DialogView::setLeftJoin(bool leftJoin) {
    // CheckDlgButton changes just the button it names, so both of the pair are set to keep exactly
    // one checked.
    CheckDlgButton(dialog_, IDC_MATCHED_ONLY, leftJoin ? BST_UNCHECKED : BST_CHECKED);
    CheckDlgButton(dialog_, IDC_ALL_BASE, leftJoin ? BST_CHECKED : BST_UNCHECKED);
}

// As Unicode text, lines ended by CR LF.
bool Win32DialogView::copyToClipboard(const std::string& text) {
    if (!OpenClipboard(dialog_)) return false;
    const std::wstring wide = withCrLf(wideText(text));
    bool handed = false;
    // Makes the dialog the clipboard's owner, which SetClipboardData needs. The former contents
    // are gone from here on, even if the allocation below fails and false is returned.
    EmptyClipboard();
    // The clipboard wants a movable block, and the text in it must end with a null: "ab" takes 3
    // characters, 6 bytes. The block is unlocked before it is handed over.
    if (HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, (wide.size() + 1) * sizeof(wchar_t))) {
        if (void* bytes = GlobalLock(block)) {
            std::copy(wide.c_str(), wide.c_str() + wide.size() + 1, static_cast<wchar_t*>(bytes));
            GlobalUnlock(block);
            handed = SetClipboardData(CF_UNICODETEXT, block) != nullptr;
        }
        // Handed over, the block is the clipboard's.
        if (!handed) GlobalFree(block);
    }
    CloseClipboard();
    return handed;
}

MessageAnswer Win32DialogView::showMessage(const std::string& text, const std::string& caption,
                                           MessageIcon icon, MessageButtons buttons) {
    // With SystemPrompts behind it this returns only after the user has answered. The message box
    // runs a message loop meanwhile, so handleMessage, and through it the controller, can be
    // entered again before this call is over.
    return prompts_.messageBox(dialog_, wideText(text), wideText(caption), icon, buttons);
}

void Win32DialogView::showEngineOutput(const std::string& text, const std::string& caption) {
    prompts_.showEngineOutput(dialog_, wideText(text), wideText(caption));
}

std::optional<std::string> Win32DialogView::chooseFile(const std::string& filter, const std::string& startFolder) {
    const std::optional<std::wstring> chosen =
        prompts_.chooseOpenFile(dialog_, wideText(filter), wideText(startFolder));
    // No choice stays distinct from a path: nullopt is passed on as it came, not turned into an
    // empty string.
    if (!chosen) return std::nullopt;
    return utf8Text(*chosen);
}

void Win32DialogView::showAbout() { showAboutBox(dialog_); }

void Win32DialogView::closeDialog() {
    // Calling an empty std::function throws, so a view given no close action does nothing here.
    if (close_) close_();
}

// This and the run calls below go to the same runHost_ that handleMessage asks first, so one
// object both starts things for a run and sees the dialog's messages before the view does.
void Win32DialogView::setRunning(bool running) { runHost_.setRunning(running); }

bool Win32DialogView::startEngine(const EngineLaunch& launch) { return runHost_.startEngine(launch); }

bool Win32DialogView::askEngineToEnd() { return runHost_.askEngineToEnd(); }

void Win32DialogView::killEngine() { runHost_.killEngine(); }

bool Win32DialogView::endEngineNow(int graceMs) { return runHost_.endEngineNow(graceMs); }

void Win32DialogView::startTimer(RunTimer timer, int milliseconds) { runHost_.startTimer(timer, milliseconds); }

void Win32DialogView::showProgress(bool shown) { runHost_.showProgress(shown); }

void Win32DialogView::showProgressState(const ProgressDisplay& display) {
    runHost_.showProgressState(display);
}

}  // namespace tabweld::gui::win32
