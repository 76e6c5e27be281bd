// UserInputBlocker: an application-wide filter that drops user input.
#include "user_input_blocker.h"

#include <QApplication>
#include <QEvent>

namespace tabweld::gui {

namespace {

// Filters events for the whole application while an object lives: the constructor installs the
// filter and the destructor removes it. Each event of a type listed here is dropped unless its
// widget lies in an allowed window or in a modal window other than the blocked one.
bool isUserInput(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TabletMove:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

}  // namespace

UserInputBlocker::UserInputBlocker(const QWidget* blocked) : blocked_(blocked) {
    QCoreApplication::instance()->installEventFilter(this);
}

UserInputBlocker::~UserInputBlocker() {
    QCoreApplication::instance()->removeEventFilter(this);
}

void UserInputBlocker::allow(QWidget* window) { allowed_.emplace_back(window); }

bool UserInputBlocker::eventFilter(QObject* watched, QEvent* event) {
    if (!isUserInput(event->type())) return false;
    const QWidget* widget = qobject_cast<const QWidget*>(watched);
    if (widget) {
        for (const QPointer<QWidget>& window : allowed_) {
            // A QPointer turns null when its window is deleted, so an entry left in the list is
            // skipped. isAncestorOf is false for the window itself, hence the separate comparison.
            if (window && (widget == window || window->isAncestorOf(widget))) return false;
        }
        const QWidget* modal = QApplication::activeModalWidget();
        // The blocked window may itself be the active modal one; without this comparison its own
        // controls would get their input.
        if (modal && modal != blocked_ && (widget == modal || modal->isAncestorOf(widget)))
            return false;
    }
    // Input for a window (QWindow) is let through to reach its widget,
    // where it is judged.
    return widget != nullptr;
}

}  // namespace tabweld::gui
