// KeyList: keys kept field by field, for the run's report (key_report.h):
// the unmatched base keys and duplicate master keys it gives as examples and
// searches for near misses. The keys' bytes are copied into one buffer, so
// that a key outlives the record it came from and a list costs a few
// allocations however many keys it holds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "field_list.h"

namespace tabweld {

class KeyList {
public:
    // Adds the key made of these columns of a record (a column beyond the
    // record's last field is an empty field). Throws std::bad_alloc.
    void add(const std::vector<int32_t>& columns, const FieldList& fields) {
        for (int32_t column : columns) {
            const std::string_view* field = fields.fieldAt(static_cast<size_t>(column));
            addField(field != nullptr ? *field : std::string_view());
        }
        endKey();
    }
    // Adds a key whose fields are given.
    void add(const std::vector<std::string_view>& fields) {
        for (std::string_view field : fields) addField(field);
        endKey();
    }

    size_t size() const { return keyEnds_.size(); }
    bool empty() const { return keyEnds_.empty(); }
    void clear() {
        bytes_.clear();
        fieldEnds_.clear();
        keyEnds_.clear();
    }

    // The fields of the i-th key, as views into the list (valid until it is
    // changed).
    std::vector<std::string_view> key(size_t i) const {
        std::vector<std::string_view> fields;
        const size_t firstField = i == 0 ? 0 : keyEnds_[i - 1];
        size_t start = firstField == 0 ? 0 : fieldEnds_[firstField - 1];
        for (size_t f = firstField; f < keyEnds_[i]; ++f) {
            fields.emplace_back(bytes_.data() + start, fieldEnds_[f] - start);
            start = fieldEnds_[f];
        }
        return fields;
    }
    // The i-th key as the join compares it: its fields one after the other.
    std::string_view joined(size_t i) const {
        const size_t firstField = i == 0 ? 0 : keyEnds_[i - 1];
        const size_t start = firstField == 0 ? 0 : fieldEnds_[firstField - 1];
        const size_t end = keyEnds_[i] == 0 ? 0 : fieldEnds_[keyEnds_[i] - 1];
        return {bytes_.data() + start, end - start};
    }

private:
    void addField(std::string_view field) {
        bytes_.append(field);
        fieldEnds_.push_back(bytes_.size());
    }
    void endKey() { keyEnds_.push_back(fieldEnds_.size()); }

    std::string bytes_;
    std::vector<size_t> fieldEnds_;  // per field: the byte after it in bytes_
    std::vector<size_t> keyEnds_;    // per key: the index after its last field
};

}  // namespace tabweld
