// The header lines in a join report: the keys they make, set apart.
#include "report_headers.h"

#include <algorithm>
#include <charconv>

namespace tabweld::gui {

// Reads the list one number at a time, up to each comma. One bad entry refuses the whole key,
// since a partial key would be compared as if it were complete.
std::optional<ReportKey> headerKey(const std::vector<ColumnEntry>& columns, const std::string& keyText) {
    ReportKey key;
    std::string_view rest = keyText;
    while (true) {
        const std::size_t comma = rest.find(',');
        const std::string_view number = rest.substr(0, comma);
        std::size_t column = 0;
        const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), column);
        // from_chars stops at the first character that is no digit, so "2x" is caught by the end
        // check. An empty entry, as after the comma in "2,", is refused too. Zero must be refused
        // before 1 is subtracted for the index.
        if (number.empty() || error != std::errc() || end != number.data() + number.size() || column == 0 ||
            column > columns.size())
            return std::nullopt;
        key.push_back(columns[column - 1].title);
        if (comma == std::string_view::npos) return key;
        rest.remove_prefix(comma + 1);
    }
}

HeaderKeys headerKeys(const DialogState& state) {
    return {headerKey(state.baseColumns, state.baseKeyText), headerKey(state.masterColumns, state.masterKeyText)};
}

JoinReport withoutHeaders(JoinReport report, const HeaderKeys& headers) {
    if (headers.base) {
        // Only the first key is compared: a data record further down with the same titles stays in
        // the list and in the count.
        if (!report.unmatchedKeys.empty() && report.unmatchedKeys.front() == *headers.base) {
            report.unmatchedKeys.erase(report.unmatchedKeys.begin());
            if (report.unmatched && *report.unmatched > 0) --*report.unmatched;
        }
        // Near misses of the header are moved to the end, not dropped; the others keep their
        // order.
        std::stable_partition(report.nearMisses.begin(), report.nearMisses.end(),
                              [&](const NearMiss& near) { return near.baseKey != *headers.base; });
        // The master's header is its first record, always stored.
        if (headers.master && *headers.master == *headers.base && report.matched && *report.matched > 0)
            --*report.matched;
    }
    // Done whether or not the base's header made a key.
    if (headers.master && !report.masterKeys.empty() && report.masterKeys.front() == *headers.master)
        report.masterKeys.erase(report.masterKeys.begin());
    return report;
}

}  // namespace tabweld::gui
