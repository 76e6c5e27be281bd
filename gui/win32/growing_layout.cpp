// GrowingLayout: the main dialog's controls placed for the window's size.
#include "growing_layout.h"

#include "resource.h"

#include <algorithm>
#include <iterator>

namespace tabweld::gui::win32 {

namespace {

// Extra width goes half to the left column (base and output file) and half
// to the right one (master file, options, command line); extra height half
// to the upper row and half to the lower one. In quarters:
constexpr int H = 2;  // half
constexpr int Q = 1;  // a quarter
constexpr int A = 4;  // all

// Every control of the main dialog's template, in the template's order
// (which is the order of the dialog's child windows).
struct ControlGrowth {
    int id;
    int x, y, width, height;
};
constexpr ControlGrowth controlGrowth[] = {
    {IDC_BASE_PATH, 0, 0, H, 0},
    {IDC_BASE_BROWSE, H, 0, 0, 0},
    {IDC_BASE_COLUMNS, 0, 0, H, H},
    {IDC_BASE_SELECT_ALL, 0, H, 0, 0},
    {IDC_BASE_SELECT_NONE, 0, H, 0, 0},
    {IDC_BASE_TO_OUTPUT, H, H, 0, 0},
    {IDC_MASTER_PATH, H, 0, H, 0},
    {IDC_MASTER_BROWSE, A, 0, 0, 0},
    {IDC_MASTER_COLUMNS, H, 0, H, H},
    {IDC_MASTER_SELECT_ALL, H, H, 0, 0},
    {IDC_MASTER_SELECT_NONE, H, H, 0, 0},
    {IDC_MASTER_TO_OUTPUT, A, H, 0, 0},
    // The key buttons stay between the two lists, level with their middle.
    {IDC_KEY_SET, H, Q, 0, 0},
    {IDC_KEY_CLEAR, H, Q, 0, 0},
    {IDC_OUTPUT_PATH, 0, H, H, 0},
    {IDC_OUTPUT_BROWSE, H, H, 0, 0},
    {IDC_OUTPUT_COLUMNS, 0, H, H, H},
    {IDC_OUTPUT_SELECT_ALL, 0, A, 0, 0},
    {IDC_OUTPUT_SELECT_NONE, 0, A, 0, 0},
    {IDC_OUTPUT_DELETE, H, A, 0, 0},
    {IDC_MATCHED_ONLY, H, H, 0, 0},
    {IDC_ALL_BASE, H, H, 0, 0},
    {IDC_COMMAND_LINE, H, H, H, H},
    {IDC_CLEAR, H, A, 0, 0},
    {IDC_COPY, 3 * Q, A, 0, 0},
    {IDC_RUN, A, A, 0, 0},
    {IDCANCEL, A, A, 0, 0},
    // The group boxes: base, output, master, command line, options.
    {IDC_STATIC, 0, 0, H, H},
    {IDC_STATIC, 0, H, H, H},
    {IDC_STATIC, H, 0, H, H},
    {IDC_STATIC, H, H, H, H},
    {IDC_STATIC, H, H, H, 0},
};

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

GrowingLayout::Growth GrowingLayout::growthOf(size_t index, int id) {
    // A control that is not where the table expects it keeps its place.
    if (index >= std::size(controlGrowth) || controlGrowth[index].id != id) return {0, 0, 0, 0};
    const ControlGrowth& g = controlGrowth[index];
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
