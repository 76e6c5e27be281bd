// DialogController, join key pairing: the key set and key release buttons
// with their messages, and the refresh that follows every change.
#include "dialog_controller.h"

#include "key_pairing.h"

namespace tabweld::gui {

// Both handlers need a selected row in each list; the first selected row of
// each counts.
bool DialogController::checkKeySelection(std::size_t& baseRow, std::size_t& masterRow) {
    const std::vector<int> base = view_.selectedRows(ColumnList::Base);
    if (base.empty()) {
        showMessage(DialogText::BaseNotSelected, MessageIcon::Information, MessageButtons::Ok);
        return false;
    }
    const std::vector<int> master = view_.selectedRows(ColumnList::Master);
    if (master.empty()) {
        showMessage(DialogText::MasterNotSelected, MessageIcon::Information, MessageButtons::Ok);
        return false;
    }
    baseRow = static_cast<std::size_t>(base.front());
    masterRow = static_cast<std::size_t>(master.front());
    // The rows shown are the lists' entries; a view out of step changes nothing.
    return baseRow < state_.baseColumns.size() && masterRow < state_.masterColumns.size();
}

void DialogController::OnKeySet() {
    std::size_t b = 0;
    std::size_t m = 0;
    if (!checkKeySelection(b, m)) return;
    switch (setKeyPair(state_, b, m)) {
    case KeySetResult::BaseAlreadySet:
        showMessage(DialogText::BaseKeyAlreadySet, MessageIcon::Information, MessageButtons::Ok);
        return;
    case KeySetResult::MasterAlreadySet:
        showMessage(DialogText::MasterKeyAlreadySet, MessageIcon::Information, MessageButtons::Ok);
        return;
    case KeySetResult::Set:
        break;
    }
    refreshAfterKeyChange();
}

void DialogController::OnKeyClear() {
    std::size_t b = 0;
    std::size_t m = 0;
    if (!checkKeySelection(b, m)) return;
    switch (releaseKeyPair(state_, b, m)) {
    case KeyReleaseResult::NotKey:
        showMessage(DialogText::NotKey, MessageIcon::Information, MessageButtons::Ok);
        return;
    case KeyReleaseResult::Mismatch:
        showMessage(DialogText::KeysDoNotMatch, MessageIcon::Information, MessageButtons::Ok);
        return;
    case KeyReleaseResult::Released:
        break;
    }
    refreshAfterKeyChange();
}

void DialogController::refreshAfterKeyChange() {
    refreshKeyTexts(state_);
    fillBaseList();
    fillMasterList();
    composeCommandLine();
}

}  // namespace tabweld::gui
