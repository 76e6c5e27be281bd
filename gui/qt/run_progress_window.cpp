// RunProgressWindow: "running", the phase, the bar, the elapsed and the
// remaining time, and a stop button.
#include "run_progress_window.h"

#include "dialog_texts.h"
#include "qt_texts.h"
#include "window_geometry.h"

#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace tabweld::gui {

namespace {

// The bar's range: the part done in thousandths.
constexpr int barEnd = 1000;

}  // namespace

RunProgressWindow::RunProgressWindow(QWidget* owner)
    : QDialog(owner),
      phase_(new QLabel(this)),
      bar_(new QProgressBar(this)),
      elapsed_(new QLabel(this)),
      remaining_(new QLabel(this)),
      stop_(new QPushButton(qtText(DialogText::StopRun), this)) {
    setWindowTitle(qtText(DialogText::MainCaption));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(qtText(DialogText::RunningText), this));
    layout->addWidget(phase_);
    // Wide enough that the bar's steps show; the times below it, 中止
    // beside them.
    bar_->setMinimumWidth(fontMetrics().averageCharWidth() * 40);
    bar_->setRange(0, 0);
    layout->addWidget(bar_);
    auto* times = new QGridLayout;
    // The times take their widest text from the start, so the window
    // placed as it first shows does not grow past its place.
    for (auto [label, text] : {std::pair{elapsed_, DialogText::ElapsedTime},
                               std::pair{remaining_, DialogText::RemainingTime}})
        label->setMinimumWidth(fontMetrics().horizontalAdvance(qtText(formatText(text, {"000", "00"}))));
    times->addWidget(elapsed_, 0, 0);
    times->addWidget(remaining_, 0, 1);
    times->setColumnStretch(2, 1);
    times->setHorizontalSpacing(fontMetrics().averageCharWidth() * 3);
    times->addWidget(stop_, 0, 3);
    layout->addLayout(times);
    stop_->setDefault(true);
    connect(stop_, &QPushButton::clicked, this, &RunProgressWindow::reject);
}

void RunProgressWindow::showState(const ProgressDisplay& display) {
    phase_->setText(qtText(display.phase));
    if (display.permille) {
        bar_->setRange(0, barEnd);
        bar_->setValue(std::clamp(*display.permille, 0, barEnd));
    } else {
        // No end known: a busy bar.
        bar_->setRange(0, 0);
    }
    elapsed_->setText(qtText(display.elapsed));
    remaining_->setText(qtText(display.remaining));
}

// Placed once, as it first shows: the window placement puts it beside the
// dialog.
void RunProgressWindow::showEvent(QShowEvent* event) {
    if (!placed_ && parentWidget()) {
        placed_ = true;
        placeProgressWindow(*this, *parentWidget());
    }
    QDialog::showEvent(event);
}

// The window stays until the run ends; asking to close it stops the run.
void RunProgressWindow::reject() {
    if (!stop_->isEnabled()) return;
    stop_->setEnabled(false);
    emit stopRequested();
}

}  // namespace tabweld::gui
