// PreviewWindow: creation and placing, what it shows, the preview's engine
// and timer, and the window's events.
#include "preview_window.h"

#include "dialog_preview.h"
#include "dialog_texts.h"
#include "resource.h"
#include "wide_text.h"

#include <commctrl.h>

#include <algorithm>
#include <utility>

namespace tabweld::gui::win32 {

namespace {

constexpr UINT reportMessage = WM_APP + 20;
constexpr UINT_PTR previewTimer = 0x7A10;

void setText(HWND window, int id, const std::string& text) {
    SetDlgItemTextW(window, id, wideText(text).c_str());
}

}  // namespace

PreviewWindow::PreviewWindow(HWND owner, DialogPreview& preview) : owner_(owner), preview_(preview) {
    // window_ is set by WM_INITDIALOG, inside this call; the window stays
    // hidden until the preview opens it.
    CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_PREVIEW), owner, procedure,
                       reinterpret_cast<LPARAM>(this));
    preview_.setView(this);
}

PreviewWindow::~PreviewWindow() {
    preview_.setView(nullptr);
    process_.reset();
    if (!window_) return;
    HWND window = window_;
    window_ = nullptr;
    SetWindowLongPtrW(window, DWLP_USER, 0);
    DestroyWindow(window);
}

void PreviewWindow::openPreview() {
    if (!window_) return;
    if (!placed_) {
        placed_ = true;
        place();
    }
    ShowWindow(window_, IsWindowVisible(window_) ? SW_SHOWNA : SW_SHOWNOACTIVATE);
}

// At its template's height and as wide as the main dialog: below the main
// dialog where the work area has the room; else above it; else beside it,
// right or left, as tall as it; else at the foot of the work area, over the
// dialog's lower edge (an owned window stays above its owner). Never cut
// short, never off the work area. It takes the dialog's icons.
void PreviewWindow::place() const {
    RECT frame{};
    GetWindowRect(owner_, &frame);
    RECT own{};
    GetWindowRect(window_, &own);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(owner_, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT room = monitor.rcWork;
    const int roomWidth = room.right - room.left;
    const int roomHeight = room.bottom - room.top;
    int width = std::min<int>(frame.right - frame.left, roomWidth);
    int height = std::min<int>(own.bottom - own.top, roomHeight);
    int left = frame.left;
    int top = frame.bottom;
    if (room.bottom - frame.bottom >= height) {
        // below
    } else if (frame.top - room.top >= height) {
        top = frame.top - height;
    } else if (room.right - frame.right >= width || frame.left - room.left >= width) {
        height = std::min<int>(std::max<int>(height, frame.bottom - frame.top), roomHeight);
        left = room.right - frame.right >= width ? frame.right : frame.left - width;
        top = frame.top;
    } else {
        // At the foot of the work area, over as little of the dialog as can be.
        top = room.bottom - height;
    }
    left = std::clamp<int>(left, room.left, room.right - width);
    top = std::clamp<int>(top, room.top, room.bottom - height);
    SetWindowPos(window_, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    for (WPARAM size : {ICON_BIG, ICON_SMALL})
        SendMessageW(window_, WM_SETICON, size, SendMessageW(owner_, WM_GETICON, size, 0));
}

void PreviewWindow::showPreview(const PreviewShown& shown) {
    if (!window_) return;
    running_ = shown.running;
    setText(window_, IDC_PREVIEW_BUTTON,
            dialogText(shown.running ? DialogText::PreviewStop : DialogText::PreviewRefresh));
    std::string status = shown.status;
    if (!shown.progress.empty()) status += "  " + shown.progress;
    setText(window_, IDC_PREVIEW_STATUS, status);
    setText(window_, IDC_PREVIEW_HINT, shown.hint);

    HWND table = GetDlgItem(window_, IDC_PREVIEW_TABLE);
    SendMessageW(table, WM_SETREDRAW, FALSE, 0);
    ListView_DeleteAllItems(table);
    while (ListView_DeleteColumn(table, 0)) {
    }
    for (std::size_t i = 0; i < shown.table.headings.size(); ++i) {
        std::wstring heading = wideText(shown.table.headings[i]);
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH;
        column.pszText = heading.data();
        column.cx = 80;
        SendMessageW(table, LVM_INSERTCOLUMNW, i, reinterpret_cast<LPARAM>(&column));
    }
    for (std::size_t row = 0; row < shown.table.rows.size(); ++row) {
        const std::vector<std::string>& cells = shown.table.rows[row];
        for (std::size_t i = 0; i < cells.size(); ++i) {
            std::wstring text = wideText(cells[i]);
            LVITEMW item{};
            item.mask = LVIF_TEXT;
            item.iItem = static_cast<int>(row);
            item.iSubItem = static_cast<int>(i);
            item.pszText = text.data();
            SendMessageW(table, i == 0 ? LVM_INSERTITEMW : LVM_SETITEMTEXTW, row,
                         reinterpret_cast<LPARAM>(&item));
        }
    }
    // Each column as wide as its widest text or its whole heading. The
    // header insets its texts by three edges on each side, which not every
    // list view counts in when it sizes a column to its heading.
    const int headingMargin = 2 * 3 * GetSystemMetrics(SM_CXEDGE) + 2;
    for (std::size_t i = 0; i < shown.table.headings.size(); ++i) {
        const int column = static_cast<int>(i);
        ListView_SetColumnWidth(table, column, LVSCW_AUTOSIZE_USEHEADER);
        const std::wstring heading = wideText(shown.table.headings[i]);
        const int headingWidth =
            static_cast<int>(SendMessageW(table, LVM_GETSTRINGWIDTHW, 0, reinterpret_cast<LPARAM>(heading.c_str()))) +
            headingMargin;
        if (ListView_GetColumnWidth(table, column) < headingWidth) ListView_SetColumnWidth(table, column, headingWidth);
    }
    SendMessageW(table, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(table, nullptr, TRUE);
}

// Each report is queued with its job; the window is posted one message
// when the queue stops being empty, so the queue of messages never fills.
bool PreviewWindow::startPreviewEngine(int job, const EngineLaunch& launch) {
    process_.reset();
    process_ = std::make_unique<EngineProcess>();
    const auto post = [this](Report report) {
        bool wasEmpty = false;
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            wasEmpty = reports_.empty();
            reports_.push_back(std::move(report));
        }
        if (wasEmpty && window_) PostMessageW(window_, reportMessage, 0, 0);
    };
    const bool started = process_->start(
        launch, [post, job](std::string_view bytes) { post(Report{job, std::string(bytes), false, std::nullopt}); },
        [post, job](const ProcessEnd& end) { post(Report{job, {}, false, end}); },
        [post, job](std::string_view bytes) { post(Report{job, std::string(bytes), true, std::nullopt}); });
    if (!started) process_.reset();
    return started;
}

// The engine object kills a process still running and waits for it.
void PreviewWindow::endPreviewEngine() { process_.reset(); }

void PreviewWindow::startPreviewTimer(int milliseconds) {
    if (window_) SetTimer(window_, previewTimer, static_cast<UINT>(milliseconds), nullptr);
}

void PreviewWindow::takeReports() {
    std::deque<Report> reports;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        reports.swap(reports_);
    }
    for (const Report& report : reports) {
        if (report.end)
            preview_.OnPreviewFinished(report.job, *report.end);
        else if (report.progress)
            preview_.OnPreviewProgress(report.job, report.bytes);
        else
            preview_.OnPreviewOutput(report.job, report.bytes);
    }
}

INT_PTR CALLBACK PreviewWindow::procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        auto* self = reinterpret_cast<PreviewWindow*>(lParam);
        SetWindowLongPtrW(window, DWLP_USER, lParam);
        self->window_ = window;
        SetWindowTextW(window, wideText(dialogText(DialogText::PreviewCaption)).c_str());
        setText(window, IDC_PREVIEW_BUTTON, dialogText(DialogText::PreviewRefresh));
        ListView_SetExtendedListViewStyle(GetDlgItem(window, IDC_PREVIEW_TABLE),
                                          LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
        return FALSE;
    }
    auto* self = reinterpret_cast<PreviewWindow*>(GetWindowLongPtrW(window, DWLP_USER));
    if (!self) return FALSE;
    switch (message) {
    case reportMessage:
        self->takeReports();
        return TRUE;
    case WM_TIMER:
        if (wParam != previewTimer) return FALSE;
        KillTimer(window, previewTimer);
        self->preview_.OnPreviewTimer();
        return TRUE;
    case WM_SIZE: {
        // The table takes the room below the texts; the button keeps to
        // the right edge.
        RECT client{};
        GetClientRect(window, &client);
        RECT table{};
        GetWindowRect(GetDlgItem(window, IDC_PREVIEW_TABLE), &table);
        MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&table), 2);
        RECT button{};
        GetWindowRect(GetDlgItem(window, IDC_PREVIEW_BUTTON), &button);
        MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&button), 2);
        const int margin = table.left;
        const int buttonWidth = button.right - button.left;
        SetWindowPos(GetDlgItem(window, IDC_PREVIEW_BUTTON), nullptr, client.right - margin - buttonWidth,
                     button.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        for (int id : {IDC_PREVIEW_STATUS, IDC_PREVIEW_HINT}) {
            RECT text{};
            GetWindowRect(GetDlgItem(window, id), &text);
            MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&text), 2);
            const int right = id == IDC_PREVIEW_STATUS ? client.right - 2 * margin - buttonWidth
                                                       : client.right - margin;
            SetWindowPos(GetDlgItem(window, id), nullptr, 0, 0, std::max<int>(0, right - text.left),
                         text.bottom - text.top, SWP_NOMOVE | SWP_NOZORDER);
        }
        SetWindowPos(GetDlgItem(window, IDC_PREVIEW_TABLE), nullptr, 0, 0,
                     std::max<int>(0, client.right - margin - table.left),
                     std::max<int>(0, client.bottom - margin - table.top), SWP_NOMOVE | SWP_NOZORDER);
        InvalidateRect(window, nullptr, TRUE);
        return TRUE;
    }
    case WM_CTLCOLORSTATIC:
        // The hint stands out from the counts above it.
        if (reinterpret_cast<HWND>(lParam) != GetDlgItem(window, IDC_PREVIEW_HINT)) return FALSE;
        SetTextColor(reinterpret_cast<HDC>(wParam), RGB(0xB0, 0x30, 0x00));
        SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_BTNFACE));
        return reinterpret_cast<INT_PTR>(GetSysColorBrush(COLOR_BTNFACE));
    case WM_COMMAND:
        if (LOWORD(wParam) == IDC_PREVIEW_BUTTON && HIWORD(wParam) == BN_CLICKED) {
            if (self->running_)
                self->preview_.OnPreviewStop();
            else
                self->preview_.OnPreviewRefresh();
            return TRUE;
        }
        if (LOWORD(wParam) == IDCANCEL) {
            // The close box and Escape hide the window.
            ShowWindow(window, SW_HIDE);
            self->preview_.OnPreviewClosed();
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

}  // namespace tabweld::gui::win32
