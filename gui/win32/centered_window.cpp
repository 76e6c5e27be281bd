// Dialogs centred over their owner or in the work area.
#include "centered_window.h"

#include <algorithm>

namespace tabweld::gui::win32 {

void centerWindow(HWND window) {
    HWND owner = GetWindow(window, GW_OWNER);
    if (owner && (IsIconic(owner) || !IsWindowVisible(owner))) owner = nullptr;

    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(owner ? owner : window, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT area = monitor.rcWork;
    RECT around = area;
    if (owner) GetWindowRect(owner, &around);

    RECT r;
    GetWindowRect(window, &r);
    const LONG width = r.right - r.left;
    const LONG height = r.bottom - r.top;
    LONG x = (around.left + around.right - width) / 2;
    LONG y = (around.top + around.bottom - height) / 2;
    // Inside the work area; a window larger than it keeps its top left corner
    // (and so its title bar) on the screen.
    x = std::max(area.left, std::min(x, area.right - width));
    y = std::max(area.top, std::min(y, area.bottom - height));
    SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace tabweld::gui::win32
