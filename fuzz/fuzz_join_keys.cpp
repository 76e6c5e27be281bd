// Fuzz target: the join keys parser over arbitrary text.
//
// Invariants checked for every input:
// - an accepted text yields key columns that are all 1 or more (a 0 ends a
//   list and is never kept);
// - writing the accepted lists back in their plain form "(a,b)(c)" and parsing
//   that gives the same lists;
// - a byte other than "(" and "," put in front of the text changes nothing:
//   such bytes are passed over.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "join_request.h"

namespace {

std::string plainGroup(const std::vector<int32_t>& columns) {
    std::string text = "(";
    for (size_t i = 0; i < columns.size(); ++i) {
        if (i > 0) text += ',';
        text += std::to_string(columns[i]);
    }
    return text + ")";
}

void check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    tabweld::JoinRequest request;
    const int rc = tabweld::parseJoinKeys(text, &request);
    check(rc == 0 || rc == -1);

    tabweld::JoinRequest prefixed;
    const int prefixedRc = tabweld::parseJoinKeys("x)" + std::string(text), &prefixed);
    check(prefixedRc == rc);
    if (rc != 0) return 0;
    check(prefixed.baseKeyColumns == request.baseKeyColumns);
    check(prefixed.masterKeyColumns == request.masterKeyColumns);

    for (int32_t c : request.baseKeyColumns) check(c >= 1);
    for (int32_t c : request.masterKeyColumns) check(c >= 1);

    tabweld::JoinRequest again;
    const std::string plain = plainGroup(request.baseKeyColumns) + plainGroup(request.masterKeyColumns);
    check(tabweld::parseJoinKeys(plain, &again) == 0);
    check(again.baseKeyColumns == request.baseKeyColumns);
    check(again.masterKeyColumns == request.masterKeyColumns);
    return 0;
}
