// The preview's table: one column per output item, headed by the item and
// its header title ("B1 code", "M3 price"), and one row per output record
// the engine wrote for the head of the base file, every text decoded for
// display.
#pragma once

#include "column_entry.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tabweld::gui {

struct PreviewTable {
    std::vector<std::string> headings;
    std::vector<std::vector<std::string>> rows;  // each as many cells as headings
    bool operator==(const PreviewTable&) const = default;
};

// The most bytes of a field a cell shows; a longer one is cut (at a
// character's end) and ends in "…".
inline constexpr std::size_t previewCellBytes = 256;

// The headings of the output items `outputColumns` (their marks and titles).
std::vector<std::string> previewHeadings(const std::vector<ColumnEntry>& outputColumns);

// The rows of `output`, the bytes of the engine's output file: its records
// (each ended by CR LF, as the engine writes them) split into fields with
// the engine's field splitter. Field i goes to cell i; a record with more
// fields than `columns` keeps the rest, commas and all, in its last cell,
// and one with fewer leaves the cells after its last field empty. Bytes
// after the last CR LF are no whole record and are left out. A line break
// inside a field shows as "↓", a mark the Japanese fonts of both
// systems have.
std::vector<std::vector<std::string>> previewRows(std::string_view output, std::size_t columns);

}  // namespace tabweld::gui
