// VirtualListView: one of the main dialog's three list views (report view,
// LVS_OWNERDATA): it holds no rows of its own but asks for the text of the
// rows it paints (LVN_GETDISPINFOW), which this class keeps, converted to
// UTF-16 once, as they come. Row i shows the number i+1, its mark and its
// title; the number and mark columns widen to show them whole. Showing,
// appending, selecting all or none cost messages in number independent of
// the rows, so a list of tens of thousands of rows is as quick as a short
// one; listing the selected rows costs one message each.
#pragma once

#include "dialog_view.h"
#include "list_columns.h"

#include <windows.h>
#include <commctrl.h>

#include <array>
#include <string>
#include <vector>

namespace tabweld::gui::win32 {

class VirtualListView {
public:
    // `list`: the list view control; `kind`: which columns it shows.
    VirtualListView(HWND list, ListKind kind);

    HWND window() const { return list_; }

    // Shows `rows` in place of the rows shown; none is selected after.
    void showRows(const std::vector<ListRow>& rows);
    // Adds `rows` after the rows shown; none is selected after.
    void appendRows(const std::vector<ListRow>& rows);
    std::vector<int> selectedRows() const;
    // Selects every row; the focus mark goes to the last.
    void selectAll();
    // Clears the selected state of every row, and the focused state of the
    // focused row if it was selected.
    void deselectAll();
    // Sets the selected state of one row.
    void selectRow(int row);
    // Shows the list as the columns of another file (greyed, the content
    // column titled `contentTitle`, `tip` as its tool tip), or as its own
    // file's again (`contentTitle` the plain title, no tip).
    void showAsOtherFile(bool other, const std::wstring& contentTitle, const std::wstring& tip);

    // Answers the list's LVN_GETDISPINFOW.
    void fillDisplayInfo(NMLVDISPINFOW& info) const;

private:
    struct Row {
        std::wstring mark;
        std::wstring title;
    };

    void add(const std::vector<ListRow>& rows);
    void setCount(bool keepScroll);
    void fitNarrowColumns();

    HWND list_;
    const std::array<ListColumn, listColumnCount>& columns_;
    HWND tip_ = nullptr;
    std::vector<Row> rows_;
    std::wstring longestMark_;
    int fitted_[2] = {0, 0};  // the widths last given the number and mark columns
};

}  // namespace tabweld::gui::win32
