// PreviewHost: the Qt side of the dialog's preview, its PreviewView. Owns
// the preview pane (a child of the main dialog), forwards the pane's buttons
// to the DialogPreview, starts the preview's engine with its reports handed
// to the DialogPreview through EngineReports, and runs the preview's timer.
#pragma once

#include "engine_reports.h"
#include "preview_view.h"

#include <QObject>
#include <QTimer>

class QWidget;

namespace tabweld::gui {

class DialogPreview;
class PreviewPane;

class PreviewHost : public QObject, public PreviewView {
    Q_OBJECT
public:
    // `dialog` holds the pane; `preview` takes its events.
    PreviewHost(QWidget* dialog, DialogPreview& preview);
    // A preview engine still running is ended and waited for.
    ~PreviewHost() override;

    PreviewPane* pane() const { return pane_; }

    // PreviewView
    void setPreviewFolded(bool folded) override;
    void showPreview(const PreviewShown& shown) override;
    bool startPreviewEngine(int job, const EngineLaunch& launch) override;
    void endPreviewEngine() override;
    void startPreviewTimer(int milliseconds) override;

signals:
    // The pane was folded or unfolded: the dialog makes or takes back its
    // room.
    void foldChanged(bool folded);

private:
    DialogPreview& preview_;
    PreviewPane* pane_;
    EngineReports reports_;
    QTimer timer_;
};

}  // namespace tabweld::gui
