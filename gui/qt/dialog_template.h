// Dialog templates as data: each control with its ID, kind, caption and
// rectangle in dialog units, and the builder that turns a template into
// widgets sized by the dialog font's metrics. The main dialog's template is
// the one generated from the resource script's (gui/layout).
#pragma once

#include "dialog_layout.h"

#include <QFont>
#include <QRect>

#include <map>
#include <span>

class QDialog;
class QIcon;
class QWidget;

namespace tabweld::gui {

// The kinds of control a template holds, the resource script's.
using ControlKind = layout::ControlKind;

// Style bits of a control.
inline constexpr unsigned WS_TABSTOP = 0x1;

// How a control follows a window grown beyond its template's size: the
// shares of the extra width and height that move its left and top edges
// and that widen and heighten it (0, 1/2 or 1).
struct Growth {
    float x = 0, y = 0, width = 0, height = 0;
};

struct ControlEntry {
    int id;
    ControlKind kind;
    const char* caption;      // UTF-8
    int x, y, width, height;  // dialog units
    unsigned style;
    Growth growth = {};
};

struct DialogTemplate {
    int id;
    const char* caption;  // UTF-8
    int width, height;    // dialog units
    std::span<const ControlEntry> controls;  // in tab order
    // The template's size is the least; the window may grow beyond it.
    bool resizable = false;
};

extern const DialogTemplate mainDialogTemplate;   // IDD_MAIN_DIALOG
extern const DialogTemplate aboutDialogTemplate;  // IDD_ABOUTBOX

// "MS UI Gothic" 9 pt where installed, else the first installed of the IPA
// and other Japanese Gothic fonts, else the system's font at 9 pt. Families
// are looked up by their English names, which stay the same in every
// locale (Qt lists them by their local names, as IPA Pゴシック under a
// Japanese locale).
QFont dialogFont();

// Dialog units of a font: horizontally a quarter of the average character
// width, vertically an eighth of the character height.
class DialogUnits {
public:
    explicit DialogUnits(const QFont& font);
    QRect toPixels(int x, int y, int width, int height) const;
    int baseX() const { return baseX_; }
    int baseY() const { return baseY_; }

private:
    int baseX_;
    int baseY_;
};

// Gives `dialog` the template's caption, font and size (fixed, or the
// least and first size of a resizable template, whose controls then follow
// the window's size by their growth) and creates its controls in tab
// order. Returns the controls that have an ID, by ID.
std::map<int, QWidget*> buildDialog(QDialog& dialog, const DialogTemplate& dialogTemplate,
                                    const QIcon& icon);

// Places the controls of a resizable dialog built by buildDialog in `area`
// of its client area (the rest is its owner's) rather than in the whole of
// it, now and from then on.
void placeControlsIn(QDialog& dialog, const QRect& area);

// The control of `dialog` with the ID `id`, or nullptr.
QWidget* findControl(const QWidget* dialog, int id);

}  // namespace tabweld::gui
