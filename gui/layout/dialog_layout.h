// A dialog template's controls as data, for both front ends: the kind, ID,
// caption, place, tab stop and growth of each control, in the template's
// order. The tables themselves are generated at build time from the
// resource script (gui/win32/tabweldgui.rc, read by
// dialog_layout_generator.cmake), so the template is the one place where a
// control is placed, captioned or given its growth.
#pragma once

#include <span>

namespace tabweld::gui::layout {

enum class ControlKind {
    Edit,             // EDITTEXT: single line, scrolls horizontally
    MultiLineEdit,    // EDITTEXT with ES_MULTILINE: the command line box
    PushButton,       // PUSHBUTTON: never a default button
    DefPushButton,    // DEFPUSHBUTTON: the About box's OK
    ListView,         // CONTROL of the class WC_LISTVIEW: report view of three columns
    AutoRadioButton,  // CONTROL "Button" with BS_AUTORADIOBUTTON
    GroupBox,         // GROUPBOX
    Static,           // LTEXT: a text without mnemonic processing
    Icon,             // ICON: the application icon
};

// How a control follows a window grown beyond its template's size: the
// shares of the extra width (x, width) and height (y, height), in quarters
// (0 to 4), that move its left and top edges and widen and heighten it.
struct ControlGrowth {
    int x, y, width, height;
};

struct Control {
    ControlKind kind;
    int id;
    const char* caption;      // UTF-8; empty for edits, lists and icons
    int x, y, width, height;  // dialog units
    bool tabStop;             // WS_TABSTOP, given or by the kind's default
    ControlGrowth growth;
};

struct Dialog {
    int id;
    const char* caption;  // UTF-8
    int width, height;    // dialog units
    bool resizable;       // WS_THICKFRAME: the template's size is the least
    std::span<const Control> controls;  // in the template's order, which is the tab order
};

}  // namespace tabweld::gui::layout
