// CTABWELDGUIDlg, output item list: adding the selected base or master
// columns (button or double-click), deleting items (button or Delete key)
// and select all / none of the output list.
#include "tabweldgui_dialog.h"

#include "column_list_view.h"
#include "output_items.h"
#include "prompt_service.h"

namespace tabweld::gui {

// The selected rows go in top-down, whatever order they were selected in.
// Columns the engine cannot take as output items are left out, and the
// user is told so once the others are in.
void CTABWELDGUIDlg::addToOutput(ColumnListView* source, const std::vector<ColumnEntry>& columns,
                                 char tag) {
    const std::vector<int> rows = source->selectedRows();
    if (rows.empty()) return;
    const int leftOut = addOutputItems(state_, columns, tag, rows);
    fillOutputList();
    buildOutputSpec(state_);
    composeCommandLine();
    if (leftOut > 0)
        showMessage(DialogText::OutputColumnTooHigh, MessageIcon::Information, MessageButtons::Ok);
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
    const int selectAfter = deleteOutputItems(state_, m_listOutputColumns->selectedRows());
    fillOutputList();
    buildOutputSpec(state_);
    composeCommandLine();
    if (selectAfter >= 0) m_listOutputColumns->setItemState(selectAfter, LVIS_SELECTED, LVIS_SELECTED);
}

void CTABWELDGUIDlg::OnKeydownOutputColumns(int key) {
    if (key == Qt::Key_Delete) OnOutputDelete();
}

}  // namespace tabweld::gui
