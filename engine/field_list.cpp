// Splitting a record into its fields.
#include "field_list.h"

#include "next_field.h"

namespace tabweld {

void FieldList::splitRecord(std::string_view record, size_t maxFields) {
    fields_.clear();
    std::string_view rest = record;
    std::string_view field;
    while (fields_.size() < maxFields && nextField(rest, field)) {
        // Only the field that runs to the end of the record can end in the
        // record's CR LF.
        if (rest.empty() && field.size() >= 2 && field[field.size() - 2] == '\r' &&
            field.back() == '\n') {
            field.remove_suffix(2);
        }
        fields_.push_back(field);
    }
}

}  // namespace tabweld
