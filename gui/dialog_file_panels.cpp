// CTABWELDGUIDlg, file panels and column lists: browsing and typing the
// three paths, reading the header line of the base and master files into
// their column lists, showing the lists, select all and none.
#include "tabweldgui_dialog.h"

#include "column_list_view.h"
#include "dialog_texts.h"
#include "display_text.h"
#include "edit_text.h"
#include "header_reader.h"
#include "key_pairing.h"
#include "file_system.h"
#include "remembered_folder.h"
#include "prompt_service.h"

#include <QLineEdit>

namespace tabweld::gui {

CTABWELDGUIDlg::PanelParts CTABWELDGUIDlg::panel(Panel which) {
    if (which == Panel::Base) {
        return {m_editBasePath, m_listBaseColumns, &state_.baseColumns, &state_.basePath,
                DialogText::BaseOpenFailed, DialogText::BaseNotCsv};
    }
    return {m_editMasterPath, m_listMasterColumns, &state_.masterColumns, &state_.masterPath,
            DialogText::MasterOpenFailed, DialogText::MasterNotCsv};
}

void CTABWELDGUIDlg::OnBaseBrowse() { browseColumnFile(Panel::Base); }
void CTABWELDGUIDlg::OnMasterBrowse() { browseColumnFile(Panel::Master); }

// A chosen file is taken only when its header could be read; then setting
// the edit's text reads it once more through the change handler.
void CTABWELDGUIDlg::browseColumnFile(Panel which) {
    const PanelParts parts = panel(which);
    parts.edit->setEnabled(false);
    const std::optional<std::string> chosen = chooseFile(parts.edit);
    if (chosen) {
        const std::string& path = *chosen;
        if (path.empty()) {
            setEditText(parts.edit, path);
            parts.path->clear();
        } else if (loadHeader(which, path) == 0) {
            setEditText(parts.edit, path);
            *parts.path = path;
        }
    }
    composeCommandLine();
    parts.edit->setEnabled(true);
}

void CTABWELDGUIDlg::OnOutputBrowse() {
    m_editOutputPath->setEnabled(false);
    const std::optional<std::string> chosen = chooseFile(m_editOutputPath);
    if (chosen) {
        setEditText(m_editOutputPath, *chosen);
        state_.outputPath = *chosen;
    }
    composeCommandLine();
    m_editOutputPath->setEnabled(true);
}

// The file dialog opens in the folder of the path in the panel's box, else
// in the folder a file was last chosen from (kept between runs).
std::optional<std::string> CTABWELDGUIDlg::chooseFile(const QLineEdit* edit) {
    std::string start = folderOf(editText(edit));
    if (start.empty() || pathKind(start) != PathKind::Directory) start = rememberedFolder();
    std::optional<std::string> chosen =
        prompts_.chooseOpenFile(this, dialogText(DialogText::FileFilter), start);
    if (chosen && !chosen->empty()) rememberFolder(folderOf(*chosen));
    return chosen;
}

void CTABWELDGUIDlg::OnChangeBasePath() { changeColumnPath(Panel::Base); }
void CTABWELDGUIDlg::OnChangeMasterPath() { changeColumnPath(Panel::Master); }

// Every text that names a readable file reads its header again (and so
// releases every key); a FIFO, socket or device is refused as no CSV file
// without being opened. The text is stored whatever the load did.
void CTABWELDGUIDlg::changeColumnPath(Panel which) {
    const PanelParts parts = panel(which);
    const std::string text = editText(parts.edit);
    if (pathKind(text) == PathKind::Special || isReadableFile(text)) loadHeader(which, text);
    *parts.path = text;
    composeCommandLine();
}

void CTABWELDGUIDlg::OnChangeOutputPath() {
    state_.outputPath = editText(m_editOutputPath);
    composeCommandLine();
}

// Returns 0 when the header was read or the file is empty (nothing
// changes then), -1 after a message.
int CTABWELDGUIDlg::loadHeader(Panel which, const std::string& path) {
    const PanelParts parts = panel(which);
    std::vector<std::string> titles;
    switch (readHeaderTitles(path, titles)) {
    case HeaderRead::CannotOpen:
        showMessage(parts.openFailedMessage, MessageIcon::Information, MessageButtons::Ok);
        return -1;
    case HeaderRead::NotCsv:
        showMessage(parts.notCsvMessage, MessageIcon::Information, MessageButtons::Ok);
        return -1;
    case HeaderRead::EmptyFile:
        return 0;
    case HeaderRead::Loaded:
        break;
    }
    takeHeader(which, std::move(titles));
    return 0;
}

void CTABWELDGUIDlg::takeHeader(Panel which, std::vector<std::string> titles) {
    const PanelParts parts = panel(which);
    parts.columns->clear();
    parts.columns->reserve(titles.size());
    resetKeyPairing(state_);
    for (std::string& title : titles)
        parts.columns->push_back(ColumnEntry{std::string(blankMark), std::move(title)});
    fillBaseList();
    fillMasterList();
}

void CTABWELDGUIDlg::fillColumnList(ColumnListView* view, const std::vector<ColumnEntry>& columns) {
    view->showEntries(columns);
}

void CTABWELDGUIDlg::fillBaseList() { fillColumnList(m_listBaseColumns, state_.baseColumns); }
void CTABWELDGUIDlg::fillMasterList() { fillColumnList(m_listMasterColumns, state_.masterColumns); }

// Selects every row with the keyboard focus in the list; the focus mark
// ends on the last row.
void CTABWELDGUIDlg::selectAllRows(ColumnListView* view) {
    view->setFocus();
    view->selectAllRows();
}

// Clears the selected and focused states of the selected rows; the keyboard
// focus stays where it is.
void CTABWELDGUIDlg::selectNoRows(ColumnListView* view) { view->deselectAllRows(); }

void CTABWELDGUIDlg::OnBaseSelectAll() { selectAllRows(m_listBaseColumns); }
void CTABWELDGUIDlg::OnBaseSelectNone() { selectNoRows(m_listBaseColumns); }
void CTABWELDGUIDlg::OnMasterSelectAll() { selectAllRows(m_listMasterColumns); }
void CTABWELDGUIDlg::OnMasterSelectNone() { selectNoRows(m_listMasterColumns); }

}  // namespace tabweld::gui
