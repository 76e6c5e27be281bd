// Radio buttons whose captions do not fit the width their template gives
// them in the dialog's font (MS UI Gothic, or the font standing in for it)
// grow to the right until they do, never beyond the group box that frames
// them: a caption is never cut.
#pragma once

#include <windows.h>

namespace tabweld::gui::win32 {

// Widens the radio buttons of `dialog` (WM_INITDIALOG, before the controls'
// places are taken for the layout).
void fitRadioCaptions(HWND dialog);

}  // namespace tabweld::gui::win32
