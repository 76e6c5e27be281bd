// The window placement's rectangles taken from Qt and given back to it.
#include "window_geometry.h"

#include "dialog_template.h"
#include "resource.h"

#include <QApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <QWindow>

#include <array>

namespace tabweld::gui {

FrameSizes frameSizesOf(const QWidget& window) {
    const QRect frame = window.frameGeometry();
    const QRect inner = window.geometry();
    if (window.isVisible() && frame != inner)
        return {inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                frame.bottom() - inner.bottom()};
    // Not framed yet: the margins the window system tells for the window,
    // where it tells them before showing it; else the style's title bar and
    // a thin border.
    if (const QWindow* handle = window.windowHandle()) {
        const QMargins margins = handle->frameMargins();
        if (!margins.isNull()) return {margins.left(), margins.top(), margins.right(), margins.bottom()};
        if (QGuiApplication::platformName() == QStringLiteral("offscreen")) return {};
    }
    const int border = 4;
    const int title = window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window);
    return {border, title + border, border, border};
}

Rect workAreaOf(const QWidget& window) {
    const QScreen* screen = window.screen();
    if (!screen) screen = QGuiApplication::primaryScreen();
    return screen ? toRect(screen->availableGeometry()) : Rect{0, 0, 1024, 768};
}

void placeProgressWindow(QWidget& progress, const QWidget& dialog) {
    progress.adjustSize();
    const FrameSizes frame = frameSizesOf(dialog);
    std::array<Rect, 2> keepClear{};
    std::size_t kept = 0;
    for (int id : {IDC_RUN, IDCANCEL}) {
        if (const QWidget* button = findControl(&dialog, id))
            keepClear[kept++] = toRect(QRect(button->mapToGlobal(QPoint(0, 0)), button->size()));
    }
    const Size size{progress.width() + frame.width(), progress.height() + frame.height()};
    const Rect at = placeProgress(toRect(dialog.frameGeometry()), std::span(keepClear.data(), kept),
                                  workAreaOf(dialog), size);
    // Qt moves a window that exists but has no frame yet by its client area,
    // and the frame then grows around it (on X11 its title bar went above
    // the screen): such a window is moved to where its client area will be
    // inside a frame like the dialog's, from the same window system.
    progress.winId();
    const bool framed = progress.frameGeometry() != progress.geometry();
    progress.move(framed ? at.x : at.x + frame.left, framed ? at.y : at.y + frame.top);
}

}  // namespace tabweld::gui
