// Fuzz target: the field list (splitRecord, fieldAt) over arbitrary records.
//
// Input: byte 0 picks how many fields to split at most (0: all); the rest,
// expanded (input_expander.h), is the record. Records with a CR LF anywhere
// but at their very end are skipped: the reader never delivers one.
//
// Invariants:
// - the fields are those of the plain model (record_model.h), cut to the
//   requested count, and each is a view into the record text, in order;
// - all fields joined back with commas give the record less its final CR LF
//   (and less a final "," outside quotes, which starts no field);
// - fieldAt gives field n for 1 <= n <= size() and nothing beyond.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "field_list.h"
#include "input_expander.h"
#include "record_model.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const size_t maxFields = data[0] == 0 ? static_cast<size_t>(-1) : data[0] % 16;
    const std::string record = tabweld_fuzz::expandInput(
        std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
    const size_t crLf = record.find("\r\n");
    if (crLf != std::string::npos && crLf + 2 != record.size()) return 0;

    const std::vector<std::string> expected = tabweld::testing::modelSplit(record);
    tabweld::FieldList fields;
    fields.splitRecord(record, maxFields);
    check(fields.size() == std::min(maxFields, expected.size()));

    const char* cursor = record.data();
    const char* const recordEnd = record.data() + record.size();
    std::string joined;
    for (size_t n = 1; n <= fields.size(); ++n) {
        const std::string_view* field = fields.fieldAt(n);
        check(field != nullptr);
        check(*field == expected[n - 1]);
        // A view into the record, after the previous field and its ",".
        check(field->data() == cursor && field->data() + field->size() <= recordEnd);
        cursor = field->data() + field->size() + 1;
        if (n > 1) joined += ',';
        joined += *field;
    }
    check(fields.fieldAt(fields.size() + 1) == nullptr);
    check(fields.fieldAt(0) == nullptr);

    if (maxFields == static_cast<size_t>(-1)) {
        std::string_view text = record;
        if (text.ends_with("\r\n")) {
            text.remove_suffix(2);
        } else if (text.ends_with(',') &&
                   std::count(text.begin(), text.end() - 1, '"') % 2 == 0) {
            text.remove_suffix(1);  // a final "," outside quotes
        }
        check(joined == text);
    }

    fields.freeFieldList();
    check(fields.size() == 0 && fields.fieldAt(1) == nullptr);
    return 0;
}
