// How much of a title a column list's cell shows: at most what a Windows
// list view asks for when it paints a cell (its buffer of 260 UTF-16 units,
// the terminator included), cut at a whole character, never between the
// two halves of a surrogate pair. Both front ends cut their cells so; the
// list keeps the whole title (the output items and the key texts use it).
#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace tabweld::gui {

inline constexpr std::size_t listCellUnits = 259;

// How many of the UTF-16 units of `text` a cell shows when it may hold at
// most `units` of them.
template <typename Unit>
std::size_t listCellLength(std::basic_string_view<Unit> text, std::size_t units = listCellUnits) {
    static_assert(sizeof(Unit) == 2, "UTF-16 code units");
    const std::size_t limit = std::min(units, listCellUnits);
    if (text.size() <= limit) return text.size();
    if (limit == 0) return 0;
    const auto unit = static_cast<unsigned>(text[limit - 1]);
    const bool highSurrogate = unit >= 0xD800 && unit <= 0xDBFF;
    return highSurrogate ? limit - 1 : limit;
}

}  // namespace tabweld::gui
