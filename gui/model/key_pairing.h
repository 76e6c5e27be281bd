// Join key pairing over the base and master column lists: the key marks,
// the pair numbering and the two key texts built from them.
#pragma once

#include "dialog_state.h"

#include <cstddef>

namespace tabweld::gui {

enum class KeySetResult { Set, BaseAlreadySet, MasterAlreadySet };
enum class KeyReleaseResult { Released, NotKey, Mismatch };

// Pairs base column `baseRow` with master column `masterRow` (0-based) as
// pair nextKeyNumber. Refused, with nothing changed, when either column
// already belongs to a pair (the base column is checked first).
KeySetResult setKeyPair(DialogState& state, std::size_t baseRow, std::size_t masterRow);

// Releases the pair that base column `baseRow` belongs to, provided master
// column `masterRow` carries the same pair, and renumbers the pairs above
// it so that they stay numbered from 1 without a gap.
KeyReleaseResult releaseKeyPair(DialogState& state, std::size_t baseRow, std::size_t masterRow);

// Releases every pair: blank marks in both lists, empty key texts,
// nextKeyNumber 1.
void resetKeyPairing(DialogState& state);

// Rebuilds baseKeyText and masterKeyText from the marks: for pair 1 to
// nextKeyNumber - 1 the 1-based column number carrying it, joined by ",".
void refreshKeyTexts(DialogState& state);

}  // namespace tabweld::gui
