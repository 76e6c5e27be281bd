// CTABWELDGUIDlg, dropped files: a file dropped from a file manager on a
// path box or anywhere on its panel becomes that panel's path, exactly as
// if it had been typed (the change handler reads and stores it).
#include "tabweldgui_dialog.h"

#include "dropped_files.h"
#include "edit_text.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGroupBox>
#include <QLineEdit>

namespace tabweld::gui {

void CTABWELDGUIDlg::acceptFileDrops() {
    setAcceptDrops(true);
    // The path boxes would insert a dropped file's URL as text; the dialog
    // takes their drops instead.
    for (QLineEdit* edit : {m_editBasePath, m_editMasterPath, m_editOutputPath})
        edit->installEventFilter(this);
}

QLineEdit* CTABWELDGUIDlg::dropTarget(const QPoint& position) const {
    const std::pair<DialogText, QLineEdit*> panels[] = {
        {DialogText::BaseGroup, m_editBasePath},
        {DialogText::MasterGroup, m_editMasterPath},
        {DialogText::OutputGroup, m_editOutputPath},
    };
    for (const QGroupBox* group : findChildren<QGroupBox*>(Qt::FindDirectChildrenOnly)) {
        if (!group->geometry().contains(position)) continue;
        for (const auto& [title, edit] : panels) {
            if (group->title() == dialogText(title)) return edit;
        }
    }
    return nullptr;
}

// True when the event was a drag or drop of a file on one of the panels,
// and handled.
bool CTABWELDGUIDlg::handleFileDrop(QEvent* event, const QPoint& position) {
    if (event->type() != QEvent::DragEnter && event->type() != QEvent::DragMove &&
        event->type() != QEvent::Drop)
        return false;
    auto* drop = static_cast<QDropEvent*>(event);
    QLineEdit* edit = dropTarget(position);
    const std::vector<std::string> paths = droppedPaths(drop->mimeData());
    if (!edit || paths.empty() || !edit->isEnabled()) {
        drop->ignore();
        return true;
    }
    drop->setDropAction(Qt::CopyAction);
    drop->accept();
    if (event->type() == QEvent::Drop) {
        // Only the first of several files is taken.
        activateWindow();
        setEditText(edit, paths.front());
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
