// FieldList: the fields of the record being processed, as views into its text.
//
// splitRecord cuts a record into fields with nextField, taking off the CR LF
// that ends the last field, and can stop after the highest column a caller
// needs. The views point into the record text and are valid as long as it is.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace tabweld {

class FieldList {
public:
    // Replaces the list by the first maxFields fields of record (all of them
    // by default). Reuses its storage: no allocation once warmed up.
    void splitRecord(std::string_view record, size_t maxFields = static_cast<size_t>(-1));

    // The field with the 1-based column number, or nullptr when the record
    // has fewer fields (or fewer were split).
    const std::string_view* fieldAt(size_t column) const {
        return column - 1 < fields_.size() ? &fields_[column - 1] : nullptr;
    }

    size_t size() const { return fields_.size(); }

    // Empties the list.
    void freeFieldList() { fields_.clear(); }
    // Adds a field found by a scan of its own (scanPlainRecord).
    void addField(std::string_view field) { fields_.push_back(field); }

private:
    std::vector<std::string_view> fields_;
};

}  // namespace tabweld
