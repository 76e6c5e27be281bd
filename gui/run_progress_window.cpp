// RunProgressWindow: "running" with the time elapsed and a stop button.
#include "run_progress_window.h"

#include "dialog_texts.h"

#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace tabweld::gui {

// Shows how long a run has lasted and turns attempts to close the window into a single stop
// request. A timer owned by the window keeps re-reading the clock it was given, while the stop
// button, Escape and the close box all lead to reject(), which emits stopRequested and leaves the
// window open.
RunProgressWindow::RunProgressWindow(QWidget* owner, const QElapsedTimer& clock)
    : QDialog(owner),
      clock_(clock),
      elapsed_(new QLabel(this)),
      stop_(new QPushButton(dialogText(DialogText::StopRun), this)) {
    setWindowTitle(dialogText(DialogText::MainCaption));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(dialogText(DialogText::RunningText), this));
    layout->addWidget(elapsed_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(stop_);
    layout->addLayout(buttons);
    stop_->setDefault(true);
    connect(stop_, &QPushButton::clicked, this, &RunProgressWindow::reject);

    auto* tick = new QTimer(this);
    connect(tick, &QTimer::timeout, this, &RunProgressWindow::showElapsed);
    tick->start(200);
    showElapsed();
}

void RunProgressWindow::showElapsed() {
    const qint64 seconds = clock_.elapsed() / 1000;
    // Minutes do not roll over into hours: 65400 ms is 65 seconds, shown as 1 and 05.
    elapsed_->setText(dialogText(DialogText::ElapsedTime)
                          .arg(seconds / 60)
                          .arg(seconds % 60, 2, 10, QChar(u'0')));
}

// The window stays until the run ends; asking to close it stops the run.
void RunProgressWindow::reject() {
    // The disabled button doubles as the mark that a stop was already requested, so later attempts
    // emit nothing.
    if (!stop_->isEnabled()) return;
    stop_->setEnabled(false);
    emit stopRequested();
}

}  // namespace tabweld::gui
