// The output item list: adding, deleting, and the output items text.
#include "output_items.h"

#include <algorithm>
#include <string>
#include <utility>

namespace tabweld::gui {

int addOutputItems(DialogState& state, const std::vector<ColumnEntry>& source, char tag,
                   const std::vector<int>& rows) {
    int beyondLimit = 0;
    for (int r : rows) {
        // Tested before the column limit, so that only columns that exist are counted as beyond
        // it.
        if (r < 0 || static_cast<std::size_t>(r) >= source.size()) continue;
        // Row 998 is column 999 and still goes in; row 999 is counted and left out.
        if (r + 1 > maxOutputColumn) {
            ++beyondLimit;
            continue;
        }
        std::string mark(1, tag);
        mark += std::to_string(r + 1);
        state.outputColumns.push_back(ColumnEntry{std::move(mark), source[r].title});
    }
    return beyondLimit;
}

int deleteOutputItems(DialogState& state, const std::vector<int>& rows) {
    std::vector<ColumnEntry>& items = state.outputColumns;
    const std::size_t before = items.size();
    // One flag per item, so a row listed twice is deleted and counted once.
    std::vector<char> doomed(before, 0);
    int bottom = -1;
    for (int r : rows) {
        if (r < 0 || static_cast<std::size_t>(r) >= before) continue;
        doomed[static_cast<std::size_t>(r)] = 1;
        bottom = std::max(bottom, r);
    }
    std::size_t kept = 0;
    for (std::size_t i = 0; i < before; ++i) {
        if (!doomed[i]) {
            // Kept items move down in order over the deleted ones; the test avoids moving an item
            // onto itself.
            if (kept != i) items[kept] = std::move(items[i]);
            ++kept;
        }
    }
    const int deleted = static_cast<int>(before - kept);
    items.resize(kept);
    const int count = static_cast<int>(kept);
    if (count == 0 || bottom < 0) return -1;
    // Where the bottom-most deleted item stood, counted in the new list.
    const int position = bottom - deleted + 1;
    return position == count ? position - 1 : position;
}

void buildOutputItemsText(DialogState& state) {
    state.outputItemsText.clear();
    appendOutputItemsText(state, 0);
}

void appendOutputItemsText(DialogState& state, std::size_t firstItem) {
    for (std::size_t i = firstItem; i < state.outputColumns.size(); ++i) {
        // The comma depends on the text and not on the index, so items added later are also set
        // apart from those already there. The text must already hold the marks before firstItem.
        if (!state.outputItemsText.empty()) state.outputItemsText += ',';
        state.outputItemsText += state.outputColumns[i].mark;
    }
}

}  // namespace tabweld::gui
