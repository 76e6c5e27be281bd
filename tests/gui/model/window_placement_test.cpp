// Window placement, over a table of screens: the main window opens in the
// work area with its title bar on it, the pane on a side where it fits (or
// folded), the pane's rectangle clear of the controls' block whatever the
// client size and fold, the fold toggled without moving off the work area,
// and the progress window beside the dialog, never over 実行 or 終了.
#include "window_placement.h"

#include "case_name.h"

#include <gtest/gtest.h>

#include <array>
#include <ostream>

namespace tabweld::gui {

std::ostream& operator<<(std::ostream& out, const Rect& r) {
    return out << "(" << r.x << "," << r.y << " " << r.width << "x" << r.height << ")";
}

namespace {

using tabweld::gui::test::caseName;

// The main dialog's template (387 x 325 dialog units) at a font's base
// units, and its 実行 and 終了 buttons in it.
struct Scale {
    int baseX, baseY;  // pixels per 4 and per 8 dialog units
    int frame, titleBar;
};
constexpr Scale at100{6, 13, 8, 31};
constexpr Scale at150{9, 19, 11, 45};

int px(int units, int base, int per) { return units * base / per; }

WindowParts partsAt(const Scale& s) {
    WindowParts parts;
    parts.block = {px(387, s.baseX, 4), px(325, s.baseY, 8)};
    parts.frame = {s.frame, s.titleBar, s.frame, s.frame};
    parts.paneLeast = {px(200, s.baseX, 4), px(100, s.baseY, 8)};
    parts.paneWanted = {px(387, s.baseX, 4), px(150, s.baseY, 8)};
    parts.foldedHeight = px(16, s.baseY, 8);
    return parts;
}

// 実行 and 終了 in client coordinates.
std::array<Rect, 2> runAndExit(const Scale& s) {
    return {Rect{px(321, s.baseX, 4), px(274, s.baseY, 8), px(50, s.baseX, 4), px(16, s.baseY, 8)},
            Rect{px(321, s.baseX, 4), px(303, s.baseY, 8), px(50, s.baseX, 4), px(16, s.baseY, 8)}};
}

struct ScreenCase {
    const char* name;
    Rect workArea;
    Scale scale;
    PaneSide side;
    bool folded;
    bool fitsWhole;  // the whole window fits in the work area
};

class WindowPlacementTest : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(WindowPlacementTest, OpensOnTheWorkAreaWithThePaneClearOfTheControls) {
    const ScreenCase& c = GetParam();
    const WindowParts parts = partsAt(c.scale);
    const WindowPlan plan = planWindow(c.workArea, parts);
    EXPECT_EQ(plan.side, c.side);
    EXPECT_EQ(plan.folded, c.folded);
    if (c.fitsWhole) { EXPECT_TRUE(c.workArea.contains(plan.window)) << plan.window; }
    // The title bar is on the work area, from its left end on.
    EXPECT_GE(plan.window.x, c.workArea.x);
    EXPECT_GE(plan.window.y, c.workArea.y);
    EXPECT_LE(plan.window.y + parts.frame.top, c.workArea.bottom());
    EXPECT_LT(plan.window.x, c.workArea.right());

    const Size client{plan.window.width - parts.frame.width(), plan.window.height - parts.frame.height()};
    const Size least = leastClient(parts, plan.side, plan.folded);
    EXPECT_GE(client.width, least.width);
    EXPECT_GE(client.height, least.height);

    // At the first size, larger, and folded and unfolded: the block holds
    // the template's controls, the pane never meets them, both in the
    // client area.
    for (const bool folded : {plan.folded, !plan.folded}) {
        const Size first = leastClient(parts, plan.side, folded);
        for (const Size size : {first, Size{first.width + 300, first.height + 200}}) {
            const ClientLayout layout = layoutClient(size, parts, plan.side, folded);
            const Rect whole{0, 0, size.width, size.height};
            EXPECT_TRUE(whole.contains(layout.block));
            EXPECT_TRUE(whole.contains(layout.pane));
            EXPECT_GE(layout.block.width, parts.block.width);
            EXPECT_GE(layout.block.height, parts.block.height);
            EXPECT_FALSE(layout.pane.intersects(layout.block)) << layout.pane << layout.block;
            if (folded) { EXPECT_EQ(layout.pane.height, parts.foldedHeight); }
            if (!folded) {
                EXPECT_GE(layout.pane.width, parts.paneLeast.width);
                EXPECT_GE(layout.pane.height, parts.paneLeast.height);
            }
            // Beside, the block keeps the template's width and the pane
            // takes the extra; below, the same with the heights.
            if (!folded && plan.side == PaneSide::Right) { EXPECT_EQ(layout.block.width, parts.block.width); }
            if (!folded && plan.side == PaneSide::Below) { EXPECT_EQ(layout.block.height, parts.block.height); }
        }
    }

    // Folding and unfolding keep the window on the work area (where it fits
    // there) and the block at its size.
    const ClientLayout now = layoutClient(client, parts, plan.side, plan.folded);
    const Rect toggled = windowAfterFold(plan.window, c.workArea, parts, plan.side, !plan.folded,
                                         {now.block.width, now.block.height}, parts.paneWanted);
    EXPECT_GE(toggled.x, c.workArea.x);
    EXPECT_GE(toggled.y, c.workArea.y);
    if (toggled.width <= c.workArea.width && toggled.height <= c.workArea.height) {
        EXPECT_TRUE(c.workArea.contains(toggled)) << toggled;
    }
    const ClientLayout after = layoutClient(
        {toggled.width - parts.frame.width(), toggled.height - parts.frame.height()}, parts, plan.side, !plan.folded);
    EXPECT_GE(after.block.width, plan.side == PaneSide::Right && plan.folded ? parts.block.width : now.block.width);
    EXPECT_GE(after.block.height, parts.block.height);

    // The progress window: beside the dialog where there is room, on the
    // work area, never over 実行 or 終了.
    std::array<Rect, 2> keepClear = runAndExit(c.scale);
    for (Rect& r : keepClear) {
        r.x += plan.window.x + parts.frame.left;
        r.y += plan.window.y + parts.frame.top;
    }
    const Size progress{px(240, c.scale.baseX, 4) + parts.frame.width(),
                        px(76, c.scale.baseY, 8) + parts.frame.height()};
    const Rect placed = placeProgress(plan.window, keepClear, c.workArea, progress);
    EXPECT_EQ(placed.width, progress.width);
    EXPECT_TRUE(c.workArea.contains(placed)) << placed;
    for (const Rect& r : keepClear) EXPECT_FALSE(placed.intersects(r)) << placed << " covers " << r;
}

INSTANTIATE_TEST_SUITE_P(
    Screens, WindowPlacementTest,
    ::testing::Values(
        // A task bar of 40 pixels at the foot.
        ScreenCase{"Screen1366x768", {0, 0, 1366, 728}, at100, PaneSide::Right, false, true},
        ScreenCase{"Screen1280x1024", {0, 0, 1280, 984}, at100, PaneSide::Right, false, true},
        ScreenCase{"Screen1920x1080At150", {0, 0, 1920, 1032}, at150, PaneSide::Right, false, true},
        // The dialog alone is taller than the work area.
        ScreenCase{"Screen1366x768At150", {0, 0, 1366, 720}, at150, PaneSide::Right, true, false},
        // A second monitor right of the first; a task bar on the left.
        ScreenCase{"SecondMonitor", {1920, 0, 1280, 984}, at100, PaneSide::Right, false, true},
        ScreenCase{"TaskBarOnTheLeft", {62, 0, 1304, 768}, at100, PaneSide::Right, false, true},
        // Narrow and tall: below.
        ScreenCase{"Portrait", {0, 0, 768, 1326}, at100, PaneSide::Below, false, true},
        // Room for the block and its line, not for the pane.
        ScreenCase{"JustTheDialog", {0, 0, 850, 600}, at100, PaneSide::Below, true, true},
        ScreenCase{"TooSmall", {0, 0, 800, 560}, at150, PaneSide::Below, true, false}),
    caseName);

// A progress window that finds no room beside the dialog goes over it, but
// off its two buttons and, where it can, off its title bar (the close box
// stays in reach); one that finds room goes beside, level with it.
TEST(ProgressPlacementTest, BesideWhereThereIsRoomElseOffTheButtons) {
    const Rect work{0, 0, 1366, 728};
    const Rect dialog{100, 50, 600, 560};
    const std::array<Rect, 2> buttons{Rect{580, 500, 75, 26}, Rect{580, 546, 75, 26}};
    EXPECT_EQ(placeProgress(dialog, buttons, work, {380, 160}), (Rect{700, 50, 380, 160}));

    const Rect wide{0, 0, 1366, 728};
    const std::array<Rect, 2> right{Rect{1200, 600, 75, 26}, Rect{1200, 650, 75, 26}};
    const Rect placed = placeProgress(wide, right, work, {380, 160});
    EXPECT_TRUE(work.contains(placed));
    for (const Rect& r : right) EXPECT_FALSE(placed.intersects(r));
    EXPECT_FALSE(placed.intersects(Rect{0, 0, 1366, 30})) << placed;
}

}  // namespace
}  // namespace tabweld::gui
