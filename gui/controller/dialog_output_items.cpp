// DialogController, output item list: adding the selected base or master
// columns (button or double-click), deleting items (button or Delete key)
// and select all / none of the output list.
#include "dialog_controller.h"

#include "display_text.h"
#include "output_items.h"

namespace tabweld::gui {

// The selected rows go in top-down, whatever order they were selected in.
// Columns the engine cannot take as output items are left out, and the user
// is told so once the others are in. The view and the items text take only
// the new items, so adding costs what it adds, however long the list is.
void DialogController::addToOutput(ColumnList source, const std::vector<ColumnEntry>& columns,
                                   char tag) {
    const std::vector<int> rows = view_.selectedRows(source);
    if (rows.empty()) return;
    const std::size_t first = state_.outputColumns.size();
    const int leftOut = addOutputItems(state_, columns, tag, rows);
    std::vector<ListRow> added;
    added.reserve(state_.outputColumns.size() - first);
    for (std::size_t i = first; i < state_.outputColumns.size(); ++i) {
        const ColumnEntry& item = state_.outputColumns[i];
        added.push_back({displayText(item.mark), displayText(item.title)});
    }
    view_.appendRows(ColumnList::Output, added);
    appendOutputItemsText(state_, first);
    composeCommandLine();
    if (leftOut > 0)
        showMessage(DialogText::OutputColumnTooHigh, MessageIcon::Information, MessageButtons::Ok);
}

void DialogController::OnBaseToOutput() {
    addToOutput(ColumnList::Base, state_.baseColumns, 'B');
}
void DialogController::OnMasterToOutput() {
    addToOutput(ColumnList::Master, state_.masterColumns, 'M');
}
void DialogController::OnDblclkBaseColumns() { OnBaseToOutput(); }
void DialogController::OnDblclkMasterColumns() { OnMasterToOutput(); }

void DialogController::fillOutputList() { fillList(ColumnList::Output, state_.outputColumns); }

void DialogController::OnOutputSelectAll() { view_.selectAllRows(ColumnList::Output); }
void DialogController::OnOutputSelectNone() { view_.deselectAllRows(ColumnList::Output); }

// After the deletion the row that followed the bottom-most deleted row is
// selected (or the new last row), so that holding Delete goes on deleting.
void DialogController::OnOutputDelete() {
    const std::vector<int> rows = view_.selectedRows(ColumnList::Output);
    if (rows.empty()) {
        showMessage(DialogText::NothingToDelete, MessageIcon::Information, MessageButtons::Ok);
        return;
    }
    const int selectAfter = deleteOutputItems(state_, rows);
    fillOutputList();
    buildOutputItemsText(state_);
    composeCommandLine();
    if (selectAfter >= 0) view_.selectRow(ColumnList::Output, selectAfter);
}

void DialogController::OnKeydownOutputColumns(ListKey key) {
    if (key == ListKey::Delete) OnOutputDelete();
}

}  // namespace tabweld::gui
