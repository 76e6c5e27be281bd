// Output record composition, the master columns a record stores and the
// highest column a pass splits up to.
#include "output_record.h"

#include <algorithm>
#include <unordered_map>

namespace tabweld {

MasterColumns masterColumns(const std::vector<OutputItem>& items) {
    MasterColumns columns;
    std::unordered_map<size_t, uint32_t> position;
    bool repeated = false;
    for (const OutputItem& item : items) {
        if (item.tag != 'M') continue;
        const auto [at, added] = position.try_emplace(item.column, static_cast<uint32_t>(columns.stored.size()));
        if (added) columns.stored.push_back(item.column);
        repeated = repeated || !added;
        columns.valueOfItem.push_back(at->second);
    }
    if (!repeated) columns.valueOfItem.clear();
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

void composeOutputRecord(const std::vector<OutputItem>& items, const FieldList& baseFields,
                         MasterValues* master, BlockOutput& output) {
    bool first = true;
    for (const OutputItem& item : items) {
        if (!first) output.append(',');
        first = false;
        if (item.tag == 'B') {
            if (const std::string_view* field = baseFields.fieldAt(item.column)) output.appendPadded(*field);
        } else if (master != nullptr) {
            output.appendPadded(master->next());
        }
    }
    output.append('\r');
    output.append('\n');
}

}  // namespace tabweld
