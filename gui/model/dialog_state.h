// DialogState: the dialog program's working state, every text kept as the
// bytes it stands for; owned by the main dialog, driven by its handlers.
#pragma once

#include "column_entry.h"

#include <string>
#include <vector>

namespace tabweld::gui {

struct DialogState {
    // Row i of a list view always shows entry i of its list.
    std::vector<ColumnEntry> baseColumns;
    std::vector<ColumnEntry> masterColumns;
    std::vector<ColumnEntry> outputColumns;
    // The number the next join-key pair receives; one more than the pairs.
    int nextKeyNumber = 1;
    // The engine's base name, its directory (the dialog program's own,
    // ending in a separator) and its full path.
    std::string engineName;
    std::string ownDirectory;
    std::string enginePath;
    // The three path boxes' texts, as the file system names the files.
    std::string basePath;
    std::string masterPath;
    std::string outputPath;
    // Comma lists of the key column numbers, in pair order.
    std::string baseKeyText;
    std::string masterKeyText;
    // Comma list of the output item marks, in list order.
    std::string outputItemsText;
    // Empty for the inner join, leftJoinOption for the left join.
    std::string joinOption;
    // Console text of the last engine run.
    std::string engineOutput;
};

}  // namespace tabweld::gui
