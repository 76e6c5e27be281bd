// MainDialog: the main dialog window of TABWELDGUI.exe, created modeless from
// its template IDD_MAIN_DIALOG, with the shell's own handling: the About
// item of the system menu, the icon, the Escape key (in the message loop's
// deliverMessage), closing once the controller asks for it, and the window
// with its preview pane: where it opens, the pane beside or below the
// controls and folded or not, the least size, and the controls and the
// pane following its size, all as the window placement decides
// (window_placement.h). Everything else (the
// controls' commands and notifications, dropped files, the engine run's
// messages) goes to its view, Win32DialogView, and through it to the
// dialog's controller.
#pragma once

#include "dialog_prompts.h"
#include "remembered_folder.h"
#include "window_placement.h"

#include <windows.h>

#include <functional>
#include <memory>
#include <string>

namespace tabweld::gui::win32 {

class GrowingLayout;
class Win32DialogView;

// What the main dialog works with besides its window.
struct MainDialogServices {
    DialogPrompts& prompts;
    FolderStore& folders;
    // The running program's full file name (UTF-8); the engine is looked
    // for in its directory.
    std::string programPath;
};

class MainDialog {
public:
    // Creates and shows the dialog. `closed` runs once its window is gone:
    // after "終了", the close box, Close on the system menu or Alt+F4, or
    // the end of the session.
    MainDialog(HINSTANCE instance, MainDialogServices services, std::function<void()> closed);
    ~MainDialog();
    MainDialog(const MainDialog&) = delete;
    MainDialog& operator=(const MainDialog&) = delete;

    // The dialog's window; nullptr when it could not be created or is closed.
    HWND window() const { return window_; }
    // The dialog's view (and through it its controller); nullptr when the
    // window is gone.
    Win32DialogView* view() const { return view_.get(); }

private:
    static INT_PTR CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR handle(UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR dispatch(UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR onInitDialog();
    INT_PTR OnSysCommand(WPARAM command);
    void onDestroyed();
    // The window's parts in pixels at its present font and frame.
    WindowParts parts() const;
    // Sizes and places the window as it opens; the pane's first fold.
    void planWindow();
    // The pane was folded or unfolded.
    void onFolded(bool folded);
    // The controls in their block and the pane in the rest (WM_SIZE).
    void arrange();

    HINSTANCE instance_;
    MainDialogServices services_;
    HWND window_ = nullptr;
    HICON icon_ = nullptr;
    std::unique_ptr<GrowingLayout> layout_;
    PaneSide side_ = PaneSide::Right;
    bool folded_ = false;
    bool planned_ = false;
    Size paneBefore_;  // the pane's size when it was last unfolded
    std::unique_ptr<Win32DialogView> view_;
    std::function<void()> closed_;
    // The controller asks to close from inside a handler; the window goes
    // once the outermost message being handled is done.
    int depth_ = 0;
    bool closeRequested_ = false;
};

// Handles one message taken from the thread's queue: the dialog keyboard
// (Tab, the arrow keys, Enter) for `dialog`, and for a modeless dialog box
// of the program (the progress window), else the window's procedure. The
// Escape key is dropped for the main dialog and its controls.
void deliverMessage(HWND dialog, MSG& message);

// Runs the thread's message loop, each message through deliverMessage,
// until the quit message; returns the quit message's exit code.
int runMessageLoop(HWND dialog);

}  // namespace tabweld::gui::win32
