// Files dropped from Explorer on the main dialog (WM_DROPFILES): which
// panel a drop point falls in, and the dropped files' paths.
#pragma once

#include "dialog_view.h"

#include <windows.h>
#include <shellapi.h>

#include <optional>
#include <string>
#include <vector>

namespace tabweld::gui::win32 {

// The panel whose group box (the one framing its path box) holds `point`
// (client coordinates of `dialog`), if any.
std::optional<PathBox> dropTarget(HWND dialog, POINT point);

// The dropped files' full paths as UTF-8, in the order of the drop.
std::vector<std::string> droppedFiles(HDROP drop);

}  // namespace tabweld::gui::win32
