// TABWELDGUI.exe's entry point: the common controls, the main dialog and
// the message loop, which ends when the dialog is closed.
#include <windows.h>
#include <commctrl.h>

#include "main_dialog.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);

    tabweld::gui::win32::MainDialog dialog(instance, [] { PostQuitMessage(0); });
    if (!dialog.window()) return 1;
    return tabweld::gui::win32::runMessageLoop(dialog.window());
}
