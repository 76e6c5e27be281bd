// PreviewWindow: the preview's state line, hint, table and button in Qt.
#include "preview_window.h"

#include "dialog_template.h"
#include "dialog_texts.h"
#include "qt_texts.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace tabweld::gui {

PreviewWindow::PreviewWindow(QWidget* owner)
    : QWidget(owner, Qt::Window),
      status_(new QLabel(this)),
      hint_(new QLabel(this)),
      table_(new QTableWidget(this)),
      button_(new QPushButton(this)) {
    // The main dialog's font, as the Windows window has its template's:
    // a window of its own does not take it from its owner.
    setFont(dialogFont());
    setWindowTitle(qtText(DialogText::PreviewCaption));
    setObjectName("previewWindow");
    status_->setObjectName("previewStatus");
    status_->setWordWrap(true);
    status_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    status_->setTextFormat(Qt::PlainText);
    hint_->setObjectName("previewHint");
    hint_->setWordWrap(true);
    hint_->setTextFormat(Qt::PlainText);
    // The hint stands out from the counts above it.
    QPalette hintPalette = hint_->palette();
    hintPalette.setColor(QPalette::WindowText, QColor(0xB0, 0x30, 0x00));
    hint_->setPalette(hintPalette);
    hint_->hide();
    table_->setObjectName("previewTable");
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setWordWrap(false);
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
    button_->setObjectName("previewButton");

    auto* top = new QHBoxLayout;
    top->addWidget(status_, 1);
    top->addWidget(button_, 0, Qt::AlignTop);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(hint_);
    layout->addWidget(table_, 1);
    connect(button_, &QPushButton::clicked, this, [this] {
        if (running_)
            emit stopRequested();
        else
            emit refreshRequested();
    });
    resize(640, 320);
}

void PreviewWindow::show(const PreviewShown& shown) {
    running_ = shown.running;
    button_->setText(qtText(shown.running ? DialogText::PreviewStop : DialogText::PreviewRefresh));
    QString status = QString::fromStdString(shown.status);
    if (!shown.progress.empty()) status += "  " + QString::fromStdString(shown.progress);
    status_->setText(status);
    hint_->setText(QString::fromStdString(shown.hint));
    hint_->setVisible(!shown.hint.empty());
    table_->clear();
    table_->setColumnCount(static_cast<int>(shown.table.headings.size()));
    table_->setRowCount(static_cast<int>(shown.table.rows.size()));
    QStringList headings;
    for (const std::string& heading : shown.table.headings) headings << QString::fromStdString(heading);
    table_->setHorizontalHeaderLabels(headings);
    for (int row = 0; row < table_->rowCount(); ++row) {
        const std::vector<std::string>& cells = shown.table.rows[static_cast<std::size_t>(row)];
        for (int column = 0; column < table_->columnCount(); ++column)
            table_->setItem(row, column,
                            new QTableWidgetItem(QString::fromStdString(cells[static_cast<std::size_t>(column)])));
    }
    table_->resizeColumnsToContents();
}

namespace {

// The least height (frame included) the window takes below or above the
// main dialog: room for the state line, the hint and a few rows.
constexpr int shortestHeight = 240;

}  // namespace

void PreviewWindow::open() {
    if (!placed_) {
        placed_ = true;
        place();
    }
    QWidget::show();
    raise();
}

// As wide as the main dialog, below it at its first height where the screen
// has the room, or a little shorter; else above it so; else beside it, right
// or left, as tall as it; else at the foot of the screen, over the dialog's
// lower edge (not every window manager keeps it above the dialog, so
// overlapping is the last resort). Never off the screen.
void PreviewWindow::place() {
    const QWidget* owner = parentWidget();
    const QRect frame = owner->frameGeometry();
    const int titleBar = frame.height() - owner->height();
    const QScreen* screen = owner->screen();
    if (!screen) {
        resize(frame.width(), height());
        move(frame.left(), frame.bottom() + 1);
        return;
    }
    const QRect room = screen->availableGeometry();
    // Sizes of the frame, as the window system places frames.
    int width = std::min(frame.width(), room.width());
    int frameHeight = std::min(height() + titleBar, room.height());
    QPoint at(frame.left(), frame.bottom() + 1);
    const int below = room.bottom() - frame.bottom();
    const int above = frame.top() - room.top();
    if (below >= std::min(frameHeight, shortestHeight)) {
        frameHeight = std::min(frameHeight, below);
    } else if (above >= std::min(frameHeight, shortestHeight)) {
        frameHeight = std::min(frameHeight, above);
        at.setY(frame.top() - frameHeight);
    } else if (room.right() - frame.right() >= width || frame.left() - room.left() >= width) {
        frameHeight = std::min(std::max(frameHeight, frame.height()), room.height());
        at = QPoint(room.right() - frame.right() >= width ? frame.right() + 1 : frame.left() - width, frame.top());
    } else {
        at.setY(room.bottom() + 1 - frameHeight);
    }
    at.setX(std::clamp(at.x(), room.left(), room.right() + 1 - width));
    at.setY(std::clamp(at.y(), room.top(), room.bottom() + 1 - frameHeight));
    resize(width - (frame.width() - owner->width()), frameHeight - titleBar);
    move(at);
}

void PreviewWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    emit closedByUser();
}

}  // namespace tabweld::gui
