// The About box (template IDD_ABOUTBOX), opened from the system menu of the
// main dialog. Its OK button, Escape and its close box close it.
#pragma once

#include <windows.h>

namespace tabweld::gui::win32 {

// Runs the About box modally, owned by `owner`; returns when it is closed.
void showAboutBox(HWND owner);

}  // namespace tabweld::gui::win32
