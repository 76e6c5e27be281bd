// The texts of a column list that shows the columns of another file than
// the one its path box names: the content column's title, which names that
// file, and the tool tip, which tells the whole story.
#pragma once

#include "path_names.h"

#include <string>
#include <string_view>

namespace tabweld::gui {

struct OtherFileTexts {
    std::string file;         // the other file's path as shown; empty: the box's own file
    std::string columnTitle;  // the content column's title
    std::string toolTip;      // the list's tool tip; empty: none
    bool operator==(const OtherFileTexts&) const = default;
};

// The texts for a list showing the columns of `shownPath` (empty: the
// list shows its box's file again, with the plain title and no tip). The
// title names the file without its folders, cut after the last of
// `separators`: this system's own (on Windows \ and /, elsewhere /).
OtherFileTexts otherFileTexts(const std::string& shownPath,
                              std::string_view separators = pathSeparators);

}  // namespace tabweld::gui
