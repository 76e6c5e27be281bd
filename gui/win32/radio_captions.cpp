// Radio buttons widened to their captions.
#include "radio_captions.h"

#include <algorithm>
#include <string>

namespace tabweld::gui::win32 {

namespace {

DWORD buttonType(HWND control) {
    wchar_t name[16];
    if (GetClassNameW(control, name, 16) == 0 || lstrcmpiW(name, L"Button") != 0) return ~0u;
    return static_cast<DWORD>(GetWindowLongW(control, GWL_STYLE)) & BS_TYPEMASK;
}

bool isRadio(HWND control) {
    const DWORD type = buttonType(control);
    return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
}

RECT rectIn(HWND control, HWND dialog) {
    RECT r;
    GetWindowRect(control, &r);
    MapWindowPoints(HWND_DESKTOP, dialog, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

int dialogUnitsX(HWND dialog, int units) {
    RECT r{0, 0, units, 0};
    MapDialogRect(dialog, &r);
    return r.right;
}

// The right edge a control may reach: inside the group box that frames it,
// with the group box's own margin, or else the client area's.
LONG rightLimit(HWND dialog, const RECT& control) {
    RECT client;
    GetClientRect(dialog, &client);
    LONG limit = client.right;
    for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        if (buttonType(c) != BS_GROUPBOX) continue;
        const RECT group = rectIn(c, dialog);
        if (control.left >= group.left && control.right <= group.right && control.top >= group.top &&
            control.bottom <= group.bottom) {
            limit = std::min(limit, group.right - static_cast<LONG>(dialogUnitsX(dialog, 4)));
        }
    }
    return limit;
}

// Width of the caption in the control's font: the round box, the gap
// between box and text, and the text.
int captionWidth(HWND control, HWND dialog) {
    std::wstring caption(static_cast<size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
    caption.resize(static_cast<size_t>(GetWindowTextW(control, caption.data(), static_cast<int>(caption.size()))));
    HDC dc = GetDC(control);
    const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
    RECT text{};
    DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &text, DT_CALCRECT | DT_SINGLELINE);
    SelectObject(dc, old);
    ReleaseDC(control, dc);
    return GetSystemMetrics(SM_CXMENUCHECK) + dialogUnitsX(dialog, 4) + text.right;
}

}  // namespace

void fitRadioCaptions(HWND dialog) {
    for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        if (!isRadio(c)) continue;
        const RECT r = rectIn(c, dialog);
        const LONG width = r.right - r.left;
        const LONG room = rightLimit(dialog, r) - r.left;
        const LONG wanted = std::min(static_cast<LONG>(captionWidth(c, dialog)), room);
        if (wanted > width) {
            SetWindowPos(c, nullptr, 0, 0, wanted, r.bottom - r.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
}

}  // namespace tabweld::gui::win32
