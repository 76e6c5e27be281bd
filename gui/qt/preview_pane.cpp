// PreviewPane: the preview's line (fold button, status, hint, button) and
// table in Qt.
#include "preview_pane.h"

#include "dialog_texts.h"
#include "qt_texts.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace tabweld::gui {

namespace {

constexpr int margin = 6;

}  // namespace

PreviewPane::PreviewPane(QWidget* parent)
    : QWidget(parent),
      fold_(new QToolButton(this)),
      status_(new QLabel(this)),
      hint_(new QLabel(this)),
      button_(new QPushButton(this)),
      table_(new QTableWidget(this)) {
    setObjectName("previewPane");
    setAccessibleName(qtText(DialogText::PreviewCaption));
    fold_->setObjectName("previewFold");
    fold_->setAutoRaise(true);
    status_->setObjectName("previewStatus");
    status_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    status_->setTextFormat(Qt::PlainText);
    hint_->setObjectName("previewHint");
    hint_->setTextFormat(Qt::PlainText);
    // The texts never widen the pane: folded, the line keeps one line and
    // cuts them (the tool tip has them whole); unfolded, they wrap
    // (setFolded).
    for (QLabel* label : {status_, hint_}) label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // The hint stands out from the counts beside it.
    QPalette hintPalette = hint_->palette();
    hintPalette.setColor(QPalette::WindowText, QColor(0xB0, 0x30, 0x00));
    hint_->setPalette(hintPalette);
    hint_->hide();
    button_->setObjectName("previewButton");
    button_->setAutoDefault(false);
    table_->setObjectName("previewTable");
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setWordWrap(false);
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
    table_->setMinimumSize(0, 0);
    // Reached by Tab and by a click, never given the focus by a change.
    for (QWidget* stop : tabStops()) stop->setFocusPolicy(Qt::StrongFocus);

    line_ = new QHBoxLayout;
    line_->addWidget(fold_);
    line_->addWidget(status_, 3);
    line_->addWidget(button_);
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(margin, margin / 2, margin, margin / 2);
    column_->addLayout(line_);
    column_->addWidget(hint_);
    column_->addWidget(table_, 1);
    connect(button_, &QPushButton::clicked, this, &PreviewPane::buttonClicked);
    connect(fold_, &QToolButton::clicked, this, &PreviewPane::foldClicked);
    setFolded(false);
}

QList<QWidget*> PreviewPane::tabStops() const { return {fold_, button_, table_}; }

void PreviewPane::show(const PreviewShown& shown) {
    button_->setText(QString::fromStdString(shown.button));
    status_->setText(QString::fromStdString(shown.statusLine));
    status_->setToolTip(QString::fromStdString(shown.status));
    hint_->setText(QString::fromStdString(shown.hint));
    hint_->setToolTip(hint_->text());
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

void PreviewPane::setFolded(bool folded) {
    folded_ = folded;
    // A table that had the focus gives it to the fold button on the line.
    if (folded && table_->hasFocus()) fold_->setFocus();
    table_->setVisible(!folded);
    // Folded, the hint is on the line beside the counts; unfolded, it has
    // a row of its own across the pane, above the table, where a sentence
    // or three wrap to a few lines.
    line_->removeWidget(hint_);
    column_->removeWidget(hint_);
    if (folded) {
        line_->insertWidget(2, hint_, 2);
    } else {
        column_->insertWidget(1, hint_);
    }
    for (QLabel* label : {status_, hint_}) {
        label->setWordWrap(!folded);
        label->setSizePolicy(QSizePolicy::Ignored, folded ? QSizePolicy::Fixed : QSizePolicy::Minimum);
    }
    fold_->setText(qtText(folded ? DialogText::PreviewUnfold : DialogText::PreviewFold));
    fold_->setToolTip(qtText(folded ? DialogText::PreviewUnfoldTip : DialogText::PreviewFoldTip));
}

int PreviewPane::lineHeight() const {
    // One line of text, whether the texts wrap now or not.
    const int line = std::max({fold_->sizeHint().height(), button_->sizeHint().height(),
                               status_->fontMetrics().height() + 2 * status_->margin()});
    return line + margin;
}

QSize PreviewPane::leastSize() const {
    const int character = fontMetrics().averageCharWidth();
    return {character * 40, lineHeight() + table_->verticalHeader()->defaultSectionSize() * 5};
}

QSize PreviewPane::wantedSize() const {
    const int character = fontMetrics().averageCharWidth();
    return {character * 90, lineHeight() + table_->verticalHeader()->defaultSectionSize() * 12};
}

}  // namespace tabweld::gui
