// PreviewHost: the Qt side of the dialog's preview, its PreviewView. Owns
// the preview window, starts the preview's engine through the platform's
// EngineProcess and hands its output, its progress and its end, which come on the
// process's own thread, to the DialogPreview from the Qt event loop, and
// runs the preview's timer.
#pragma once

#include "engine_process.h"
#include "preview_view.h"

#include <QObject>
#include <QTimer>

#include <memory>

class QWidget;

namespace tabweld::gui {

class DialogPreview;
class PreviewWindow;

class PreviewHost : public QObject, public PreviewView {
    Q_OBJECT
public:
    // `owner` owns the window; `preview` takes its events.
    PreviewHost(QWidget* owner, DialogPreview& preview);
    // A preview engine still running is ended and waited for.
    ~PreviewHost() override;

    PreviewWindow* window() const { return window_; }

    // PreviewView
    void openPreview() override;
    void showPreview(const PreviewShown& shown) override;
    bool startPreviewEngine(int job, const EngineLaunch& launch) override;
    void endPreviewEngine() override;
    void startPreviewTimer(int milliseconds) override;

private:
    DialogPreview& preview_;
    PreviewWindow* window_;
    std::unique_ptr<EngineProcess> process_;
    QTimer timer_;
};

}  // namespace tabweld::gui
