// CTABWELDGUIDlg, dropped files: a drag from a file manager over a path box
// or anywhere on its panel is offered to the controller for that panel
// (which decides, and takes a drop as if the path had been typed).
#include "tabweldgui_dialog.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QMimeData>

namespace tabweld::gui {

void CTABWELDGUIDlg::acceptFileDrops() {
    setAcceptDrops(true);
    // The path boxes would insert a dropped file's URL as text; the dialog
    // takes their drops instead.
    for (QLineEdit* edit : {m_editBasePath, m_editMasterPath, m_editOutputPath})
        edit->installEventFilter(this);
}

// The panel whose group box lies under `position`: the group box that
// frames that panel's path box.
std::optional<PathBox> CTABWELDGUIDlg::dropTarget(const QPoint& position) const {
    for (const QGroupBox* group : findChildren<QGroupBox*>(Qt::FindDirectChildrenOnly)) {
        if (!group->geometry().contains(position)) continue;
        for (PathBox box : {PathBox::Base, PathBox::Master, PathBox::Output}) {
            if (group->geometry().contains(pathEdit(box)->geometry())) return box;
        }
    }
    return std::nullopt;
}

// True when the event was a drag or a drop, and handled.
bool CTABWELDGUIDlg::handleFileDrop(QEvent* event, const QPoint& position) {
    if (event->type() != QEvent::DragEnter && event->type() != QEvent::DragMove &&
        event->type() != QEvent::Drop)
        return false;
    auto* drop = static_cast<QDropEvent*>(event);
    const std::optional<PathBox> box = dropTarget(position);
    const QByteArray uris = drop->mimeData() ? drop->mimeData()->data(QStringLiteral("text/uri-list"))
                                             : QByteArray();
    const std::string_view uriList(uris.constData(), static_cast<std::size_t>(uris.size()));
    if (!box || !controller_.acceptsDrop(*box, uriList)) {
        drop->ignore();
        return true;
    }
    drop->setDropAction(Qt::CopyAction);
    drop->accept();
    if (event->type() == QEvent::Drop) {
        activateWindow();
        controller_.OnDropFiles(*box, uriList);
    }
    return true;
}

bool CTABWELDGUIDlg::eventFilter(QObject* watched, QEvent* event) {
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (edit && (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove ||
                 event->type() == QEvent::Drop)) {
        const QPoint at = static_cast<QDropEvent*>(event)->position().toPoint();
        return handleFileDrop(event, edit->mapTo(this, at));
    }
    return QDialog::eventFilter(watched, event);
}

void CTABWELDGUIDlg::dragEnterEvent(QDragEnterEvent* event) {
    handleFileDrop(event, event->position().toPoint());
}

void CTABWELDGUIDlg::dragMoveEvent(QDragMoveEvent* event) {
    handleFileDrop(event, event->position().toPoint());
}

void CTABWELDGUIDlg::dropEvent(QDropEvent* event) {
    handleFileDrop(event, event->position().toPoint());
}

}  // namespace tabweld::gui
