// ColumnListView: a report-style list of rows with three text columns (row
// number, mark, title) and the list operations the dialog's view offers
// (selected rows, row states, refill, append, focus). Every operation takes
// time linear in the rows involved, so lists of a hundred thousand rows stay
// quick, and appending costs what the rows appended cost.
#pragma once

#include "dialog_view.h"

#include <QAbstractTableModel>
#include <QTableView>

#include <string>
#include <unordered_set>
#include <vector>

namespace tabweld::gui {

// Row state bits.
inline constexpr unsigned LVIS_FOCUSED = 0x0001;
inline constexpr unsigned LVIS_SELECTED = 0x0002;

// Extended style bits.
inline constexpr unsigned LVS_EX_GRIDLINES = 0x0001;
inline constexpr unsigned LVS_EX_FULLROWSELECT = 0x0020;

// The rows a ColumnListView shows, as UTF-8, turned into Qt's text only as
// far as rows are painted.
class ColumnListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setTitles(const QStringList& titles);
    void setTitle(int column, const QString& title);
    void setRows(const std::vector<ListRow>& rows);
    void appendRows(const std::vector<ListRow>& rows);
    // The text of a cell as shown: the row number, the mark, the title.
    QString cellText(int row, int column) const;
    // The row whose number (column 0) or mark (column 1) is the widest in
    // `font`, or -1 when there are no rows. Rows are measured once, as they
    // come (row numbers by their digits, each distinct mark once), until the
    // font changes.
    int widestRow(int column, const QFont& font);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    // Measures the rows not measured yet, merging them into the widest
    // found so far.
    void measure(const QFont& font);

    QStringList titles_;
    std::vector<ListRow> rows_;
    // What widestRow has measured: the rows before measured_, in the font
    // whose key is measuredFont_.
    std::size_t measured_ = 0;
    QString measuredFont_;
    int widestNumberRow_ = -1;
    int widestNumber_ = -1;
    int widestMarkRow_ = -1;
    int widestMark_ = -1;
    std::unordered_set<std::string> marksMeasured_;
};

class ColumnListView : public QTableView {
    Q_OBJECT
public:
    explicit ColumnListView(QWidget* parent = nullptr);

    unsigned extendedStyle() const { return extendedStyle_; }
    void setExtendedStyle(unsigned style);
    // Adds a column with its title; `width` is the column's least width
    // (the number and mark columns grow to their widest text, the title
    // column by as much as the list grows beyond its width now).
    void insertColumn(int column, const QString& title, int width);
    void setColumnTitle(int column, const QString& title);

    int itemCount() const;
    int selectedCount() const;
    // The selected rows in ascending order.
    std::vector<int> selectedRows() const;
    // The first selected row after `after` (-1 starts before the first
    // row), or -1 when there is none.
    int nextSelected(int after) const;
    // Sets the state bits in `mask` to those in `state`.
    void setItemState(int row, unsigned state, unsigned mask);
    unsigned itemState(int row) const;
    // Selects every row with the focus mark on the last one.
    void selectAllRows();
    // Clears the selected and focused states of every selected row.
    void deselectAllRows();
    // Drops every row and shows `rows` instead; no row is selected after.
    void showRows(const std::vector<ListRow>& rows);
    // Adds `rows` at the end; no row is selected after.
    void appendRows(const std::vector<ListRow>& rows);
    // Paints the rows in the colour of disabled text (they belong to
    // another file than the panel's box names).
    void setGreyed(bool greyed);
    bool greyed() const { return greyed_; }
    QString itemText(int row, int column) const;

signals:
    // A double-click anywhere in the list, whatever lies under the mouse.
    void listDoubleClicked();
    // A key went down while the list had the keyboard focus; the list goes
    // on with its own handling of the key afterwards.
    void keyDown(int key);
    // Ctrl+A (the platform's select-all keys) in the list.
    void selectAllKey();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Widens the number and mark columns to their widest text (and title),
    // never below their least widths.
    void fitNarrowColumns();
    // Gives the title column the room the list has grown by.
    void fitTitleColumn();

    ColumnListModel* model_;
    // The palette the list paints with when not greyed.
    QPalette normalPalette_;
    bool greyed_ = false;
    unsigned extendedStyle_ = 0;
    std::vector<int> leastWidths_;
    int leastListWidth_ = 0;
};

}  // namespace tabweld::gui
