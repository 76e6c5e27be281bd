// RunProgressWindow: the window of a lasting engine run (template
// IDD_RUN_PROGRESS), modeless and owned by the main dialog: "running", the
// time elapsed since it opened, and the stop button "中止". The button,
// Escape and the close box all ask to stop, once; the button is then
// disabled. The window stays until its owner closes it.
#pragma once

#include <windows.h>

#include <functional>

namespace tabweld::gui::win32 {

class RunProgressWindow {
public:
    // Opens the window, shown, over `owner`. `startTick` is when the run
    // started (GetTickCount64); `stop` runs when the user asks to stop.
    RunProgressWindow(HWND owner, ULONGLONG startTick, std::function<void()> stop);
    ~RunProgressWindow();
    RunProgressWindow(const RunProgressWindow&) = delete;
    RunProgressWindow& operator=(const RunProgressWindow&) = delete;

    HWND window() const { return window_; }

private:
    static INT_PTR CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void showElapsed() const;

    HWND owner_;
    HWND window_ = nullptr;
    ULONGLONG startTick_;
    std::function<void()> stop_;
};

}  // namespace tabweld::gui::win32
