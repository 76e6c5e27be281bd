// GrowingLayout: the main dialog's controls follow the area given them (the
// block beside or above the preview pane) when it is larger than the
// template's size. At the template's size every control stands exactly
// where the template puts it, offset by the area's corner; each pixel of
// extra width and height is shared out so that the three column lists and
// the command line box take the room and the buttons keep their sizes.
#pragma once

#include <windows.h>

#include <vector>

namespace tabweld::gui::win32 {

class GrowingLayout {
public:
    // Takes the places of `dialog`'s controls, which must stand as the main
    // dialog's template created them (WM_INITDIALOG).
    explicit GrowingLayout(HWND dialog);

    // Places every control in `area` of the dialog's client area.
    void place(const RECT& area) const;

    // The template's size at the dialog's present font: the least area.
    SIZE blockSize() const { return baseClient_; }

    // After the system has scaled the dialog for another monitor's DPI:
    // the places taken at the old scale are scaled alike (placed by the
    // next place()).
    void rescale();

private:
    // Shares of the extra width (x, width) and height (y, height), in
    // quarters, that move a control's left and top edges and widen and
    // heighten it.
    struct Growth {
        int x, y, width, height;
    };
    struct Placed {
        HWND control;
        RECT base;  // client coordinates at the template's size
        Growth growth;
    };

    static Growth growthOf(size_t index, int id);
    // A fixed span of dialog units in pixels: how the dialog's font scales.
    SIZE scale() const;

    HWND dialog_;
    SIZE baseClient_{};  // the template's size in pixels
    SIZE scale_{};
    std::vector<Placed> controls_;
};

}  // namespace tabweld::gui::win32
