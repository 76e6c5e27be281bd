// The size of the engine output box's text.
#include "output_box_size.h"

#include <algorithm>

namespace tabweld::gui {

namespace {

constexpr int minColumns = 40;
constexpr int maxColumns = outputBoxMeasuredColumns;
constexpr int minLines = 4;
constexpr int maxLines = 30;

}  // namespace

TextAreaSize outputTextArea(int widestLine, int lineCount, int columnWidth, int lineHeight) {
    // At least 1, so that the lower bound of the clamp stays below the upper one. With a column of
    // 8 the width runs from 320 to 800, and a widest line of 400 gives 408.
    const int column = std::max(columnWidth, 1);
    return {std::clamp(widestLine + column, minColumns * column, maxColumns * column),
            lineHeight * std::clamp(lineCount, minLines, maxLines)};
}

TextAreaSize outputTextAreaLeast(int columnWidth, int lineHeight) {
    return {minColumns * std::max(columnWidth, 1), minLines * lineHeight};
}

}  // namespace tabweld::gui
