// RunProgressWindow: "running" with the time elapsed and a stop button.
#include "run_progress_window.h"

#include "qt_texts.h"

#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <string>

namespace tabweld::gui {

RunProgressWindow::RunProgressWindow(QWidget* owner, const QElapsedTimer& clock)
    : QDialog(owner),
      clock_(clock),
      elapsed_(new QLabel(this)),
      stop_(new QPushButton(qtText(DialogText::StopRun), this)) {
    setWindowTitle(qtText(DialogText::MainCaption));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(qtText(DialogText::RunningText), this));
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
    const std::string minutes = std::to_string(seconds / 60);
    const std::string rest = std::to_string(100 + seconds % 60).substr(1);  // two digits
    elapsed_->setText(qtText(formatText(DialogText::ElapsedTime, {minutes, rest})));
}

// The window stays until the run ends; asking to close it stops the run.
void RunProgressWindow::reject() {
    if (!stop_->isEnabled()) return;
    stop_->setEnabled(false);
    emit stopRequested();
}

}  // namespace tabweld::gui
