// The columns of the dialog's list views.
#include "list_columns.h"

namespace tabweld::gui {

namespace {

constexpr int numberWidth = 40;
constexpr int markWidth = 40;
constexpr int contentWidth = 180;

// The order of the entries matters: contentColumn picks the content column by its index, 2, in
// both tables.
constexpr std::array<ListColumn, listColumnCount> fileColumns{{
    {DialogText::ItemColumn, numberWidth},
    {DialogText::KeyColumn, markWidth},
    {DialogText::ContentColumn, contentWidth},
}};

constexpr std::array<ListColumn, listColumnCount> outputItems{{
    {DialogText::ItemColumn, numberWidth},
    {DialogText::ShownColumn, markWidth},
    {DialogText::ContentColumn, contentWidth},
}};

}  // namespace

const std::array<ListColumn, listColumnCount>& listColumns(ListKind kind) {
    // The reference is to a constant table that lives as long as the program, so a caller may keep
    // it.
    return kind == ListKind::FileColumns ? fileColumns : outputItems;
}

}  // namespace tabweld::gui
