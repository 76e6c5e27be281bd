// The Qt side of the window placement (window_placement.h): Qt's rectangles
// as the model's and back, a window's frame and work area, and the progress
// window put beside the main dialog. Qt decides nothing here; the model
// does.
#pragma once

#include "window_placement.h"

#include <QRect>

class QWidget;

namespace tabweld::gui {

inline Rect toRect(const QRect& r) { return {r.x(), r.y(), r.width(), r.height()}; }
inline QRect toQRect(const Rect& r) { return {r.x, r.y, r.width, r.height}; }
inline Size toSize(const QSize& s) { return {s.width(), s.height()}; }

// The frame of a top-level window: as the window system has put it around
// the window once it is shown; before, as the style draws a title bar.
FrameSizes frameSizesOf(const QWidget& window);

// The work area of the screen the window is on (its whole geometry where
// the screen tells no work area).
Rect workAreaOf(const QWidget& window);

// Moves the progress window (not yet shown) beside `dialog`, off its 実行
// and 終了.
void placeProgressWindow(QWidget& progress, const QWidget& dialog);

}  // namespace tabweld::gui
