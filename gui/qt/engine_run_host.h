// EngineRunHost: the Qt side of an engine run, for the main dialog's view.
// Starts the engine with its output, its progress lines and its end handed
// to the controller from the Qt event loop (EngineReports); runs the run's two
// timers; shows the progress window and hands its ticks to the controller;
// and while the run is on shows the wait cursor and keeps
// the user's input away from every window but the progress window.
#pragma once

#include "dialog_view.h"
#include "engine_reports.h"

#include <QObject>
#include <QTimer>

#include <memory>

class QWidget;

namespace tabweld::gui {

class DialogController;
class RunProgressWindow;
class UserInputBlocker;

class EngineRunHost : public QObject {
    Q_OBJECT
public:
    // `owner` owns the progress window; `controller` takes the run's events.
    EngineRunHost(QWidget* owner, DialogController& controller);
    ~EngineRunHost() override;

    void setRunning(bool running);
    bool startEngine(const EngineLaunch& launch);
    bool askEngineToEnd();
    void killEngine();
    bool endEngineNow(int graceMs);
    void startTimer(RunTimer timer, int milliseconds);
    void showProgress(bool shown);
    void showProgressState(const ProgressDisplay& display);

    // The progress window while it is shown, else nullptr.
    RunProgressWindow* progressWindow() const { return progress_.get(); }

private:
    QWidget* owner_;
    DialogController& controller_;
    EngineReports reports_;
    std::unique_ptr<UserInputBlocker> blocker_;
    std::unique_ptr<RunProgressWindow> progress_;
    QTimer showProgressTimer_;
    QTimer endEngineTimer_;
    QTimer progressTickTimer_;
};

}  // namespace tabweld::gui
