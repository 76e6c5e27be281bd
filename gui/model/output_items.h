// The output item list: adding columns of the base or master list as B or
// M items, deleting items, and the output items text built from them.
#pragma once

#include "dialog_state.h"

#include <cstddef>
#include <vector>

namespace tabweld::gui {

// The highest column number an output item can name: the engine takes
// at most three digits.
inline constexpr int maxOutputColumn = 999;

// Appends one item per row of `rows` (0-based, ascending) of `source`: the
// mark `tag` followed by the 1-based column number, and a copy of the
// column's title. Rows beyond the end of `source` are passed over, and so
// are columns beyond maxOutputColumn; returns how many of those there were.
int addOutputItems(DialogState& state, const std::vector<ColumnEntry>& source, char tag,
                   const std::vector<int>& rows);

// Deletes the items at `rows` (0-based, ascending, as the view showed them
// before the deletion), in one pass over the list. Returns the row to
// select afterwards: the one that followed the bottom-most deleted row, or
// the new last row when that was the last; -1 when the list is empty now.
int deleteOutputItems(DialogState& state, const std::vector<int>& rows);

// Rebuilds outputItemsText: the marks of all items joined by ",".
void buildOutputItemsText(DialogState& state);

// Appends the marks of the items from `firstItem` on to outputItemsText, as
// buildOutputItemsText would have them: the cost of an addition is that of the
// items it adds, however long the list.
void appendOutputItemsText(DialogState& state, std::size_t firstItem);

}  // namespace tabweld::gui
