// Fuzz target: the output items parser over arbitrary text.
//
// Invariants checked for every input:
// - an accepted text yields at least one item; every item has the tag B or M,
//   one to three digits as written, and a column number from 1 to 999 that is
//   the decimal value of those digits;
// - writing the accepted items back in their plain form "[B1,M02]" and parsing
//   that gives the same items;
// - a byte other than "[" and "," put in front of the text changes nothing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "join_request.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

bool sameItems(const std::vector<tabweld::OutputItem>& a, const std::vector<tabweld::OutputItem>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].tag != b[i].tag || a[i].number != b[i].number || a[i].column != b[i].column) {
            return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    tabweld::JoinRequest request;
    const int rc = tabweld::parseOutputItems(text, &request);
    check(rc == 0 || rc == -1);

    tabweld::JoinRequest prefixed;
    check(tabweld::parseOutputItems("x]" + std::string(text), &prefixed) == rc);
    if (rc != 0) return 0;
    check(sameItems(prefixed.outputItemTable, request.outputItemTable));

    check(!request.outputItemTable.empty());
    std::string plain = "[";
    for (const tabweld::OutputItem& item : request.outputItemTable) {
        check(item.tag == 'B' || item.tag == 'M');
        check(!item.number.empty() && item.number.size() <= 3);
        uint32_t value = 0;
        for (char d : item.number) {
            check(d >= '0' && d <= '9');
            value = value * 10 + static_cast<uint32_t>(d - '0');
        }
        check(item.column == value && value >= 1 && value <= 999);
        if (plain.size() > 1) plain += ',';
        plain += item.tag;
        plain += item.number;
    }
    plain += ']';

    tabweld::JoinRequest again;
    check(tabweld::parseOutputItems(plain, &again) == 0);
    check(sameItems(again.outputItemTable, request.outputItemTable));
    return 0;
}
