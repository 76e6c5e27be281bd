// The master columns a record stores and the highest column a pass splits up
// to (the composition of output records is a template in the header).
#include "output_record.h"

#include <algorithm>

namespace tabweld {

MasterColumns masterColumns(const std::vector<OutputItem>& items) {
    MasterColumns columns;
    std::vector<size_t> named;  // the M items' columns, in item order
    for (const OutputItem& item : items) {
        if (item.tag == 'M') named.push_back(item.column);
    }
    columns.stored = named;
    std::sort(columns.stored.begin(), columns.stored.end());
    columns.stored.erase(std::unique(columns.stored.begin(), columns.stored.end()), columns.stored.end());
    bool inOrder = columns.stored.size() == named.size();
    for (size_t k = 0; k < named.size(); ++k) {
        const auto at = std::lower_bound(columns.stored.begin(), columns.stored.end(), named[k]);
        columns.valueOfItem.push_back(static_cast<uint32_t>(at - columns.stored.begin()));
        inOrder = inOrder && columns.valueOfItem.back() == k;
    }
    if (inOrder) columns.valueOfItem.clear();
    return columns;
}

size_t highestColumn(const std::vector<int32_t>& keyColumns, const std::vector<OutputItem>& items,
                     char tag) {
    size_t highest = 0;
    for (int32_t c : keyColumns) highest = std::max(highest, static_cast<size_t>(c));
    for (const OutputItem& item : items) {
        if (item.tag == tag) highest = std::max(highest, static_cast<size_t>(item.column));
    }
    return highest;
}

}  // namespace tabweld
