// DialogController, file panels and column lists: browsing and typing the
// three paths, reading the header line of the base and master files into
// their column lists, showing the lists (and when they belong to another
// file than the box names), select all and none.
#include "dialog_controller.h"

#include "display_text.h"
#include "header_reader.h"
#include "key_pairing.h"
#include "other_file_texts.h"
#include "path_names.h"

namespace tabweld::gui {

DialogController::PanelParts DialogController::panel(Panel which) {
    if (which == Panel::Base) {
        return {PathBox::Base,        ColumnList::Base,         state_.baseColumns,
                state_.basePath,      DialogText::BaseOpenFailed, DialogText::BaseNotCsv,
                DialogText::BaseLineFeedOnly};
    }
    return {PathBox::Master,       ColumnList::Master,         state_.masterColumns,
            state_.masterPath,     DialogText::MasterOpenFailed, DialogText::MasterNotCsv,
            DialogText::MasterLineFeedOnly};
}

void DialogController::OnBaseBrowse() { browseColumnFile(Panel::Base); }
void DialogController::OnMasterBrowse() { browseColumnFile(Panel::Master); }

// The file dialog opens in the folder of the path in the panel's box, else
// in the folder a file was last chosen from (kept between runs); the box
// cannot be edited meanwhile.
std::optional<std::string> DialogController::chooseFile(PathBox box) {
    const std::size_t index = static_cast<std::size_t>(box);
    pathEnabled_[index] = false;
    view_.setPathEnabled(box, false);
    const std::string start = browseStartFolder(boxBytes(box), folders_);
    std::optional<std::string> chosen = view_.chooseFile(dialogText(DialogText::FileFilter), start);
    if (chosen) rememberChosenFile(*chosen, folders_);
    return chosen;
}

// A chosen file is taken only when its header could be read. (Its header is
// read once: the box then shows the path read.)
void DialogController::browseColumnFile(Panel which) {
    PanelParts parts = panel(which);
    const std::optional<std::string> chosen = chooseFile(parts.box);
    if (chosen) {
        if (chosen->empty()) {
            setPathBox(parts.box, *chosen);
            parts.path.clear();
        } else if (loadHeader(which, *chosen) == 0) {
            setPathBox(parts.box, *chosen);
            parts.path = *chosen;
        }
        showColumnsSource(which);
    }
    composeCommandLine();
    pathEnabled_[static_cast<std::size_t>(parts.box)] = true;
    view_.setPathEnabled(parts.box, true);
    showHeaderWarning();
}

void DialogController::OnOutputBrowse() {
    const std::optional<std::string> chosen = chooseFile(PathBox::Output);
    if (chosen) {
        setPathBox(PathBox::Output, *chosen);
        state_.outputPath = *chosen;
    }
    composeCommandLine();
    pathEnabled_[static_cast<std::size_t>(PathBox::Output)] = true;
    view_.setPathEnabled(PathBox::Output, true);
}

// Every text that names a readable file reads its header again (and so
// releases every key); a FIFO, socket or device is refused as no CSV file
// without being opened. The text is stored whatever the load did.
void DialogController::changeColumnPath(Panel which) {
    PanelParts parts = panel(which);
    const std::string path = boxBytes(parts.box);
    if (pathKind(path) == PathKind::Special || isReadableFile(path)) loadHeader(which, path);
    parts.path = path;
    showColumnsSource(which);
    composeCommandLine();
    showHeaderWarning();
}

void DialogController::showHeaderWarning() {
    if (!headerWarning_) return;
    const DialogText warning = *headerWarning_;
    headerWarning_.reset();
    // The file loads, but not as the user expects: a warning.
    showMessage(warning, MessageIcon::Warning, MessageButtons::Ok);
}

// Returns 0 when the header was read or the file is empty (nothing changes
// then), -1 after a message.
int DialogController::loadHeader(Panel which, const std::string& path) {
    const PanelParts parts = panel(which);
    std::vector<std::string> titles;
    switch (readHeaderTitles(path, titles)) {
    case HeaderRead::CannotOpen:
        showMessage(parts.openFailed, MessageIcon::Information, MessageButtons::Ok);
        return -1;
    case HeaderRead::NotCsv:
        showMessage(parts.notCsv, MessageIcon::Information, MessageButtons::Ok);
        return -1;
    case HeaderRead::EmptyFile:
        return 0;
    case HeaderRead::Loaded:
        break;
    }
    // Such a file loads, but the engine will read it as one record: the
    // user is told once the dialog shows the file.
    if (endsInBareLineFeed(titles)) headerWarning_ = parts.lineFeedOnly;
    takeHeader(which, std::move(titles));
    columnsSource_[static_cast<std::size_t>(which)] = path;
    return 0;
}

// The second half of a header load: the titles become the panel's columns,
// every join key is released and both column lists are shown anew. The
// output items stay.
void DialogController::takeHeader(Panel which, std::vector<std::string> titles) {
    std::vector<ColumnEntry>& columns = panel(which).columns;
    columns.clear();
    columns.reserve(titles.size());
    resetKeyPairing(state_);
    for (std::string& title : titles)
        columns.push_back(ColumnEntry{std::string(blankMark), std::move(title)});
    fillBaseList();
    fillMasterList();
}

// A list that shows the columns of another file than the one its box names
// (a path typed on to a missing file, an empty file, one refused) keeps
// them, and says whose they are.
void DialogController::showColumnsSource(Panel which) {
    const PanelParts parts = panel(which);
    const std::string& source = columnsSource_[static_cast<std::size_t>(which)];
    const bool other = !parts.columns.empty() && source != parts.path;
    const std::string shown = other ? displayPath(source) : std::string();
    std::string& told = otherFileShown_[static_cast<std::size_t>(which)];
    if (shown == told) return;
    told = shown;
    view_.setColumnsOfOtherFile(parts.list, otherFileTexts(shown));
}

void DialogController::fillList(ColumnList list, const std::vector<ColumnEntry>& columns) {
    std::vector<ListRow> rows;
    rows.reserve(columns.size());
    for (const ColumnEntry& entry : columns)
        rows.push_back({displayText(entry.mark), displayText(entry.title)});
    view_.showRows(list, rows);
}

void DialogController::fillBaseList() { fillList(ColumnList::Base, state_.baseColumns); }
void DialogController::fillMasterList() { fillList(ColumnList::Master, state_.masterColumns); }

void DialogController::OnBaseSelectAll() { view_.selectAllRows(ColumnList::Base); }
void DialogController::OnBaseSelectNone() { view_.deselectAllRows(ColumnList::Base); }
void DialogController::OnMasterSelectAll() { view_.selectAllRows(ColumnList::Master); }
void DialogController::OnMasterSelectNone() { view_.deselectAllRows(ColumnList::Master); }

}  // namespace tabweld::gui
