// CTABWELDGUIDlg, output item list: adding the selected base or master
// columns (button or double-click), deleting items (button or Delete key)
// and select all / none of the output list.
#include "tabweldgui_dialog.h"

#include "column_list_view.h"
#include "output_items.h"
#include "prompt_service.h"

namespace tabweld::gui {

namespace {

std::vector<int> selectedRows(const ColumnListView* view) {
    std::vector<int> rows;
    for (int row = view->nextSelected(-1); row != -1; row = view->nextSelected(row))
        rows.push_back(row);
    return rows;
}

}  // namespace

// The selected rows go in top-down, whatever order they were selected in.
void CTABWELDGUIDlg::addToOutput(ColumnListView* source, const std::vector<ColumnEntry>& columns,
                                 char tag) {
    if (source->selectedCount() == 0) return;
    addOutputItems(state_, columns, tag, selectedRows(source));
    fillOutputList();
    buildOutputSpec(state_);
    composeCommandLine();
}

void CTABWELDGUIDlg::OnBaseToOutput() { addToOutput(m_listBaseColumns, state_.baseColumns, 'B'); }
void CTABWELDGUIDlg::OnMasterToOutput() {
    addToOutput(m_listMasterColumns, state_.masterColumns, 'M');
}
void CTABWELDGUIDlg::OnDblclkBaseColumns() { OnBaseToOutput(); }
void CTABWELDGUIDlg::OnDblclkMasterColumns() { OnMasterToOutput(); }

void CTABWELDGUIDlg::fillOutputList() {
    fillColumnList(m_listOutputColumns, state_.outputColumns);
}

void CTABWELDGUIDlg::OnOutputSelectAll() { selectAllRows(m_listOutputColumns); }
void CTABWELDGUIDlg::OnOutputSelectNone() { selectNoRows(m_listOutputColumns); }

// After the deletion the row that followed the bottom-most deleted row is
// selected (or the new last row), so that holding Delete goes on deleting.
void CTABWELDGUIDlg::OnOutputDelete() {
    if (m_listOutputColumns->selectedCount() == 0) {
        showMessage(DialogText::NothingToDelete, MessageIcon::Information,
                    MessageButtons::Ok);
        return;
    }
    const int selectAfter = deleteOutputItems(state_, selectedRows(m_listOutputColumns));
    fillOutputList();
    buildOutputSpec(state_);
    composeCommandLine();
    if (selectAfter >= 0) m_listOutputColumns->setItemState(selectAfter, LVIS_SELECTED, LVIS_SELECTED);
}

void CTABWELDGUIDlg::OnKeydownOutputColumns(int key) {
    if (key == Qt::Key_Delete) OnOutputDelete();
}

}  // namespace tabweld::gui
