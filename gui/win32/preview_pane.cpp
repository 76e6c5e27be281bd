// PreviewPane: creation, the line and the table placed in the pane, what it
// shows, the preview's engine and timer, and the pane's buttons.
#include "preview_pane.h"

#include "dialog_preview.h"
#include "dialog_texts.h"
#include "resource.h"
#include "wide_text.h"

#include <commctrl.h>

#include <algorithm>
#include <string>
#include <utility>

namespace tabweld::gui::win32 {

namespace {

constexpr UINT reportMessage = WM_APP + 20;
constexpr UINT_PTR previewTimer = 0x7A10;

void setText(HWND window, int id, const std::string& text) {
    SetDlgItemTextW(window, id, wideText(text).c_str());
}

RECT rectIn(HWND control, HWND parent) {
    RECT r{};
    GetWindowRect(control, &r);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// The height the text of `control` takes, in its own font, wrapped at
// `width` as a static control wraps it.
int wrappedHeight(HWND control, int width) {
    const int length = GetWindowTextLengthW(control);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    GetWindowTextW(control, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(length));
    HDC dc = GetDC(control);
    HGDIOBJ font = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
    RECT r{0, 0, width, 0};
    DrawTextW(dc, text.c_str(), length, &r, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EDITCONTROL);
    SelectObject(dc, font);
    ReleaseDC(control, dc);
    return r.bottom - r.top;
}

}  // namespace

PreviewPane::PreviewPane(HWND dialog, DialogPreview& preview)
    : preview_(preview) {
    // window_ is set by WM_INITDIALOG, inside this call. A child dialog: it
    // comes after the main dialog's controls in tab order.
    CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_PREVIEW), dialog, procedure,
                       reinterpret_cast<LPARAM>(this));
    reports_ = std::make_unique<EngineReports>(window_, reportMessage);
    preview_.setView(this);
}

PreviewPane::~PreviewPane() {
    preview_.setView(nullptr);
    reports_.reset();
    if (!window_) return;
    HWND window = window_;
    window_ = nullptr;
    SetWindowLongPtrW(window, DWLP_USER, 0);
    DestroyWindow(window);
}

SIZE PreviewPane::units(int width, int height) const {
    RECT r{0, 0, width, height};
    if (window_) MapDialogRect(window_, &r);
    return {r.right, r.bottom};
}

int PreviewPane::lineHeight() const { return units(0, 20).cy; }

SIZE PreviewPane::leastSize() const { return units(200, 100); }

SIZE PreviewPane::wantedSize() const { return units(387, 150); }

// The fold button at the left of the line and the button at its right, the
// state line between them; the table below, over the rest of the pane.
// Folded, the hint shares the line with the state and both end in an
// ellipsis where they do not fit; unfolded, the hint has a row of its own
// below the line, where it wraps: two lines high, or as high as its text
// takes up to four lines (an explanation of keys that do not match, with
// the master's duplicates after it, takes three).
void PreviewPane::arrange() const {
    if (!window_) return;
    RECT client{};
    GetClientRect(window_, &client);
    const RECT fold = rectIn(GetDlgItem(window_, IDC_PREVIEW_FOLD), window_);
    const RECT button = rectIn(GetDlgItem(window_, IDC_PREVIEW_BUTTON), window_);
    const int margin = fold.left;
    const int textLeft = units(22, 0).cx;
    const int textTop = units(0, 6).cy;
    const int textHeight = units(0, 9).cy;
    const int buttonWidth = button.right - button.left;
    const int buttonLeft = std::max<int>(textLeft, client.right - margin - buttonWidth);
    SetWindowPos(GetDlgItem(window_, IDC_PREVIEW_BUTTON), nullptr, buttonLeft, button.top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    const int room = std::max<int>(0, buttonLeft - margin - textLeft);
    HWND hint = GetDlgItem(window_, IDC_PREVIEW_HINT);
    const bool hasHint = GetWindowTextLengthW(hint) > 0;
    const bool hintRow = hasHint && !folded_;
    const int statusWidth = hasHint && !hintRow ? room * 3 / 5 : room;
    SetWindowPos(GetDlgItem(window_, IDC_PREVIEW_STATUS), nullptr, textLeft, textTop, statusWidth, textHeight,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    const LONG_PTR style = GetWindowLongPtrW(hint, GWL_STYLE);
    SetWindowLongPtrW(hint, GWL_STYLE, hintRow ? style & ~SS_ENDELLIPSIS : style | SS_ENDELLIPSIS);
    int tableTop = units(0, 20).cy;
    if (hintRow) {
        const int width = std::max<int>(0, client.right - margin - textLeft);
        const int height = std::clamp(wrappedHeight(hint, width), 2 * textHeight, 4 * textHeight);
        SetWindowPos(hint, nullptr, textLeft, tableTop, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
        tableTop += height + units(0, 3).cy;
    } else {
        SetWindowPos(hint, nullptr, textLeft + statusWidth + margin, textTop,
                     std::max(0, room - statusWidth - margin), textHeight, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    SetWindowPos(GetDlgItem(window_, IDC_PREVIEW_TABLE), nullptr, margin, tableTop,
                 std::max<int>(0, client.right - 2 * margin), std::max<int>(0, client.bottom - margin - tableTop),
                 SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(window_, nullptr, TRUE);
}

void PreviewPane::setPreviewFolded(bool folded) {
    if (!window_) return;
    folded_ = folded;
    HWND table = GetDlgItem(window_, IDC_PREVIEW_TABLE);
    // A table that had the focus gives it to the fold button on the line.
    if (folded && GetFocus() == table) SetFocus(GetDlgItem(window_, IDC_PREVIEW_FOLD));
    ShowWindow(table, folded ? SW_HIDE : SW_SHOWNA);
    setText(window_, IDC_PREVIEW_FOLD, dialogText(folded ? DialogText::PreviewUnfold : DialogText::PreviewFold));
    arrange();
    if (foldListener_) foldListener_(folded);
}

void PreviewPane::showPreview(const PreviewShown& shown) {
    if (!window_) return;
    setText(window_, IDC_PREVIEW_BUTTON, shown.button);
    setText(window_, IDC_PREVIEW_STATUS, shown.statusLine);
    setText(window_, IDC_PREVIEW_HINT, shown.hint);
    arrange();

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

// Each report carries its job, so the preview knows an ended engine's late
// ones.
bool PreviewPane::startPreviewEngine(int job, const EngineLaunch& launch) {
    return reports_->start(launch, preview_.handlersFor(job));
}

void PreviewPane::endPreviewEngine() { reports_->end(); }

void PreviewPane::startPreviewTimer(int milliseconds) {
    if (window_) SetTimer(window_, previewTimer, static_cast<UINT>(milliseconds), nullptr);
}

INT_PTR CALLBACK PreviewPane::procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        auto* self = reinterpret_cast<PreviewPane*>(lParam);
        SetWindowLongPtrW(window, DWLP_USER, lParam);
        self->window_ = window;
        SetWindowTextW(window, wideText(dialogText(DialogText::PreviewCaption)).c_str());
        setText(window, IDC_PREVIEW_BUTTON, dialogText(DialogText::PreviewRefresh));
        setText(window, IDC_PREVIEW_FOLD, dialogText(DialogText::PreviewFold));
        ListView_SetExtendedListViewStyle(GetDlgItem(window, IDC_PREVIEW_TABLE),
                                          LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
        return FALSE;  // the focus stays where it is
    }
    auto* self = reinterpret_cast<PreviewPane*>(GetWindowLongPtrW(window, DWLP_USER));
    if (!self) return FALSE;
    switch (message) {
    case reportMessage:
        if (self->reports_) self->reports_->deliver();
        return TRUE;
    case WM_TIMER:
        if (wParam != previewTimer) return FALSE;
        KillTimer(window, previewTimer);
        self->preview_.OnPreviewTimer();
        return TRUE;
    case WM_SIZE:
        self->arrange();
        return TRUE;
    case WM_CTLCOLORSTATIC:
        // The hint stands out from the counts beside it.
        if (reinterpret_cast<HWND>(lParam) != GetDlgItem(window, IDC_PREVIEW_HINT)) return FALSE;
        SetTextColor(reinterpret_cast<HDC>(wParam), RGB(0xB0, 0x30, 0x00));
        SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_BTNFACE));
        return reinterpret_cast<INT_PTR>(GetSysColorBrush(COLOR_BTNFACE));
    case WM_COMMAND:
        if (HIWORD(wParam) != BN_CLICKED) return FALSE;
        if (LOWORD(wParam) == IDC_PREVIEW_BUTTON) {
            self->preview_.OnPreviewButton();
            return TRUE;
        }
        if (LOWORD(wParam) == IDC_PREVIEW_FOLD) {
            if (self->preview_.folded())
                self->preview_.OnPreviewUnfold();
            else
                self->preview_.OnPreviewFold();
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

}  // namespace tabweld::gui::win32
