// Window placement: the side and fold of the preview pane, the main
// window's first rectangle, the client area's rectangles, and the progress
// window's place.
#include "window_placement.h"

#include <algorithm>
#include <array>
#include <vector>

namespace tabweld::gui {

namespace {

Size withFrame(Size client, const FrameSizes& frame) {
    return {client.width + frame.width(), client.height + frame.height()};
}

// `window` moved (not sized) into the work area as far as it goes; a window
// larger than the work area keeps its top left corner, and so its title
// bar, in it.
Rect fitted(Rect window, const Rect& workArea) {
    window.x = std::max(workArea.x, std::min(window.x, workArea.right() - window.width));
    window.y = std::max(workArea.y, std::min(window.y, workArea.bottom() - window.height));
    return window;
}

}  // namespace

Size leastClient(const WindowParts& parts, PaneSide side, bool folded) {
    const Size block = parts.block;
    if (folded) return {block.width, block.height + parts.foldedHeight};
    if (side == PaneSide::Right)
        return {block.width + parts.paneLeast.width, std::max(block.height, parts.paneLeast.height)};
    return {std::max(block.width, parts.paneLeast.width), block.height + parts.paneLeast.height};
}

WindowPlan planWindow(const Rect& workArea, const WindowParts& parts) {
    const int roomWidth = workArea.width - parts.frame.width();
    const int roomHeight = workArea.height - parts.frame.height();
    auto fits = [&](Size client) { return client.width <= roomWidth && client.height <= roomHeight; };

    WindowPlan plan;
    Size client;
    if (fits(leastClient(parts, PaneSide::Right, false))) {
        plan.side = PaneSide::Right;
        client = leastClient(parts, PaneSide::Right, false);
        // The pane takes the width it wants where there is room for it.
        const int paneWidth = std::clamp(parts.paneWanted.width, parts.paneLeast.width,
                                         roomWidth - parts.block.width);
        client.width = parts.block.width + paneWidth;
    } else if (fits(leastClient(parts, PaneSide::Below, false))) {
        plan.side = PaneSide::Below;
        client = leastClient(parts, PaneSide::Below, false);
        const int paneHeight = std::clamp(parts.paneWanted.height, parts.paneLeast.height,
                                          roomHeight - parts.block.height);
        client.height = parts.block.height + paneHeight;
    } else {
        // Unfolded it fits nowhere: folded, on the side it would take once
        // the window is made larger.
        plan.folded = true;
        plan.side = parts.block.width + parts.paneLeast.width <= roomWidth ? PaneSide::Right : PaneSide::Below;
        client = leastClient(parts, plan.side, true);
    }
    const Size outer = withFrame(client, parts.frame);
    plan.window = fitted({workArea.x + (workArea.width - outer.width) / 2,
                          workArea.y + (workArea.height - outer.height) / 2, outer.width, outer.height},
                         workArea);
    return plan;
}

ClientLayout layoutClient(Size client, const WindowParts& parts, PaneSide side, bool folded) {
    if (folded) {
        const int lineTop = std::max(0, client.height - parts.foldedHeight);
        return {{0, 0, client.width, lineTop}, {0, lineTop, client.width, client.height - lineTop}};
    }
    if (side == PaneSide::Right) {
        const int blockWidth = std::min(parts.block.width, client.width);
        return {{0, 0, blockWidth, client.height}, {blockWidth, 0, client.width - blockWidth, client.height}};
    }
    const int blockHeight = std::min(parts.block.height, client.height);
    return {{0, 0, client.width, blockHeight}, {0, blockHeight, client.width, client.height - blockHeight}};
}

Rect windowAfterFold(const Rect& window, const Rect& workArea, const WindowParts& parts, PaneSide side,
                     bool folded, Size block, Size paneBefore) {
    Size client;
    if (folded) {
        client = {block.width, block.height + parts.foldedHeight};
    } else if (side == PaneSide::Right) {
        client = {parts.block.width + std::max(paneBefore.width, parts.paneLeast.width),
                  std::max(block.height, parts.paneLeast.height)};
    } else {
        client = {std::max(block.width, parts.paneLeast.width),
                  parts.block.height + std::max(paneBefore.height, parts.paneLeast.height)};
    }
    const Size least = leastClient(parts, side, folded);
    client = {std::max(client.width, least.width), std::max(client.height, least.height)};
    const Size outer = withFrame(client, parts.frame);
    return fitted({window.x, window.y, outer.width, outer.height}, workArea);
}

Rect placeProgress(const Rect& dialog, std::span<const Rect> keepClear, const Rect& workArea, Size size) {
    auto usable = [&](const Rect& at) {
        if (!workArea.contains(at)) return false;
        return std::none_of(keepClear.begin(), keepClear.end(), [&](const Rect& r) { return at.intersects(r); });
    };
    auto inArea = [&](Rect at) { return fitted(at, workArea); };
    const int w = size.width;
    const int h = size.height;
    // Beside the dialog, level with its top (or its left edge), moved along
    // that side into the work area.
    const std::array<Rect, 4> beside{
        Rect{dialog.right(), dialog.y, w, h},
        Rect{dialog.x - w, dialog.y, w, h},
        Rect{dialog.x, dialog.bottom(), w, h},
        Rect{dialog.x, dialog.y - h, w, h},
    };
    for (std::size_t i = 0; i < beside.size(); ++i) {
        Rect at = beside[i];
        if (i < 2) {
            at.y = std::max(workArea.y, std::min(at.y, workArea.bottom() - h));
        } else {
            at.x = std::max(workArea.x, std::min(at.x, workArea.right() - w));
        }
        if (usable(at)) return at;
    }
    // Over the dialog: the corners of the work area, the lower ones first
    // so that the dialog's title bar (its close box) stays in reach, then
    // above and left of the buttons to keep clear.
    std::vector<Rect> over{
        Rect{workArea.right() - w, workArea.bottom() - h, w, h},
        Rect{workArea.x, workArea.bottom() - h, w, h},
        Rect{workArea.right() - w, workArea.y, w, h},
        Rect{workArea.x, workArea.y, w, h},
    };
    for (const Rect& r : keepClear) {
        over.push_back(inArea({r.right() - w, r.y - h, w, h}));
        over.push_back(inArea({r.x - w, r.bottom() - h, w, h}));
    }
    for (const Rect& at : over)
        if (usable(at)) return at;
    return inArea({dialog.x, dialog.y, w, h});
}

}  // namespace tabweld::gui
