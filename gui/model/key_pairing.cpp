// Join key pairing over the base and master column lists.
#include "key_pairing.h"

#include <string>
#include <vector>

namespace tabweld::gui {

namespace {

// A mark read as a decimal number; the blank mark (no digits) reads as 0.
long markNumber(const std::string& mark) {
    long value = 0;
    for (char c : mark) {
        if (c < '0' || c > '9') break;
        value = value * 10 + (c - '0');
    }
    return value;
}

bool isKey(const ColumnEntry& entry) { return entry.mark != blankMark; }

// Each pair number picks a slot, so the text follows pair order and not column order: with column
// 3 marked 1 and column 1 marked 2, nextKeyNumber is 3 and the text is "3,1".
std::string keyTextOf(const std::vector<ColumnEntry>& columns, int nextKeyNumber) {
    std::vector<std::string> slots(nextKeyNumber > 1 ? nextKeyNumber - 1 : 0);
    for (std::size_t c = 0; c < columns.size(); ++c) {
        if (!isKey(columns[c])) continue;
        const long k = markNumber(columns[c].mark);
        // Keeps k - 1 inside the slots, whatever number the mark holds.
        if (k >= 1 && static_cast<std::size_t>(k) <= slots.size())
            slots[k - 1] = std::to_string(c + 1);
    }
    std::string text;
    for (const std::string& slot : slots) {
        if (!text.empty()) text += ',';
        text += slot;
    }
    return text;
}

}  // namespace

// Both columns are looked up and tested before either mark is written, so a refusal, or the
// exception at() throws for a row out of range, leaves no half-made pair. The key texts are not
// touched here: refreshKeyTexts brings them up to date.
KeySetResult setKeyPair(DialogState& state, std::size_t baseRow, std::size_t masterRow) {
    const std::string mark = std::to_string(state.nextKeyNumber);
    ColumnEntry& base = state.baseColumns.at(baseRow);
    if (isKey(base)) return KeySetResult::BaseAlreadySet;
    ColumnEntry& master = state.masterColumns.at(masterRow);
    if (isKey(master)) return KeySetResult::MasterAlreadySet;
    base.mark = mark;
    master.mark = mark;
    ++state.nextKeyNumber;
    return KeySetResult::Set;
}

KeyReleaseResult releaseKeyPair(DialogState& state, std::size_t baseRow, std::size_t masterRow) {
    ColumnEntry& base = state.baseColumns.at(baseRow);
    // A copy, because base.mark is blanked below while the released number is still needed for the
    // renumbering.
    const std::string released = base.mark;
    if (!isKey(base)) return KeyReleaseResult::NotKey;
    ColumnEntry& master = state.masterColumns.at(masterRow);
    if (master.mark != released) return KeyReleaseResult::Mismatch;
    // Blanked before the loop below, which would otherwise take the released marks for a pair to
    // renumber.
    base.mark = blankMark;
    master.mark = blankMark;
    --state.nextKeyNumber;

    const long n = markNumber(released);
    for (auto* columns : {&state.baseColumns, &state.masterColumns}) {
        for (ColumnEntry& entry : *columns) {
            const long number = markNumber(entry.mark);
            // Releasing pair 2 of 3 turns mark 3 into 2 in both lists, and nextKeyNumber has gone
            // from 4 to 3 to match. Blank marks read as 0 and stay blank.
            if (number >= n && number > 0) entry.mark = std::to_string(number - 1);
        }
    }
    return KeyReleaseResult::Released;
}

void resetKeyPairing(DialogState& state) {
    state.baseKeyText.clear();
    for (ColumnEntry& entry : state.baseColumns) entry.mark = blankMark;
    state.masterKeyText.clear();
    for (ColumnEntry& entry : state.masterColumns) entry.mark = blankMark;
    state.nextKeyNumber = 1;
}

void refreshKeyTexts(DialogState& state) {
    state.baseKeyText = keyTextOf(state.baseColumns, state.nextKeyNumber);
    state.masterKeyText = keyTextOf(state.masterColumns, state.nextKeyNumber);
}

}  // namespace tabweld::gui
