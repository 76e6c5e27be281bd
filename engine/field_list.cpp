// Splitting a record into its fields.
#include "field_list.h"

#include "next_field.h"
#include "record_end.h"

namespace tabweld {

void FieldList::splitRecord(std::string_view record, size_t maxFields) {
    fields_.clear();
    std::string_view rest = record;
    std::string_view field;
    while (fields_.size() < maxFields && nextField(rest, field)) {
        // Only the field that runs to the end of the record can end in the
        // record's CR LF.
        fields_.emplace_back();
        storeView(&fields_.back(), rest.empty() ? cutRecordEnd(field) : field);
    }
}

}  // namespace tabweld
