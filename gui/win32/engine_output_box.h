// The box that shows what the engine printed (template IDD_ENGINE_OUTPUT):
// the text read-only in a fixed-width font, sized to the text within
// bounds and scrolling beyond them, and OK. OK, Escape and the close box
// close it.
#pragma once

#include <windows.h>

#include <string>

namespace tabweld::gui::win32 {

// Runs the box modally, owned by `owner`; returns when it is closed.
void showEngineOutputBox(HWND owner, const std::wstring& text, const std::wstring& caption);

}  // namespace tabweld::gui::win32
