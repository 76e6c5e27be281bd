// CTABWELDGUIDlg, join option, clipboard and clear: the two option radio
// buttons, copying the command line box's text, and returning the dialog
// to its starting state.
#include "tabweldgui_dialog.h"

#include "column_list_view.h"
#include "command_line.h"
#include "command_line_edit.h"
#include "edit_text.h"
#include "key_pairing.h"
#include "output_items.h"
#include "prompt_service.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QRadioButton>

namespace tabweld::gui {

// Each handler sets both check states itself, so the two stay exclusive.
void CTABWELDGUIDlg::OnMatchedOnly() {
    matchedOnlyRadio->setChecked(true);
    allBaseRadio->setChecked(false);
    state_.joinOption.clear();
    composeCommandLine();
}

void CTABWELDGUIDlg::OnAllBase() {
    matchedOnlyRadio->setChecked(false);
    allBaseRadio->setChecked(true);
    state_.joinOption = leftJoinOption;
    composeCommandLine();
}

// Copies the box's text as it stands, hand edits included. While the box
// shows the composed line unedited, the clipboard takes its UTF-8 form,
// which names a file whose name is not UTF-8 by its own bytes where the
// box can only show the name decoded.
void CTABWELDGUIDlg::OnCopyCommandLine() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard) return;
    const QString text = m_editCommandLine->toPlainText();
    clipboard->setText(text == composedShown_ ? composedUtf8_ : text);
    showMessage(DialogText::Copied, MessageIcon::Information, MessageButtons::Ok);
}

void CTABWELDGUIDlg::OnClear() {
    if (showMessage(DialogText::ClearQuestion, MessageIcon::Question,
                    MessageButtons::YesNo) == MessageAnswer::No)
        return;
    state_.baseColumns.clear();
    state_.masterColumns.clear();
    state_.outputColumns.clear();
    // The change handlers store the empty paths and recompose.
    setEditText(m_editBasePath, std::string());
    setEditText(m_editMasterPath, std::string());
    setEditText(m_editOutputPath, std::string());
    fillBaseList();
    fillMasterList();
    fillOutputList();
    state_.nextKeyNumber = 1;
    refreshKeySpecs(state_);
    buildOutputSpec(state_);
    OnMatchedOnly();
}

}  // namespace tabweld::gui
