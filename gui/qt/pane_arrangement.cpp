// PaneArrangement: the placement model's answers applied to the Qt dialog.
#include "pane_arrangement.h"

#include "dialog_template.h"
#include "preview_pane.h"
#include "window_geometry.h"

#include <QDialog>
#include <QEvent>

namespace tabweld::gui {

PaneArrangement::PaneArrangement(QDialog& dialog, PreviewPane& pane, QSize block)
    : QObject(&dialog), dialog_(dialog), pane_(pane), block_(block) {
    dialog.installEventFilter(this);
}

WindowParts PaneArrangement::parts() const {
    WindowParts parts;
    parts.block = toSize(block_);
    parts.frame = frameSizesOf(dialog_);
    parts.paneLeast = toSize(pane_.leastSize());
    parts.paneWanted = toSize(pane_.wantedSize());
    parts.foldedHeight = pane_.lineHeight();
    return parts;
}

bool PaneArrangement::plan() {
    // The window exists for the window system from now on, so that its
    // frame is known where the system tells it before the window shows.
    dialog_.winId();
    const WindowParts p = parts();
    const WindowPlan plan = planWindow(workAreaOf(dialog_), p);
    side_ = plan.side;
    folded_ = plan.folded;
    paneBefore_ = p.paneWanted;
    setLeastSize();
    dialog_.resize(plan.window.width - p.frame.width(), plan.window.height - p.frame.height());
    dialog_.move(plan.window.x, plan.window.y);
    planned_ = true;
    arrange();
    return plan.folded;
}

void PaneArrangement::setFolded(bool folded) {
    if (folded == folded_ || !planned_) {
        folded_ = folded;
        arrange();
        return;
    }
    const WindowParts p = parts();
    const ClientLayout now = layoutClient(toSize(dialog_.size()), p, side_, folded_);
    if (!folded_) paneBefore_ = {now.pane.width, now.pane.height};
    const Rect window = windowAfterFold(toRect(dialog_.frameGeometry()), workAreaOf(dialog_), p, side_, folded,
                                        {now.block.width, now.block.height}, paneBefore_);
    folded_ = folded;
    setLeastSize();
    // A maximized or full-screen window keeps its size: the pane takes or
    // gives back its room inside it.
    if (!(dialog_.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) {
        dialog_.resize(window.width - p.frame.width(), window.height - p.frame.height());
        dialog_.move(window.x, window.y);
    }
    arrange();
}

void PaneArrangement::setLeastSize() {
    const Size least = leastClient(parts(), side_, folded_);
    dialog_.setMinimumSize(least.width, least.height);
}

bool PaneArrangement::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &dialog_ && event->type() == QEvent::Resize && planned_) arrange();
    return false;
}

// The controls in their block, the pane (or its line) in the rest.
void PaneArrangement::arrange() {
    const ClientLayout layout = layoutClient(toSize(dialog_.size()), parts(), side_, folded_);
    placeControlsIn(dialog_, toQRect(layout.block));
    pane_.setGeometry(toQRect(layout.pane));
}

}  // namespace tabweld::gui
