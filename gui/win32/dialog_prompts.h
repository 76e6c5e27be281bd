// DialogPrompts: the modal windows the main dialog opens for the
// controller (message boxes, the engine's output, the file-open dialog),
// behind one interface: SystemPrompts (system_prompts.h) shows Windows' own,
// and tests put scripted answers in their place.
#pragma once

#include "dialog_view.h"

#include <windows.h>

#include <optional>
#include <string>

namespace tabweld::gui::win32 {

class DialogPrompts {
public:
    virtual ~DialogPrompts() = default;

    // A message box owned by `owner`; the button pressed (Ok for an OK box).
    virtual MessageAnswer messageBox(HWND owner, const std::wstring& text, const std::wstring& caption,
                                     MessageIcon icon, MessageButtons buttons) = 0;

    // The engine's output `text`, owned by `owner`: a box that scrolls, in
    // a fixed-width font, with OK.
    virtual void showEngineOutput(HWND owner, const std::wstring& text, const std::wstring& caption) = 0;

    // The file-open dialog, owned by `owner`, first showing `startFolder`
    // (empty: the current folder), listing `filter` (pairs of a description
    // and a pattern, each ended by |, the list by another |), and taking the
    // name of a file that does not exist yet. The chosen file's full path,
    // or nothing when the user cancelled.
    virtual std::optional<std::wstring> chooseOpenFile(HWND owner, const std::wstring& filter,
                                                       const std::wstring& startFolder) = 0;
};

}  // namespace tabweld::gui::win32
