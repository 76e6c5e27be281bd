// SystemPrompts: DialogPrompts as Windows shows them: MessageBoxW, the
// engine output box (engine_output_box.h) and GetOpenFileNameW.
#pragma once

#include "dialog_prompts.h"

namespace tabweld::gui::win32 {

class SystemPrompts final : public DialogPrompts {
public:
    MessageAnswer messageBox(HWND owner, const std::wstring& text, const std::wstring& caption,
                             MessageIcon icon, MessageButtons buttons) override;
    void showEngineOutput(HWND owner, const std::wstring& text, const std::wstring& caption) override;
    std::optional<std::wstring> chooseOpenFile(HWND owner, const std::wstring& filter,
                                               const std::wstring& startFolder) override;
};

}  // namespace tabweld::gui::win32
