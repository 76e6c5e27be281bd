// GrowingLayout: the main dialog's controls placed for the window's size.
#include "growing_layout.h"

#include "main_dialog_layout.h"
#include "resource.h"

#include <algorithm>
#include <span>

namespace tabweld::gui::win32 {

namespace {

// A control's ID as the template gives it: IDC_STATIC reads back as 0xFFFF
// or -1, depending on the template's form.
int templateId(HWND control) {
    const int id = GetDlgCtrlID(control);
    return (id & 0xFFFF) == 0xFFFF ? IDC_STATIC : id;
}

SIZE windowSize(const RECT& r) { return {r.right - r.left, r.bottom - r.top}; }

}  // namespace

GrowingLayout::GrowingLayout(HWND dialog) : dialog_(dialog) {
    scale_ = scale();
    RECT client;
    GetClientRect(dialog, &client);
    baseClient_ = windowSize(client);

    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        RECT r;
        GetWindowRect(child, &r);
        MapWindowPoints(HWND_DESKTOP, dialog, reinterpret_cast<POINT*>(&r), 2);
        controls_.push_back({child, r, growthOf(controls_.size(), templateId(child))});
    }
}

// Each control's growth is the one its template line gives it (the table
// generated from the main dialog's template, in the template's order, which
// is the order of the dialog's child windows).
GrowingLayout::Growth GrowingLayout::growthOf(size_t index, int id) {
    const std::span<const layout::Control> controls = layout::mainDialog.controls;
    // A control that is not where the table expects it keeps its place.
    if (index >= controls.size() || controls[index].id != id) return {0, 0, 0, 0};
    const layout::ControlGrowth& g = controls[index].growth;
    return {g.x, g.y, g.width, g.height};
}

SIZE GrowingLayout::scale() const {
    RECT span{0, 0, 1000, 1000};
    MapDialogRect(dialog_, &span);
    return {span.right, span.bottom};
}

void GrowingLayout::place(const RECT& area) const {
    const int dx = std::max(0, static_cast<int>(area.right - area.left - baseClient_.cx));
    const int dy = std::max(0, static_cast<int>(area.bottom - area.top - baseClient_.cy));
    HDWP positions = BeginDeferWindowPos(static_cast<int>(controls_.size()));
    for (const Placed& p : controls_) {
        const Growth& g = p.growth;
        const int x = area.left + p.base.left + dx * g.x / 4;
        const int y = area.top + p.base.top + dy * g.y / 4;
        const int width = p.base.right - p.base.left + dx * g.width / 4;
        const int height = p.base.bottom - p.base.top + dy * g.height / 4;
        const UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
        if (positions) {
            positions = DeferWindowPos(positions, p.control, nullptr, x, y, width, height, flags);
        } else {
            SetWindowPos(p.control, nullptr, x, y, width, height, flags);
        }
    }
    if (positions) EndDeferWindowPos(positions);
    // Group boxes leave their old frames behind when they grow.
    RedrawWindow(dialog_, &area, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void GrowingLayout::rescale() {
    const SIZE now = scale();
    if (now.cx == scale_.cx && now.cy == scale_.cy) return;
    auto scaleX = [&](LONG v) { return static_cast<LONG>(MulDiv(v, now.cx, scale_.cx)); };
    auto scaleY = [&](LONG v) { return static_cast<LONG>(MulDiv(v, now.cy, scale_.cy)); };
    for (Placed& p : controls_) {
        p.base = {scaleX(p.base.left), scaleY(p.base.top), scaleX(p.base.right), scaleY(p.base.bottom)};
    }
    baseClient_ = {scaleX(baseClient_.cx), scaleY(baseClient_.cy)};
    scale_ = now;
}

}  // namespace tabweld::gui::win32
