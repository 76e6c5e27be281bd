// ColumnListView: a report-style list and the list operations of the
// dialog's handlers.
#include "column_list_view.h"

#include <QHeaderView>
#include <QKeyEvent>

namespace tabweld::gui {

ColumnListView::ColumnListView(QWidget* parent) : QTableWidget(parent) {
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setShowGrid(false);
    setWordWrap(false);
    setSortingEnabled(false);
    // Tab moves the keyboard focus on to the next widget instead of stepping from cell to cell.
    setTabKeyNavigation(false);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The selection stays visible, in the same colours, while the list has
    // no keyboard focus.
    QPalette p = palette();
    p.setColor(QPalette::Inactive, QPalette::Highlight, p.color(QPalette::Active, QPalette::Highlight));
    p.setColor(QPalette::Inactive, QPalette::HighlightedText,
               p.color(QPalette::Active, QPalette::HighlightedText));
    setPalette(p);
}

// The style replaces the earlier one as a whole: a bit left out is switched off. For example
// 0x0021 gives grid lines and full row selection, while a later 0x0020 hides the grid again.
void ColumnListView::setExtendedStyle(unsigned style) {
    extendedStyle_ = style;
    setShowGrid((style & LVS_EX_GRIDLINES) != 0);
    setSelectionBehavior((style & LVS_EX_FULLROWSELECT) ? QAbstractItemView::SelectRows
                                                        : QAbstractItemView::SelectItems);
}

// Columns have to exist before rows are inserted, because insertItem() creates cells just for the
// columns present at that moment.
void ColumnListView::insertColumn(int column, const QString& title, int width) {
    QTableWidget::insertColumn(column);
    auto* header = new QTableWidgetItem(title);
    header->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setHorizontalHeaderItem(column, header);
    setColumnWidth(column, width);
}

// A row counts when all its columns are selected; under SelectItems a single selected cell adds
// nothing.
int ColumnListView::selectedCount() const {
    return static_cast<int>(selectionModel()->selectedRows().size());
}

// Feeding each result back in walks the selection from top to bottom: with rows 1 and 4 selected,
// -1 gives 1, 1 gives 4 and 4 gives -1.
int ColumnListView::nextSelected(int after) const {
    for (int row = after + 1; row < rowCount(); ++row) {
        if (selectionModel()->isRowSelected(row, QModelIndex())) return row;
    }
    return -1;
}

// A row out of range is ignored, and bits outside `mask` keep their state.
void ColumnListView::setItemState(int row, unsigned state, unsigned mask) {
    if (row < 0 || row >= rowCount()) return;
    const QModelIndex index = model()->index(row, 0);
    if (mask & LVIS_SELECTED) {
        // Rows widens the cell in column 0 to the whole row, which isRowSelected() needs to report
        // it. Without a Clear flag the other rows stay selected.
        selectionModel()->select(index, ((state & LVIS_SELECTED) ? QItemSelectionModel::Select
                                                                 : QItemSelectionModel::Deselect) |
                                            QItemSelectionModel::Rows);
    }
    if (mask & LVIS_FOCUSED) {
        if (state & LVIS_FOCUSED) {
            // NoUpdate moves the focus without touching the selection, so the two bits stay
            // independent.
            selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
        } else if (currentIndex().isValid() && currentIndex().row() == row) {
            // Reached just when this row holds the focus; otherwise clearing it here would take it
            // from another row.
            selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
        }
    }
}

unsigned ColumnListView::itemState(int row) const {
    unsigned state = 0;
    if (selectionModel()->isRowSelected(row, QModelIndex())) state |= LVIS_SELECTED;
    if (currentIndex().isValid() && currentIndex().row() == row) state |= LVIS_FOCUSED;
    return state;
}

// Setting the row count to 0 keeps the columns and their titles, which QTableWidget::clear() would
// remove.
void ColumnListView::deleteAllItems() {
    clearSelection();
    setRowCount(0);
}

// Every column gets an item, the later ones empty, since setItemText() silently does nothing where
// a cell has none.
void ColumnListView::insertItem(int row, const QString& text) {
    insertRow(row);
    for (int column = 0; column < columnCount(); ++column) {
        auto* item = new QTableWidgetItem(column == 0 ? text : QString());
        item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        setItem(row, column, item);
    }
}

void ColumnListView::setItemText(int row, int column, const QString& text) {
    if (QTableWidgetItem* cell = item(row, column)) cell->setText(text);
}

QString ColumnListView::itemText(int row, int column) const {
    const QTableWidgetItem* cell = item(row, column);
    return cell ? cell->text() : QString();
}

void ColumnListView::mouseDoubleClickEvent(QMouseEvent* event) {
    QTableWidget::mouseDoubleClickEvent(event);
    emit listDoubleClicked();
}

// The signal goes out first, so a directly connected slot still sees the selection and focus as
// they were before the key moves them.
void ColumnListView::keyPressEvent(QKeyEvent* event) {
    emit keyDown(event->key());
    QTableWidget::keyPressEvent(event);
}

}  // namespace tabweld::gui
