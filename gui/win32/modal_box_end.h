// How the program's modal boxes (the About box, the engine output box) end:
// OK, Escape and the close box (the last two send IDCANCEL) each close the
// box, with that command as its result.
#pragma once

#include <windows.h>

namespace tabweld::gui::win32 {

// Ends `box` for an IDOK or IDCANCEL command (the WM_COMMAND's wParam);
// whether it did.
inline bool endOnOkOrCancel(HWND box, WPARAM command) {
    const int id = LOWORD(command);
    if (id != IDOK && id != IDCANCEL) return false;
    EndDialog(box, id);
    return true;
}

}  // namespace tabweld::gui::win32
