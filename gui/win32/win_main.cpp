// TABWELDGUI.exe's entry point: the common controls, the main dialog with
// Windows' own prompts and the folder kept in the registry, and the message
// loop, which ends when the dialog is closed.
#include <windows.h>
#include <commctrl.h>

#include "main_dialog.h"
#include "registry_folder_store.h"
#include "system_prompts.h"
#include "wide_text.h"

#include <string>

namespace {

// The running program's full file name, however long.
std::wstring programPath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length < path.size()) return path.substr(0, length);
        path.resize(path.size() * 2);
    }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);

    tabweld::gui::win32::SystemPrompts prompts;
    tabweld::gui::win32::RegistryFolderStore folders;
    tabweld::gui::win32::MainDialog dialog(
        instance, {prompts, folders, tabweld::gui::utf8Text(programPath())}, [] { PostQuitMessage(0); });
    if (!dialog.window()) return 1;
    return tabweld::gui::win32::runMessageLoop(dialog.window());
}
