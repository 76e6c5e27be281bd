// ColumnEntry: one column of a header line (base and master lists) or one
// output item, with the byte texts the dialog keeps for it.
#pragma once

#include <string>
#include <string_view>

namespace tabweld::gui {

// The key mark of a column that belongs to no key pair: one full-width space
// in code page 932 (0x81 0x40).
inline constexpr std::string_view blankMark = "\x81\x40";

struct ColumnEntry {
    // Column lists: blankMark or the number of the column's key pair.
    // Output list: the item text, B or M followed by the column number.
    std::string mark;
    // The column's header text, the file's own bytes.
    std::string title;
};

}  // namespace tabweld::gui
