// The preview's explanation of why keys do not match.
#include "join_explanation.h"

#include "dialog_texts.h"
#include "display_text.h"

namespace tabweld::gui {

namespace {

// The sentence for a near miss: the blanks case shows both keys in
// brackets, so that the blanks themselves are seen.
std::string nearSentence(const NearMiss& near) {
    if (near.kind == NearKind::Quotes)
        return formatText(DialogText::NearQuotes, {shownKey(near.baseKey), shownKey(near.masterKey)});
    DialogText difference = DialogText::NearCase;
    switch (near.kind) {
    case NearKind::Quotes:
    case NearKind::Case: break;
    case NearKind::Spaces: difference = DialogText::NearSpaces; break;
    case NearKind::Width: difference = DialogText::NearWidth; break;
    case NearKind::Zeros: difference = DialogText::NearZeros; break;
    }
    const bool bracketed = near.kind == NearKind::Spaces;
    return formatText(DialogText::NearDifference, {shownKey(near.baseKey, bracketed),
                                                   shownKey(near.masterKey, bracketed), dialogText(difference)});
}

std::string notFoundSentence(const ReportKey& key, const std::vector<ReportKey>& masterKeys) {
    if (masterKeys.empty()) return formatText(DialogText::KeyNotInEmptyMaster, {shownKey(key)});
    std::string shown;
    for (std::size_t i = 0; i < masterKeys.size() && i < shownMasterKeys; ++i) {
        if (i > 0) shown += ", ";
        shown += shownKey(masterKeys[i]);
    }
    return formatText(DialogText::KeyNotInMaster, {shownKey(key), shown});
}

}  // namespace

std::string shownKey(const ReportKey& key, bool bracketed) {
    std::string text;
    for (std::size_t i = 0; i < key.size(); ++i) {
        if (i > 0) text += ',';
        text += displayText(key[i]);
    }
    // Characters counted as UTF-8 lead bytes.
    std::size_t characters = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if ((static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) continue;
        if (++characters > shownKeyCharacters) {
            text.resize(at);
            text += "…";
            break;
        }
    }
    if (bracketed || text.empty()) return formatText(DialogText::SpacedKey, {text});
    return text;
}

std::string joinExplanation(const JoinReport& whole, const HeaderKeys& headers, bool leftJoin) {
    if (!whole.counted()) return {};
    const JoinReport report = withoutHeaders(whole, headers);
    const std::uint64_t matched = *report.matched;
    const std::uint64_t unmatched = *report.unmatched;
    std::string text;
    // An inner join explains itself where none of its data found a key
    // (it wrote nothing, or only the header line the two files share).
    if (unmatched > 0 && (leftJoin || matched == 0)) {
        text += formatText(DialogText::JoinMatched, {std::to_string(matched + unmatched), std::to_string(matched)});
        if (!report.nearMisses.empty())
            text += nearSentence(report.nearMisses.front());
        else if (!report.unmatchedKeys.empty())
            text += notFoundSentence(report.unmatchedKeys.front(), report.masterKeys);
    }
    if (report.duplicates && *report.duplicates > 0) {
        const std::string count = std::to_string(*report.duplicates);
        text += report.duplicateKeys.empty()
                    ? formatText(DialogText::MasterDuplicatesNoExample, {count})
                    : formatText(DialogText::MasterDuplicates, {count, shownKey(report.duplicateKeys.front())});
    }
    return text;
}

}  // namespace tabweld::gui
