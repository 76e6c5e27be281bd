// The output item list: adding, deleting, and the output items text.
#include "output_items.h"

#include <string>
#include <utility>

namespace tabweld::gui {

// Out-of-range rows are skipped and repeated rows are added again. Marks count from 1: tag 'A'
// with row 0 gives A1.
void addOutputItems(DialogState& state, const std::vector<ColumnEntry>& source,
                    char tag, const std::vector<int>& rows) {
    for (int r : rows) {
        if (r < 0 || static_cast<std::size_t>(r) >= source.size()) continue;
        std::string mark(1, tag);
        mark += std::to_string(r + 1);
        state.outputColumns.push_back(ColumnEntry{std::move(mark), source[r].title});
    }
}

// Needs `rows` ascending without duplicates, since each deletion moves later items up by one: for
// rows 1 and 3, the second erase is at 2.
int deleteOutputItems(DialogState& state, const std::vector<int>& rows) {
    int deleted = 0;
    int lastPosition = -1;
    for (int r : rows) {
        const int p = r - deleted;
        if (p < 0 || static_cast<std::size_t>(p) >= state.outputColumns.size()) continue;
        state.outputColumns.erase(state.outputColumns.begin() + p);
        ++deleted;
        lastPosition = p;
    }
    const int count = static_cast<int>(state.outputColumns.size());
    if (count == 0 || lastPosition < 0) return -1;
    // After deleting rows 3 and 4 of five, lastPosition and count are both 3, so the new last
    // item, 2, is returned.
    return lastPosition == count ? lastPosition - 1 : lastPosition;
}

// Adding and deleting leave outputSpec untouched, so it matches the list only after this call.
void buildOutputSpec(DialogState& state) {
    state.outputSpec.clear();
    for (const ColumnEntry& item : state.outputColumns) {
        if (!state.outputSpec.empty()) state.outputSpec += ',';
        state.outputSpec += item.mark;
    }
}

}  // namespace tabweld::gui
