// RunProgressWindow: creation, the elapsed time's tick, the stop request.
#include "run_progress_window.h"

#include "centered_window.h"
#include "dialog_texts.h"
#include "resource.h"
#include "wide_text.h"

#include <string>

namespace tabweld::gui::win32 {

namespace {

constexpr UINT_PTR tickTimer = 1;
constexpr UINT tickMs = 200;

void setText(HWND window, int id, DialogText text) {
    SetDlgItemTextW(window, id, wideText(dialogText(text)).c_str());
}

}  // namespace

RunProgressWindow::RunProgressWindow(HWND owner, ULONGLONG startTick, std::function<void()> stop)
    : owner_(owner), startTick_(startTick), stop_(std::move(stop)) {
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

INT_PTR CALLBACK RunProgressWindow::procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        auto* self = reinterpret_cast<RunProgressWindow*>(lParam);
        SetWindowLongPtrW(window, DWLP_USER, lParam);
        self->window_ = window;
        SetWindowTextW(window, wideText(dialogText(DialogText::MainCaption)).c_str());
        setText(window, IDC_RUN_TEXT, DialogText::RunningText);
        setText(window, IDCANCEL, DialogText::StopRun);
        self->showElapsed();
        SetTimer(window, tickTimer, tickMs, nullptr);
        centerWindow(window);
        return TRUE;  // the focus goes to the stop button
    }
    auto* self = reinterpret_cast<RunProgressWindow*>(GetWindowLongPtrW(window, DWLP_USER));
    if (!self) return FALSE;
    switch (message) {
    case WM_TIMER:
        if (wParam != tickTimer) return FALSE;
        self->showElapsed();
        return TRUE;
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

// Minutes, and seconds in two digits.
void RunProgressWindow::showElapsed() const {
    const ULONGLONG seconds = (GetTickCount64() - startTick_) / 1000;
    const std::string minutes = std::to_string(seconds / 60);
    const std::string rest = std::to_string(100 + seconds % 60).substr(1);
    SetDlgItemTextW(window_, IDC_RUN_ELAPSED,
                    wideText(formatText(DialogText::ElapsedTime, {minutes, rest})).c_str());
}

}  // namespace tabweld::gui::win32
