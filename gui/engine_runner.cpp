// Running the engine as a child process, following and stopping the run,
// and collecting its output.
#include "engine_runner.h"

#include "run_progress_window.h"
#include "user_input_blocker.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <memory>

namespace tabweld::gui {

EngineRun runEngine(QWidget* owner, const std::string& programPath,
                    const std::vector<std::string>& arguments, const RunTimings& timings) {
    EngineRun run;
    QEventLoop loop;
    bool ended = false;
    EngineProcess process;
    run.started = process.start(
        programPath, arguments, [&](std::string_view bytes) { run.output.append(bytes); },
        [&](const ProcessEnd& end) {
            run.end = end;
            ended = true;
            loop.quit();
        });
    if (!run.started) return run;

    UserInputBlocker blocker;

    // Stopping: ask the engine to end at once, end it if it is still there
    // after the grace period.
    QTimer killer;
    killer.setSingleShot(true);
    QObject::connect(&killer, &QTimer::timeout, [&] {
        if (!ended) {
            process.kill();
            run.killed = true;
        }
    });
    auto stop = [&] {
        if (run.stopped || ended) return;
        run.stopped = true;
        process.askToEnd();
        killer.start(timings.graceMs);
    };

    QElapsedTimer clock;
    clock.start();
    std::unique_ptr<RunProgressWindow> progress;
    QTimer showProgress;
    showProgress.setSingleShot(true);
    QObject::connect(&showProgress, &QTimer::timeout, [&] {
        if (ended) return;
        progress = std::make_unique<RunProgressWindow>(owner, clock);
        blocker.allow(progress.get());
        QObject::connect(progress.get(), &RunProgressWindow::stopRequested, stop);
        progress->show();
    });
    showProgress.start(timings.progressAfterMs);

    if (!ended) loop.exec();
    return run;
}

}  // namespace tabweld::gui
