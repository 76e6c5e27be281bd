// ColumnListView: a report-style list of rows with three text columns, and
// the list operations the dialog's handlers use (selected count, next
// selected row, row states, delete all, insert, set a cell's text, focus).
#pragma once

#include <QTableWidget>

namespace tabweld::gui {

// Row state bits.
inline constexpr unsigned LVIS_FOCUSED = 0x0001;
inline constexpr unsigned LVIS_SELECTED = 0x0002;

// Extended style bits.
inline constexpr unsigned LVS_EX_GRIDLINES = 0x0001;
inline constexpr unsigned LVS_EX_FULLROWSELECT = 0x0020;

class ColumnListView : public QTableWidget {
    Q_OBJECT
public:
    explicit ColumnListView(QWidget* parent = nullptr);

    unsigned extendedStyle() const { return extendedStyle_; }
    void setExtendedStyle(unsigned style);
    void insertColumn(int column, const QString& title, int width);

    int itemCount() const { return rowCount(); }
    int selectedCount() const;
    // The first selected row after `after` (-1 starts before the first
    // row), or -1 when there is none.
    int nextSelected(int after) const;
    // Sets the state bits in `mask` to those in `state`.
    void setItemState(int row, unsigned state, unsigned mask);
    unsigned itemState(int row) const;
    void deleteAllItems();
    void insertItem(int row, const QString& text);
    void setItemText(int row, int column, const QString& text);
    QString itemText(int row, int column) const;

signals:
    // A double-click anywhere in the list, whatever lies under the mouse.
    void listDoubleClicked();
    // A key went down while the list had the keyboard focus; the list goes
    // on with its own handling of the key afterwards.
    void keyDown(int key);

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    unsigned extendedStyle_ = 0;
};

}  // namespace tabweld::gui
