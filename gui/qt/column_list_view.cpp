// ColumnListView: a report-style list of rows and the list operations of the
// dialog's view, each linear in the rows involved.
#include "column_list_view.h"

#include "list_cell.h"

#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>

#include <algorithm>

namespace tabweld::gui {

namespace {

// The model holds the rows as UTF-8 and makes a cell's text when the table asks for it; the view
// maps row states onto Qt's selection model and sets the column widths. New rows come in through
// showRows or appendRows, which first drop the selection, then change the model, then call
// fitNarrowColumns. That asks the model for the widest row of each narrow column, and the model
// measures just the rows added since it was last asked. The title column instead follows the width
// of the list.
QString fromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A mark or title as a cell shows it (list_cell.h).
QString cellOf(const std::string& text) {
    QString shown = fromUtf8(text);
    const QStringView units(shown);
    // `units` points into the buffer of `shown`, so the length is worked out before truncate runs
    // and `units` is not used after it.
    shown.truncate(static_cast<qsizetype>(listCellLength(std::u16string_view(units.utf16(), static_cast<std::size_t>(units.size())))));
    return shown;
}

}  // namespace

void ColumnListModel::setTitles(const QStringList& titles) {
    beginResetModel();
    titles_ = titles;
    endResetModel();
}

void ColumnListModel::setTitle(int column, const QString& title) {
    // A column out of range is ignored, and an unchanged title causes no header update.
    if (column < 0 || column >= titles_.size() || titles_[column] == title) return;
    titles_[column] = title;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

void ColumnListModel::setRows(const std::vector<ListRow>& rows) {
    beginResetModel();
    rows_ = rows;
    // The measurements refer to indexes in the old rows, so they go with them. measuredFont_ can
    // stay: measure starts again at row 0 in the same font.
    measured_ = 0;
    widestNumberRow_ = widestMarkRow_ = -1;
    widestNumber_ = widestMark_ = -1;
    marksMeasured_.clear();
    endResetModel();
}

void ColumnListModel::appendRows(const std::vector<ListRow>& rows) {
    // An empty insertion would give beginInsertRows a last row before its first. With 5 rows held
    // and 3 added, the range is 5 to 7. Existing rows keep their indexes, so what was measured of
    // them still holds.
    if (rows.empty()) return;
    const int first = rowCount();
    beginInsertRows(QModelIndex(), first, first + static_cast<int>(rows.size()) - 1);
    rows_.insert(rows_.end(), rows.begin(), rows.end());
    endInsertRows();
}

QString ColumnListModel::cellText(int row, int column) const {
    if (row < 0 || row >= rowCount()) return QString();
    switch (column) {
    // The number is not stored but follows from the position: row 0 shows 1.
    case 0: return QString::number(row + 1);
    case 1: return cellOf(rows_[static_cast<std::size_t>(row)].mark);
    case 2: return cellOf(rows_[static_cast<std::size_t>(row)].title);
    default: return QString();
    }
}

void ColumnListModel::measure(const QFont& font) {
    // Widths taken in another font cannot be compared with new ones, so a change of font measures
    // from row 0 again.
    if (font.key() != measuredFont_) {
        measuredFont_ = font.key();
        measured_ = 0;
        widestNumberRow_ = widestMarkRow_ = -1;
        widestNumber_ = widestMark_ = -1;
        marksMeasured_.clear();
    }
    if (measured_ == rows_.size()) return;
    const QFontMetrics metrics(font);
    int digitWidth[10];
    for (int d = 0; d < 10; ++d) digitWidth[d] = metrics.horizontalAdvance(QChar(u'0' + d));
    for (std::size_t row = measured_; row < rows_.size(); ++row) {
        int width = 0;
        // Adds up the digits of the one-based number from the right, without making a string for
        // each row: row 119 is number 120 and adds the widths of 0, 2 and 1. Digits may differ in
        // width, so the last row need not be the widest.
        for (std::size_t n = row + 1; n > 0; n /= 10) width += digitWidth[n % 10];
        // The start value of -1 lets the first row win even at width 0; on a tie the earlier row
        // stays.
        if (width > widestNumber_) {
            widestNumber_ = width;
            widestNumberRow_ = static_cast<int>(row);
        }
        // insert reports true just the first time a mark is seen, so a repeated mark costs a
        // lookup and no text measuring.
        if (marksMeasured_.insert(rows_[row].mark).second) {
            const int markWidth = metrics.horizontalAdvance(fromUtf8(rows_[row].mark));
            if (markWidth > widestMark_) {
                widestMark_ = markWidth;
                widestMarkRow_ = static_cast<int>(row);
            }
        }
    }
    measured_ = rows_.size();
}

int ColumnListModel::widestRow(int column, const QFont& font) {
    measure(font);
    if (column == 0) return widestNumberRow_;
    if (column == 1) return widestMarkRow_;
    return -1;
}

int ColumnListModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a cell, and cells of a table have no children.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int ColumnListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(titles_.size());
}

QVariant ColumnListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return QVariant();
    if (role == Qt::DisplayRole) return cellText(index.row(), index.column());
    if (role == Qt::TextAlignmentRole) return int(Qt::AlignLeft | Qt::AlignVCenter);
    return QVariant();
}

QVariant ColumnListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= titles_.size())
        return QVariant();
    if (role == Qt::DisplayRole) return titles_[section];
    if (role == Qt::TextAlignmentRole) return int(Qt::AlignLeft | Qt::AlignVCenter);
    return QVariant();
}

ColumnListView::ColumnListView(QWidget* parent)
    : QTableView(parent), model_(new ColumnListModel(this)) {
    // setModel also creates the selection model that the row operations use. The model is a child
    // of the view and is deleted with it.
    setModel(model_);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setShowGrid(false);
    setWordWrap(false);
    setSortingEnabled(false);
    // Tab moves on to the next control instead of from cell to cell.
    setTabKeyNavigation(false);
    verticalHeader()->hide();
    // The header is hidden but still decides the row height: one fixed height for all rows, so no
    // row is measured for it.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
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
    // setGreyed starts from this copy, so it is taken after the inactive colours are set.
    normalPalette_ = p;
}

void ColumnListView::setExtendedStyle(unsigned style) {
    extendedStyle_ = style;
    setShowGrid((style & LVS_EX_GRIDLINES) != 0);
    setSelectionBehavior((style & LVS_EX_FULLROWSELECT) ? QAbstractItemView::SelectRows
                                                        : QAbstractItemView::SelectItems);
}

void ColumnListView::insertColumn(int column, const QString& title, int width) {
    QStringList titles;
    for (int c = 0; c < model_->columnCount(); ++c)
        titles.append(model_->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString());
    // `column` must lie between 0 and the present column count, because it is also used as an
    // iterator offset below.
    titles.insert(column, title);
    model_->setTitles(titles);
    leastWidths_.insert(leastWidths_.begin() + column, width);
    // The list's width at the latest insertion is the base from which fitTitleColumn counts
    // growth. The least widths are set again on all columns because setTitles has reset the model.
    leastListWidth_ = this->width();
    for (int c = 0; c < static_cast<int>(leastWidths_.size()); ++c)
        setColumnWidth(c, leastWidths_[static_cast<std::size_t>(c)]);
    fitNarrowColumns();
}

void ColumnListView::setColumnTitle(int column, const QString& title) {
    model_->setTitle(column, title);
}

int ColumnListView::itemCount() const { return model_->rowCount(); }

std::vector<int> ColumnListView::selectedRows() const {
    const int rows = itemCount();
    // Selection ranges come in no fixed order and may name a row more than once, for instance for
    // two of its cells. A flag for each row merges and sorts them in one pass: ranges 5-6 and 2-3
    // give 2, 3, 5, 6.
    std::vector<char> selected(static_cast<std::size_t>(rows), 0);
    for (const QItemSelectionRange& range : selectionModel()->selection()) {
        for (int row = std::max(range.top(), 0); row <= range.bottom() && row < rows; ++row)
            selected[static_cast<std::size_t>(row)] = 1;
    }
    std::vector<int> result;
    for (int row = 0; row < rows; ++row) {
        if (selected[static_cast<std::size_t>(row)]) result.push_back(row);
    }
    return result;
}

int ColumnListView::selectedCount() const { return static_cast<int>(selectedRows().size()); }

int ColumnListView::nextSelected(int after) const {
    int next = -1;
    for (const QItemSelectionRange& range : selectionModel()->selection()) {
        // The first row of this range that lies past `after`. With ranges 8-9 and 2-5 and `after`
        // 3, the candidates are 8 and 4, and the smaller one, 4, is returned.
        const int candidate = std::max(range.top(), after + 1);
        if (candidate <= range.bottom() && candidate < itemCount() && (next < 0 || candidate < next))
            next = candidate;
    }
    return next;
}

void ColumnListView::setItemState(int row, unsigned state, unsigned mask) {
    if (row < 0 || row >= itemCount()) return;
    const QModelIndex index = model_->index(row, 0);
    if (mask & LVIS_SELECTED) {
        // The index names column 0; the Rows flag extends the change to the whole row.
        selectionModel()->select(index, ((state & LVIS_SELECTED) ? QItemSelectionModel::Select
                                                                 : QItemSelectionModel::Deselect) |
                                            QItemSelectionModel::Rows);
    }
    // NoUpdate moves the focus mark without touching the selection. Clearing acts only if the mark
    // is on this row, so it cannot take it from another.
    if (mask & LVIS_FOCUSED) {
        if (state & LVIS_FOCUSED) {
            selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
        } else if (currentIndex().isValid() && currentIndex().row() == row) {
            selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
        }
    }
}

unsigned ColumnListView::itemState(int row) const {
    unsigned state = 0;
    // isRowSelected wants the row selected in all its columns, while selectedRows counts a row
    // with a single selected cell.
    if (selectionModel()->isRowSelected(row, QModelIndex())) state |= LVIS_SELECTED;
    if (currentIndex().isValid() && currentIndex().row() == row) state |= LVIS_FOCUSED;
    return state;
}

void ColumnListView::selectAllRows() {
    const int rows = itemCount();
    if (rows == 0) return;
    const QModelIndex last = model_->index(rows - 1, 0);
    // One range covers the whole list, so nothing is done row by row here; Rows widens it from
    // column 0 to all columns.
    selectionModel()->select(QItemSelection(model_->index(0, 0), last),
                             QItemSelectionModel::Select | QItemSelectionModel::Rows);
    selectionModel()->setCurrentIndex(last, QItemSelectionModel::NoUpdate);
}

void ColumnListView::deselectAllRows() {
    // The focus test comes before clearSelection, after which no row would count as selected. A
    // focus mark on an unselected row stays where it is.
    if (currentIndex().isValid() && selectionModel()->isRowSelected(currentIndex().row(), QModelIndex()))
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    selectionModel()->clearSelection();
}

void ColumnListView::showRows(const std::vector<ListRow>& rows) {
    // clear drops the focus mark as well as the selection, since the old rows are going.
    // appendRows uses clearSelection, which leaves the mark on its row.
    selectionModel()->clear();
    model_->setRows(rows);
    fitNarrowColumns();
}

void ColumnListView::appendRows(const std::vector<ListRow>& rows) {
    selectionModel()->clearSelection();
    model_->appendRows(rows);
    fitNarrowColumns();
}

void ColumnListView::setGreyed(bool greyed) {
    if (greyed == greyed_) return;
    greyed_ = greyed;
    // Starting from the normal palette means that ungreying has nothing to undo. Only the plain
    // text colour is replaced; selected rows keep their highlight colours.
    QPalette p = normalPalette_;
    if (greyed) {
        const QColor text = p.color(QPalette::Disabled, QPalette::Text);
        p.setColor(QPalette::Active, QPalette::Text, text);
        p.setColor(QPalette::Inactive, QPalette::Text, text);
    }
    setPalette(p);
}

QString ColumnListView::itemText(int row, int column) const { return model_->cellText(row, column); }

void ColumnListView::fitNarrowColumns() {
    // While the columns are still being inserted there may be fewer than two.
    const int narrowColumns = std::min(2, static_cast<int>(leastWidths_.size()));
    for (int column = 0; column < narrowColumns; ++column) {
        int width = std::max(leastWidths_[static_cast<std::size_t>(column)],
                             horizontalHeader()->sectionSizeHint(column));
        // The widest text's cell, with the view's margins around the text
        // and the grid line.
        const int row = model_->widestRow(column, font());
        // Without rows the width comes from the least width and the title alone.
        if (row >= 0) {
            // One cell is sized, however long the list is. With least width 40, title 48, cell 60
            // and a grid, the column becomes 61 wide.
            const int cell = sizeHintForIndex(model_->index(row, column)).width();
            width = std::max(width, cell + (showGrid() ? 1 : 0));
        }
        setColumnWidth(column, width);
    }
    fitTitleColumn();
}

void ColumnListView::fitTitleColumn() {
    if (leastWidths_.size() < 3) return;
    // With least width 200 and a list 400 wide at the last insertion, a list of 460 gives 260, and
    // one of 380 still gives 200.
    setColumnWidth(2, leastWidths_[2] + std::max(0, width() - leastListWidth_));
}

void ColumnListView::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    fitTitleColumn();
}

void ColumnListView::mouseDoubleClickEvent(QMouseEvent* event) {
    QTableView::mouseDoubleClickEvent(event);
    emit listDoubleClicked();
}

// Select-all is the dialog's (it selects whole rows and moves the focus
// mark as 全選択 does); every other key is the table's.
void ColumnListView::keyPressEvent(QKeyEvent* event) {
    // Sent before the select-all test, so listeners hear of that key too.
    emit keyDown(event->key());
    if (event->matches(QKeySequence::SelectAll)) {
        // Returning here keeps the table from running its own select-all as well.
        event->accept();
        emit selectAllKey();
        return;
    }
    QTableView::keyPressEvent(event);
}

void ColumnListView::changeEvent(QEvent* event) {
    QTableView::changeEvent(event);
    // A style change can alter cell margins with the font unchanged: the measured text widths then
    // stay valid, but the cell size is asked for again.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
        fitNarrowColumns();
    }
}

}  // namespace tabweld::gui
