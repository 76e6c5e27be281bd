// MainDialog: the main dialog window of TABWELDGUI.exe, created modeless from
// its template IDD_MAIN_DIALOG, with the shell's own handling: the About
// item of the system menu, the icon, the Enter and Escape keys (Escape in
// the message loop's deliverMessage), closing, the window's least size and
// the controls following its size. The controls' own commands arrive in
// onCommand (and their notifications as WM_NOTIFY in handle), where the
// dialog's view is to take them.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>

namespace tabweld::gui::win32 {

class GrowingLayout;

class MainDialog {
public:
    // Creates and shows the dialog. `closed` runs once its window is gone:
    // after "終了", the close box, Close on the system menu or Alt+F4.
    MainDialog(HINSTANCE instance, std::function<void()> closed);
    ~MainDialog();
    MainDialog(const MainDialog&) = delete;
    MainDialog& operator=(const MainDialog&) = delete;

    // The dialog's window; nullptr when it could not be created or is closed.
    HWND window() const { return window_; }

private:
    static INT_PTR CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR handle(UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR onInitDialog();
    INT_PTR onSysCommand(WPARAM command);
    INT_PTR onCommand(int id, int code);
    void onDestroyed();

    HINSTANCE instance_;
    HWND window_ = nullptr;
    HICON icon_ = nullptr;
    std::unique_ptr<GrowingLayout> layout_;
    std::function<void()> closed_;
};

// Handles one message taken from the thread's queue: the dialog keyboard
// (Tab, the arrow keys, Enter) for `dialog`, else the window's procedure.
// The Escape key is dropped for the dialog and its controls.
void deliverMessage(HWND dialog, MSG& message);

// Runs the thread's message loop, each message through deliverMessage,
// until the quit message; returns the quit message's exit code.
int runMessageLoop(HWND dialog);

}  // namespace tabweld::gui::win32
