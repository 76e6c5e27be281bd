// VirtualListView: the rows kept for the list, the list view messages.
#include "virtual_list_view.h"

#include "list_cell.h"
#include "wide_text.h"

#include <algorithm>

namespace tabweld::gui::win32 {

namespace {

// Room around a cell's text, at 96 dots per inch.
constexpr int cellPadding = 14;

int dotsPerInch(HWND window) {
    HDC dc = GetDC(window);
    const int dpi = GetDeviceCaps(dc, LOGPIXELSX);
    ReleaseDC(window, dc);
    return dpi;
}

// While it lives, the list paints nothing; then it paints itself whole.
// A state set on every row (row -1) costs Wine's list view a repaint of
// each row otherwise.
class Unpainted {
public:
    explicit Unpainted(HWND list) : list_(list) { SendMessageW(list_, WM_SETREDRAW, FALSE, 0); }
    ~Unpainted() {
        SendMessageW(list_, WM_SETREDRAW, TRUE, 0);
        InvalidateRect(list_, nullptr, FALSE);
    }
    Unpainted(const Unpainted&) = delete;
    Unpainted& operator=(const Unpainted&) = delete;

private:
    HWND list_;
};

void setState(HWND list, int row, UINT state, UINT mask) {
    LVITEMW item{};
    item.stateMask = mask;
    item.state = state;
    SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
}

}  // namespace

VirtualListView::VirtualListView(HWND list, ListKind kind) : list_(list), columns_(listColumns(kind)) {
    const LRESULT extended = SendMessageW(list_, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0);
    SendMessageW(list_, LVM_SETEXTENDEDLISTVIEWSTYLE, 0,
                 extended | LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    const int dpi = dotsPerInch(list_);
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        std::wstring title = wideText(dialogText(columns_[i].title));
        LVCOLUMNW column{};
        column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
        column.fmt = LVCFMT_LEFT;
        column.cx = MulDiv(columns_[i].width, dpi, 96);
        column.pszText = title.data();
        column.iSubItem = static_cast<int>(i);
        SendMessageW(list_, LVM_INSERTCOLUMNW, i, reinterpret_cast<LPARAM>(&column));
        if (i < 2) fitted_[i] = column.cx;
    }
}

void VirtualListView::add(const std::vector<ListRow>& rows) {
    rows_.reserve(rows_.size() + rows.size());
    for (const ListRow& row : rows) {
        rows_.push_back({wideText(row.mark), wideText(row.title)});
        if (rows_.back().mark.size() > longestMark_.size()) longestMark_ = rows_.back().mark;
    }
}

// The number and mark columns are as wide as the longest row number and
// mark need, and never narrower than at first; a width the user gave a
// column stays until the rows need another.
void VirtualListView::fitNarrowColumns() {
    const int dpi = dotsPerInch(list_);
    const std::wstring texts[] = {std::to_wstring(rows_.size()), longestMark_};
    for (int column = 0; column < 2; ++column) {
        const int needed = static_cast<int>(SendMessageW(list_, LVM_GETSTRINGWIDTHW, 0,
                                                         reinterpret_cast<LPARAM>(texts[column].c_str()))) +
                           MulDiv(cellPadding, dpi, 96);
        const int width = std::max(MulDiv(columns_[static_cast<std::size_t>(column)].width, dpi, 96), needed);
        if (width == fitted_[column]) continue;
        fitted_[column] = width;
        SendMessageW(list_, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(column), width);
    }
}

// The list learns its new row count; no row stays selected or focused.
void VirtualListView::setCount(bool keepScroll) {
    const Unpainted quiet(list_);
    setState(list_, -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    SendMessageW(list_, LVM_SETITEMCOUNT, rows_.size(), keepScroll ? LVSICF_NOSCROLL : 0);
    SendMessageW(list_, LVM_SETSELECTIONMARK, 0, -1);
}

void VirtualListView::showRows(const std::vector<ListRow>& rows) {
    rows_.clear();
    longestMark_.clear();
    add(rows);
    setCount(false);
    fitNarrowColumns();
}

void VirtualListView::appendRows(const std::vector<ListRow>& rows) {
    add(rows);
    setCount(true);
    fitNarrowColumns();
}

// Every row selected (select all) is known from the count alone; otherwise
// the selected rows are looked for until all are found.
std::vector<int> VirtualListView::selectedRows() const {
    std::vector<int> selected;
    const auto count = static_cast<std::size_t>(SendMessageW(list_, LVM_GETSELECTEDCOUNT, 0, 0));
    selected.reserve(count);
    if (count == rows_.size()) {
        for (std::size_t row = 0; row < count; ++row) selected.push_back(static_cast<int>(row));
        return selected;
    }
    int row = -1;
    while (selected.size() < count && (row = static_cast<int>(SendMessageW(list_, LVM_GETNEXTITEM,
                                                                          static_cast<WPARAM>(row),
                                                                          LVNI_SELECTED))) >= 0) {
        selected.push_back(row);
    }
    return selected;
}

void VirtualListView::selectAll() {
    if (rows_.empty()) return;
    const Unpainted quiet(list_);
    setState(list_, -1, LVIS_SELECTED, LVIS_SELECTED);
    setState(list_, static_cast<int>(rows_.size()) - 1, LVIS_FOCUSED, LVIS_FOCUSED);
}

void VirtualListView::deselectAll() {
    const auto focused = static_cast<int>(SendMessageW(list_, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
    const bool focusedSelected =
        focused >= 0 && (SendMessageW(list_, LVM_GETITEMSTATE, static_cast<WPARAM>(focused), LVIS_SELECTED) &
                         LVIS_SELECTED);
    const Unpainted quiet(list_);
    setState(list_, -1, 0, LVIS_SELECTED);
    if (focusedSelected) setState(list_, focused, 0, LVIS_FOCUSED);
}

void VirtualListView::selectRow(int row) { setState(list_, row, LVIS_SELECTED, LVIS_SELECTED); }

void VirtualListView::showAsOtherFile(bool other, const std::wstring& contentTitle, const std::wstring& tip) {
    std::wstring title = contentTitle;
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT;
    column.pszText = title.data();
    SendMessageW(list_, LVM_SETCOLUMNW, contentColumn, reinterpret_cast<LPARAM>(&column));
    SendMessageW(list_, LVM_SETTEXTCOLOR, 0, other ? GetSysColor(COLOR_GRAYTEXT) : CLR_DEFAULT);
    InvalidateRect(list_, nullptr, TRUE);

    // The tip covers the whole list while it shows another file's columns.
    if (!tip_) {
        tip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, GetParent(list_), nullptr,
                               GetModuleHandleW(nullptr), nullptr);
        SendMessageW(tip_, TTM_SETMAXTIPWIDTH, 0, 600);
    }
    std::wstring text = tip;
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = GetParent(list_);
    tool.uId = reinterpret_cast<UINT_PTR>(list_);
    tool.lpszText = text.data();
    SendMessageW(tip_, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    if (other) SendMessageW(tip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

// The number is made for the row asked; the mark and the title are copied
// from the rows kept, cut as a list cell is (list_cell.h) and to the
// list's buffer.
void VirtualListView::fillDisplayInfo(NMLVDISPINFOW& info) const {
    LVITEMW& item = info.item;
    if (!(item.mask & LVIF_TEXT) || !item.pszText || item.cchTextMax <= 0) return;
    if (item.iItem < 0 || static_cast<std::size_t>(item.iItem) >= rows_.size()) {
        item.pszText[0] = L'\0';
        return;
    }
    const Row& row = rows_[static_cast<std::size_t>(item.iItem)];
    std::wstring number;
    std::wstring_view text;
    switch (item.iSubItem) {
    case 0:
        number = std::to_wstring(item.iItem + 1);
        text = number;
        break;
    case 1: text = row.mark; break;
    case 2: text = row.title; break;
    default: break;
    }
    const std::size_t length = listCellLength(text, static_cast<std::size_t>(item.cchTextMax) - 1);
    std::copy_n(text.data(), length, item.pszText);
    item.pszText[length] = L'\0';
}

}  // namespace tabweld::gui::win32
