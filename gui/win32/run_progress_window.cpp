// RunProgressWindow: creation, the texts and the bar it is told,
// the stop request.
#include "run_progress_window.h"

#include "dialog_texts.h"
#include "resource.h"
#include "wide_text.h"
#include "window_placement.h"

#include <commctrl.h>

#include <algorithm>
#include <string>
#include <vector>

namespace tabweld::gui::win32 {

namespace {

// The bar's range: the part done in thousandths.
constexpr int barEnd = 1000;
// How often a moving bar's block steps on.
constexpr UINT marqueeStepMs = 30;

void setText(HWND window, int id, const std::string& text) {
    SetDlgItemTextW(window, id, wideText(text).c_str());
}

Rect screenRect(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

// Beside the owner, never over its 実行 and 終了, as the window placement
// puts it.
void placeBesideOwner(HWND window, HWND owner) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(owner ? owner : window, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT& work = monitor.rcWork;
    std::vector<Rect> keepClear;
    for (int id : {IDC_RUN, IDCANCEL})
        if (HWND button = owner ? GetDlgItem(owner, id) : nullptr) keepClear.push_back(screenRect(button));
    const Rect own = screenRect(window);
    const Rect at = placeProgress(owner ? screenRect(owner) : own, keepClear,
                                  {work.left, work.top, work.right - work.left, work.bottom - work.top},
                                  {own.width, own.height});
    SetWindowPos(window, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

RunProgressWindow::RunProgressWindow(HWND owner, std::function<void()> stop)
    : owner_(owner), stop_(std::move(stop)) {
    // window_ is set by WM_INITDIALOG, inside this call.
    CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_RUN_PROGRESS), owner, procedure,
                       reinterpret_cast<LPARAM>(this));
    if (window_) ShowWindow(window_, SW_SHOW);
}

RunProgressWindow::~RunProgressWindow() {
    if (!window_) return;
    HWND window = window_;
    window_ = nullptr;
    SetWindowLongPtrW(window, DWLP_USER, 0);
    // Activation goes back to the owner rather than to another program's
    // window.
    if (GetActiveWindow() == window && IsWindowEnabled(owner_)) SetActiveWindow(owner_);
    DestroyWindow(window);
}

void RunProgressWindow::showState(const ProgressDisplay& display) {
    if (!window_) return;
    setText(window_, IDC_RUN_PHASE, display.phase);
    showBar(display.permille);
    setText(window_, IDC_RUN_ELAPSED, display.elapsed);
    setText(window_, IDC_RUN_REMAINING, display.remaining);
}

// A part known sets the bar; none makes it a marquee, whose block moves on
// its own.
void RunProgressWindow::showBar(std::optional<int> permille) {
    HWND bar = GetDlgItem(window_, IDC_RUN_BAR);
    const bool moving = !permille.has_value();
    if (moving != moving_) {
        moving_ = moving;
        const LONG_PTR style = GetWindowLongPtrW(bar, GWL_STYLE);
        SetWindowLongPtrW(bar, GWL_STYLE, moving ? style | PBS_MARQUEE : style & ~LONG_PTR{PBS_MARQUEE});
        SendMessageW(bar, PBM_SETMARQUEE, moving ? TRUE : FALSE, marqueeStepMs);
    }
    if (permille) SendMessageW(bar, PBM_SETPOS, static_cast<WPARAM>(std::clamp(*permille, 0, barEnd)), 0);
}

INT_PTR CALLBACK RunProgressWindow::procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        auto* self = reinterpret_cast<RunProgressWindow*>(lParam);
        SetWindowLongPtrW(window, DWLP_USER, lParam);
        self->window_ = window;
        SetWindowTextW(window, wideText(dialogText(DialogText::MainCaption)).c_str());
        setText(window, IDC_RUN_TEXT, dialogText(DialogText::RunningText));
        setText(window, IDCANCEL, dialogText(DialogText::StopRun));
        SendDlgItemMessageW(window, IDC_RUN_BAR, PBM_SETRANGE32, 0, barEnd);
        self->showBar(std::nullopt);
        placeBesideOwner(window, self->owner_);
        return TRUE;  // the focus goes to the stop button
    }
    auto* self = reinterpret_cast<RunProgressWindow*>(GetWindowLongPtrW(window, DWLP_USER));
    if (!self) return FALSE;
    switch (message) {
    case WM_COMMAND:
        // The stop button, Escape and the close box; asked once.
        if (LOWORD(wParam) != IDCANCEL) return FALSE;
        if (HWND button = GetDlgItem(window, IDCANCEL); IsWindowEnabled(button)) {
            EnableWindow(button, FALSE);
            if (self->stop_) self->stop_();
        }
        return TRUE;
    default:
        return FALSE;
    }
}

}  // namespace tabweld::gui::win32
