// DialogController, join option, clipboard and clear: the two option radio
// buttons, copying the command line box's text, and returning the dialog to
// its starting state.
#include "dialog_controller.h"

#include "command_line.h"
#include "key_pairing.h"
#include "output_items.h"

namespace tabweld::gui {

// Each handler sets both check states itself, so the two stay exclusive.
void DialogController::OnMatchedOnly() {
    view_.setLeftJoin(false);
    state_.joinOption.clear();
    composeCommandLine();
}

void DialogController::OnAllBase() {
    view_.setLeftJoin(true);
    state_.joinOption = leftJoinOption;
    composeCommandLine();
}

// Copies the box's text as it stands, hand edits included. While the box
// shows the composed line unedited, the clipboard takes the same line as the
// system's command interpreter must be given it to run it as shown: with a
// file whose name is not UTF-8 named by its own bytes where the box can only
// show the name decoded (POSIX), with % and " kept from cmd.exe (Windows).
void DialogController::OnCopyCommandLine() {
    const std::string text = view_.commandLine();
    if (!view_.copyToClipboard(text == composedShown_ ? composedForClipboard_ : text)) return;
    showMessage(DialogText::Copied, MessageIcon::Information, MessageButtons::Ok);
}

void DialogController::OnClear() {
    if (showMessage(DialogText::ClearQuestion, MessageIcon::Question, MessageButtons::YesNo) ==
        MessageAnswer::No)
        return;
    state_.baseColumns.clear();
    state_.masterColumns.clear();
    state_.outputColumns.clear();
    columnsSource_ = {};
    // Each emptied box's change handler stores the empty path and recomposes.
    for (PathBox box : {PathBox::Base, PathBox::Master, PathBox::Output}) {
        setPathBox(box, std::string());
        pathChanged(box, std::string());
    }
    fillBaseList();
    fillMasterList();
    fillOutputList();
    state_.nextKeyNumber = 1;
    refreshKeyTexts(state_);
    buildOutputItemsText(state_);
    OnMatchedOnly();
}

}  // namespace tabweld::gui
