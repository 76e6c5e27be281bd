// PreviewHost: the preview's pane, engine and timer in Qt.
#include "preview_host.h"

#include "dialog_preview.h"
#include "preview_pane.h"

namespace tabweld::gui {

PreviewHost::PreviewHost(QWidget* dialog, DialogPreview& preview)
    : preview_(preview), pane_(new PreviewPane(dialog)) {
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, [this] { preview_.OnPreviewTimer(); });
    connect(pane_, &PreviewPane::buttonClicked, this, [this] { preview_.OnPreviewButton(); });
    connect(pane_, &PreviewPane::foldClicked, this, [this] {
        if (preview_.folded())
            preview_.OnPreviewUnfold();
        else
            preview_.OnPreviewFold();
    });
    preview_.setView(this);
}

PreviewHost::~PreviewHost() {
    preview_.setView(nullptr);
    reports_.end();
}

void PreviewHost::setPreviewFolded(bool folded) {
    pane_->setFolded(folded);
    emit foldChanged(folded);
}

void PreviewHost::showPreview(const PreviewShown& shown) { pane_->show(shown); }

// Each report carries its job, so the preview knows an ended engine's late
// ones.
bool PreviewHost::startPreviewEngine(int job, const EngineLaunch& launch) {
    return reports_.start(launch, preview_.handlersFor(job));
}

void PreviewHost::endPreviewEngine() { reports_.end(); }

void PreviewHost::startPreviewTimer(int milliseconds) { timer_.start(milliseconds); }

}  // namespace tabweld::gui
