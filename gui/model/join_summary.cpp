// The counts of the engine's report of the join, for the output box.
#include "join_summary.h"

#include "dialog_texts.h"

namespace tabweld::gui {

std::string groupedCount(std::uint64_t count) {
    const std::string digits = std::to_string(count);
    std::string text;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in wherever the digits still to come number a multiple of three: 1234567
        // gets one before the 2 (six left) and one before the 5 (three left). Testing i > 0 keeps
        // 123456 from starting with a comma.
        if (i > 0 && (digits.size() - i) % 3 == 0) text += ',';
        text += digits[i];
    }
    return text;
}

std::string joinSummary(const JoinReport& whole, const HeaderKeys& headers) {
    if (!whole.counted()) return {};
    const JoinReport report = withoutHeaders(whole, headers);
    std::string text = dialogText(DialogText::JoinSummaryRule);
    text += '\n';
    text += formatText(DialogText::JoinSummaryMatched, {groupedCount(*report.matched)}) + '\n';
    text += formatText(DialogText::JoinSummaryUnmatched, {groupedCount(*report.unmatched)}) + '\n';
    // A duplicate count of zero still gets its line; only an absent count drops it.
    if (report.duplicates)
        text += formatText(DialogText::JoinSummaryDuplicates, {groupedCount(*report.duplicates)}) + '\n';
    return text;
}

}  // namespace tabweld::gui
