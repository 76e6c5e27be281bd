// The columns of the dialog's three list views, once for both front ends:
// each column's title and its least width. The base and master lists show
// 項目, キー, 内容; the output list 項目, 表示, 内容.
#pragma once

#include "dialog_texts.h"

#include <array>

namespace tabweld::gui {

// Which kind of list: the columns of a file (base, master) or the output items.
enum class ListKind { FileColumns, OutputItems };

struct ListColumn {
    DialogText title;
    int width;  // in pixels at 96 dots per inch; the narrow columns grow to fit their rows
};

// The number column, the mark column and the content column, in that order.
inline constexpr std::size_t listColumnCount = 3;
inline constexpr std::size_t contentColumn = 2;

const std::array<ListColumn, listColumnCount>& listColumns(ListKind kind);

}  // namespace tabweld::gui
