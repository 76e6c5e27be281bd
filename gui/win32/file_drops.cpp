// Dropped files: the panel under the drop point, and the paths.
#include "file_drops.h"

#include "resource.h"
#include "wide_text.h"

namespace tabweld::gui::win32 {

namespace {

// Gives the control's rectangle in the dialog's client coordinates, the same ones the drop point
// uses; the RECT is mapped as its two corner points.
RECT rectIn(HWND control, HWND dialog) {
    RECT r;
    GetWindowRect(control, &r);
    MapWindowPoints(HWND_DESKTOP, dialog, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// Push buttons, check boxes and group boxes share the Button class, so the type bits of the style
// must tell them apart.
bool isGroupBox(HWND control) {
    wchar_t name[16];
    GetClassNameW(control, name, 16);
    const LONG style = GetWindowLongW(control, GWL_STYLE);
    return lstrcmpiW(name, L"Button") == 0 && (style & BS_TYPEMASK) == BS_GROUPBOX;
}

}  // namespace

std::optional<PathBox> dropTarget(HWND dialog, POINT point) {
    const std::pair<int, PathBox> boxes[] = {
        {IDC_BASE_PATH, PathBox::Base}, {IDC_MASTER_PATH, PathBox::Master}, {IDC_OUTPUT_PATH, PathBox::Output}};
    for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        if (!isGroupBox(c)) continue;
        const RECT group = rectIn(c, dialog);
        if (!PtInRect(&group, point)) continue;
        for (const auto& [id, box] : boxes) {
            const RECT edit = rectIn(GetDlgItem(dialog, id), dialog);
            RECT common;
            // The overlap equals the path box only when that box lies wholly inside the group; a
            // group framing none of the three is passed over and the search goes on.
            if (IntersectRect(&common, &group, &edit) && EqualRect(&common, &edit)) return box;
        }
    }
    return std::nullopt;
}

// Leaves `drop` unreleased, for the caller to finish.
std::vector<std::string> droppedFiles(HDROP drop) {
    std::vector<std::string> paths;
    const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        // The length excludes the terminator: a 12-character path gets 13, then shrinks to the 12
        // copied.
        std::wstring path(DragQueryFileW(drop, i, nullptr, 0) + 1, L'\0');
        path.resize(DragQueryFileW(drop, i, path.data(), static_cast<UINT>(path.size())));
        if (!path.empty()) paths.push_back(utf8Text(path));
    }
    return paths;
}

}  // namespace tabweld::gui::win32
