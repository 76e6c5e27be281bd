// Dialogs open centred: the main dialog in the work area of its monitor,
// the About box over its owner, both kept inside that work area.
#pragma once

#include <windows.h>

namespace tabweld::gui::win32 {

// Moves `window` (WM_INITDIALOG) so that its centre is that of its owner, or
// of the work area when it has none or the owner is minimised.
void centerWindow(HWND window);

}  // namespace tabweld::gui::win32
