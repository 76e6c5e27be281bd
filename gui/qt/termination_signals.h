// TerminationSignals: SIGTERM, SIGHUP and SIGINT (a logout, a closed
// terminal, kill) brought from the signal handler into the Qt event loop
// through a pipe, so that the program can end in order: a running engine
// is stopped as "中止" stops it instead of being left behind.
#pragma once

#include <QObject>

#include <memory>

class QSocketNotifier;

namespace tabweld::gui {

class TerminationSignals : public QObject {
    Q_OBJECT
public:
    // Catches the signals for as long as the object lives (one at a time).
    TerminationSignals();
    ~TerminationSignals() override;

signals:
    // One of the signals came; emitted from the event loop.
    void received(int signal);

private:
    std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace tabweld::gui
