// SystemPrompts: Windows' message box, the engine output box and the
// common file-open dialog.
#include "system_prompts.h"

#include "engine_output_box.h"

#include <commdlg.h>

#include <vector>

namespace tabweld::gui::win32 {

namespace {

UINT iconStyle(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Information: return MB_ICONINFORMATION;
    case MessageIcon::Warning: return MB_ICONWARNING;
    case MessageIcon::Question: return MB_ICONQUESTION;
    case MessageIcon::Error: return MB_ICONERROR;
    case MessageIcon::None: break;
    }
    return 0;
}

// The longest path the dialog takes back: Windows' own limit for a path.
constexpr DWORD longestPath = 32768;

}  // namespace

MessageAnswer SystemPrompts::messageBox(HWND owner, const std::wstring& text, const std::wstring& caption,
                                        MessageIcon icon, MessageButtons buttons) {
    const UINT style = iconStyle(icon) | (buttons == MessageButtons::YesNo ? MB_YESNO : MB_OK);
    const int pressed = MessageBoxW(owner, text.c_str(), caption.c_str(), style);
    if (buttons == MessageButtons::Ok) return MessageAnswer::Ok;
    return pressed == IDYES ? MessageAnswer::Yes : MessageAnswer::No;
}

void SystemPrompts::showEngineOutput(HWND owner, const std::wstring& text, const std::wstring& caption) {
    showEngineOutputBox(owner, text, caption);
}

// Open mode also for the output file: without OFN_FILEMUSTEXIST and
// OFN_PATHMUSTEXIST the dialog takes the name of a file not there yet.
std::optional<std::wstring> SystemPrompts::chooseOpenFile(HWND owner, const std::wstring& filter,
                                                          const std::wstring& startFolder) {
    std::wstring filters = filter;
    for (wchar_t& c : filters) {
        if (c == L'|') c = L'\0';
    }
    filters += L'\0';  // the list ends with an empty pair
    std::vector<wchar_t> file(longestPath, L'\0');
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = filters.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = file.data();
    dialog.nMaxFile = longestPath;
    dialog.lpstrInitialDir = startFolder.empty() ? nullptr : startFolder.c_str();
    // The current directory stays: relative paths in the boxes go on naming
    // the files they named, for the dialog and the engine alike.
    dialog.Flags = OFN_HIDEREADONLY | OFN_EXPLORER | OFN_ENABLESIZING | OFN_NOCHANGEDIR;
    if (!GetOpenFileNameW(&dialog)) return std::nullopt;
    return std::wstring(file.data());
}

}  // namespace tabweld::gui::win32
