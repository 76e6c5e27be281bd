// GrowingLayout: the main dialog's controls follow a window enlarged beyond
// the template's size. At the template's size every control stands exactly
// where the template puts it; each pixel of extra width and height is
// shared out so that the three column lists and the command line box take
// the room and the buttons keep their sizes.
#pragma once

#include <windows.h>

#include <vector>

namespace tabweld::gui::win32 {

class GrowingLayout {
public:
    // Takes the places of `dialog`'s controls, which must stand as the main
    // dialog's template created them (WM_INITDIALOG).
    explicit GrowingLayout(HWND dialog);

    // Places every control for the dialog's present client size (WM_SIZE).
    void place() const;

    // The least window size: the template's size at the dialog's present
    // font, with the window's frame (WM_GETMINMAXINFO).
    SIZE minimumWindowSize() const;

    // After the system has scaled the dialog for another monitor's DPI:
    // the places taken at the old scale are scaled alike, then placed.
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
    SIZE frame_{};       // window size less client size
    SIZE scale_{};
    std::vector<Placed> controls_;
};

}  // namespace tabweld::gui::win32
