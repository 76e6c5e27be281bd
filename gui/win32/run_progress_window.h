// RunProgressWindow: the window of a lasting engine run (template
// IDD_RUN_PROGRESS), modeless and owned by the main dialog: "running", the
// phase, a bar (moving on its own while the part done is not known), the
// elapsed and the remaining time, and the stop button "中止". It shows what
// it is told (showState); it keeps no timer of its own. The button, Escape and the close box all ask to stop, once;
// the button is then disabled. The window stays until its owner closes it.
#pragma once

#include "run_progress.h"

#include <windows.h>

#include <functional>

namespace tabweld::gui::win32 {

class RunProgressWindow {
public:
    // Opens the window, shown, beside `owner`, off its 実行 and 終了. `stop`
    // runs when the user asks to stop.
    RunProgressWindow(HWND owner, std::function<void()> stop);
    ~RunProgressWindow();
    RunProgressWindow(const RunProgressWindow&) = delete;
    RunProgressWindow& operator=(const RunProgressWindow&) = delete;

    HWND window() const { return window_; }
    void showState(const ProgressDisplay& display);

private:
    static INT_PTR CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void showBar(std::optional<int> permille);

    HWND owner_;
    HWND window_ = nullptr;
    std::function<void()> stop_;
    bool moving_ = false;  // the bar is a marquee
};

}  // namespace tabweld::gui::win32
