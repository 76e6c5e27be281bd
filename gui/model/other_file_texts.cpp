// The texts of a column list that shows another file's columns.
#include "other_file_texts.h"

#include "dialog_texts.h"

namespace tabweld::gui {

OtherFileTexts otherFileTexts(const std::string& shownPath, std::string_view separators) {
    if (shownPath.empty()) return {{}, dialogText(DialogText::ContentColumn), {}};
    const std::size_t separator = shownPath.find_last_of(separators);
    const std::string name = separator == std::string::npos ? shownPath : shownPath.substr(separator + 1);
    return {shownPath, formatText(DialogText::ContentColumnOf, {name}),
            formatText(DialogText::ColumnsOfOtherFile, {shownPath})};
}

}  // namespace tabweld::gui
