// CTABWELDGUIDlg, join key pairing: the key set and key release buttons
// with their messages, and the refresh that follows every change.
#include "tabweldgui_dialog.h"

#include "column_list_view.h"
#include "key_pairing.h"
#include "prompt_service.h"

namespace tabweld::gui {

// Both handlers need a selected row in each list; the first selected row
// of each counts.
bool CTABWELDGUIDlg::checkKeySelection(int& baseRow, int& masterRow) {
    // The base list is checked first, so with nothing selected in either list only the base
    // message appears. baseRow and masterRow are written only once both checks have passed.
    if (m_listBaseColumns->selectedCount() == 0) {
        showMessage(DialogText::BaseNotSelected, MessageIcon::Information,
                    MessageButtons::Ok);
        return false;
    }
    if (m_listMasterColumns->selectedCount() == 0) {
        showMessage(DialogText::MasterNotSelected, MessageIcon::Information,
                    MessageButtons::Ok);
        return false;
    }
    // Starting from -1 lets row 0 be found too; with rows 2 and 5 selected the result is 2. The
    // counts above make sure there is a row to find.
    baseRow = m_listBaseColumns->nextSelected(-1);
    masterRow = m_listMasterColumns->nextSelected(-1);
    return true;
}

void CTABWELDGUIDlg::OnKeySet() {
    int b = 0;
    int m = 0;
    if (!checkKeySelection(b, m)) return;
    // A refused pair returns from inside the switch after its message, so only Set reaches the
    // refresh below.
    switch (setKeyPair(state_, b, m)) {
    case KeySetResult::BaseAlreadySet:
        showMessage(DialogText::BaseKeyAlreadySet, MessageIcon::Information,
                    MessageButtons::Ok);
        return;
    case KeySetResult::MasterAlreadySet:
        showMessage(DialogText::MasterKeyAlreadySet, MessageIcon::Information,
                    MessageButtons::Ok);
        return;
    case KeySetResult::Set:
        break;
    }
    refreshAfterKeyChange();
}

void CTABWELDGUIDlg::OnKeyClear() {
    int b = 0;
    int m = 0;
    if (!checkKeySelection(b, m)) return;
    switch (releaseKeyPair(state_, b, m)) {
    case KeyReleaseResult::NotKey:
        showMessage(DialogText::NotKey, MessageIcon::Information, MessageButtons::Ok);
        return;
    case KeyReleaseResult::Mismatch:
        showMessage(DialogText::KeysDoNotMatch, MessageIcon::Information,
                    MessageButtons::Ok);
        return;
    case KeyReleaseResult::Released:
        break;
    }
    refreshAfterKeyChange();
}

void CTABWELDGUIDlg::refreshAfterKeyChange() {
    // This goes before composeCommandLine, which builds the arguments from state_ and would
    // otherwise show the specs from before the change. Both lists are refilled because a pair
    // touches a row in each.
    refreshKeySpecs(state_);
    fillBaseList();
    fillMasterList();
    composeCommandLine();
}

}  // namespace tabweld::gui
