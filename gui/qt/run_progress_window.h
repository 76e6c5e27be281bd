// RunProgressWindow: the small window a lasting engine run shows: that
// TABWELD is running, the phase it is in, a bar of how far it has come,
// the time elapsed and the time still to go, and the 中止 button that
// stops it. It shows what it is told (showState); it keeps no timer of
// its own.
#pragma once

#include "run_progress.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

namespace tabweld::gui {

class RunProgressWindow : public QDialog {
    Q_OBJECT
public:
    explicit RunProgressWindow(QWidget* owner);

    void showState(const ProgressDisplay& display);

    QPushButton* stopButton() const { return stop_; }
    QLabel* phaseLabel() const { return phase_; }
    QProgressBar* bar() const { return bar_; }
    QLabel* elapsedLabel() const { return elapsed_; }
    QLabel* remainingLabel() const { return remaining_; }

signals:
    // 中止, Escape or the window's close button, once.
    void stopRequested();

public slots:
    void reject() override;

protected:
    // Opens beside its owner, off its 実行 and 終了.
    void showEvent(QShowEvent* event) override;

private:
    QLabel* phase_;
    QProgressBar* bar_;
    QLabel* elapsed_;
    QLabel* remaining_;
    QPushButton* stop_;
    bool placed_ = false;
};

}  // namespace tabweld::gui
