// RunProgressWindow: the small window a lasting engine run shows: that
// TABWELD is running, the time elapsed, and the 中止 button that stops it.
#pragma once

#include <QDialog>

class QElapsedTimer;
class QLabel;
class QPushButton;

namespace tabweld::gui {

class RunProgressWindow : public QDialog {
    Q_OBJECT
public:
    // `clock` runs from the start of the run and outlives the window.
    RunProgressWindow(QWidget* owner, const QElapsedTimer& clock);

    QPushButton* stopButton() const { return stop_; }

signals:
    // 中止, Escape or the window's close button, once.
    void stopRequested();

public slots:
    void reject() override;

private:
    void showElapsed();

    const QElapsedTimer& clock_;
    QLabel* elapsed_;
    QPushButton* stop_;
};

}  // namespace tabweld::gui
