// Window placement: every decision of where the main window, its preview
// pane and the run's progress window go, in plain pixels and without any
// toolkit, so that both front ends place alike. Given the work area (the
// screen less its task bars), the size of the block of the dialog's own
// controls at its template size, the window frame and the pane's least
// sizes, it decides on which side of the block the pane goes (to its right
// where the screen is wide enough, else below it), whether the pane starts
// folded to its one line, and the window's first rectangle. Given a client
// size, it gives the rectangles of the block, the pane (or its folded line)
// in it. And it puts the progress window beside the dialog, never over
// the buttons the user needs while a run is on.
#pragma once

#include <span>

namespace tabweld::gui {

struct Size {
    int width = 0;
    int height = 0;
    bool operator==(const Size&) const = default;
};

// A rectangle of pixels: x and y its top left corner.
struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int right() const { return x + width; }  // one past the last column
    int bottom() const { return y + height; }
    bool empty() const { return width <= 0 || height <= 0; }
    bool contains(const Rect& other) const {
        return other.x >= x && other.y >= y && other.right() <= right() && other.bottom() <= bottom();
    }
    bool intersects(const Rect& other) const {
        return !empty() && !other.empty() && other.x < right() && x < other.right() &&
               other.y < bottom() && y < other.bottom();
    }
    bool operator==(const Rect&) const = default;
};

// The thickness of a window's frame on each side; `top` holds the title bar.
struct FrameSizes {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int width() const { return left + right; }
    int height() const { return top + bottom; }
};

enum class PaneSide { Right, Below };

// What the main window is made of, in pixels.
struct WindowParts {
    Size block;        // the dialog's own controls at the template's size
    FrameSizes frame;  // the main window's frame
    Size paneLeast;    // the least room of the unfolded pane
    Size paneWanted;   // the room the pane takes at first where there is room
    int foldedHeight;  // the height of the folded pane, its one line
};

// How the main window opens.
struct WindowPlan {
    PaneSide side = PaneSide::Right;
    bool folded = false;
    Rect window;  // the window's frame, in screen coordinates
    bool operator==(const WindowPlan&) const = default;
};

// Where the rectangles of a client area go (client coordinates).
struct ClientLayout {
    Rect block;  // the dialog's own controls
    Rect pane;   // the pane: the folded line alone when folded
    bool operator==(const ClientLayout&) const = default;
};

// The pane to the right of the block where the work area is wide enough
// for both, else below it where it is tall enough; unfolded where it fits
// so, else folded. The window opens centred in the work area, inside it
// where it fits, and always with its top left corner (its title bar) in it.
WindowPlan planWindow(const Rect& workArea, const WindowParts& parts);

// The least client size for a side and fold state.
Size leastClient(const WindowParts& parts, PaneSide side, bool folded);

// The rectangles in a client area of `client` size. Beside: the block
// keeps the template's width, the pane takes the rest of the width; below:
// the block keeps the template's height, the pane takes the rest of the
// height; folded: the line at the foot, the block takes the rest.
ClientLayout layoutClient(Size client, const WindowParts& parts, PaneSide side, bool folded);

// The window's frame after the pane has been folded or unfolded: the block
// keeps its size (`block`, as laid out now), the pane gets `paneBefore`
// (its size when it was last unfolded, at least its least size) or loses
// its room, and the window keeps its top left corner where it can, moved
// into the work area where it would reach beyond it.
Rect windowAfterFold(const Rect& window, const Rect& workArea, const WindowParts& parts, PaneSide side,
                     bool folded, Size block, Size paneBefore);

// Where the progress window (its frame `size`) goes: beside the dialog's
// window `dialog` (right, left, below, above) where the work area has the
// room, else anywhere in the work area where it covers none of `keepClear`
// (the dialog's 実行 and 終了, screen coordinates). Always in the work area
// where it fits in it.
Rect placeProgress(const Rect& dialog, std::span<const Rect> keepClear, const Rect& workArea, Size size);

}  // namespace tabweld::gui
