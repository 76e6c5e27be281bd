// Output record composition and the highest column a pass splits up to.
#include "output_record.h"

#include <algorithm>

namespace tabweld {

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
                         MasterValues* master, std::string& output) {
    bool first = true;
    for (const OutputItem& item : items) {
        if (!first) output += ',';
        first = false;
        if (item.tag == 'B') {
            if (const std::string_view* field = baseFields.fieldAt(item.column)) output.append(*field);
        } else if (master != nullptr) {
            output.append(master->next());
        }
    }
    output.append("\r\n", 2);
}

}  // namespace tabweld
