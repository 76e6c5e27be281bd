// PreviewHost: the preview's window, engine (its output, progress and end)
// and timer in Qt.
#include "preview_host.h"

#include "dialog_preview.h"
#include "preview_window.h"

namespace tabweld::gui {

PreviewHost::PreviewHost(QWidget* owner, DialogPreview& preview)
    : preview_(preview), window_(new PreviewWindow(owner)) {
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, [this] { preview_.OnPreviewTimer(); });
    connect(window_, &PreviewWindow::stopRequested, this, [this] { preview_.OnPreviewStop(); });
    connect(window_, &PreviewWindow::refreshRequested, this, [this] { preview_.OnPreviewRefresh(); });
    connect(window_, &PreviewWindow::closedByUser, this, [this] { preview_.OnPreviewClosed(); });
    preview_.setView(this);
}

PreviewHost::~PreviewHost() {
    preview_.setView(nullptr);
    process_.reset();
}

void PreviewHost::openPreview() { window_->open(); }

void PreviewHost::showPreview(const PreviewShown& shown) { window_->show(shown); }

// Each report is queued to this object with its job, so the preview takes
// them in order from the event loop and knows an ended engine's late ones.
bool PreviewHost::startPreviewEngine(int job, const EngineLaunch& launch) {
    process_ = std::make_unique<EngineProcess>();
    const bool started = process_->start(
        launch,
        [this, job](std::string_view bytes) {
            QMetaObject::invokeMethod(
                this, [this, job, output = std::string(bytes)] { preview_.OnPreviewOutput(job, output); },
                Qt::QueuedConnection);
        },
        [this, job](const ProcessEnd& end) {
            QMetaObject::invokeMethod(
                this, [this, job, end] { preview_.OnPreviewFinished(job, end); }, Qt::QueuedConnection);
        },
        [this, job](std::string_view bytes) {
            QMetaObject::invokeMethod(
                this, [this, job, progress = std::string(bytes)] { preview_.OnPreviewProgress(job, progress); },
                Qt::QueuedConnection);
        });
    if (!started) process_.reset();
    return started;
}

// The engine object kills a process still running and waits for it.
void PreviewHost::endPreviewEngine() { process_.reset(); }

void PreviewHost::startPreviewTimer(int milliseconds) { timer_.start(milliseconds); }

}  // namespace tabweld::gui
