// The size of the text in the box that shows the engine's output: as wide
// as its widest line and as tall as its lines, within bounds: at least 40
// columns and 4 lines, at most 100 columns and 30 lines before it scrolls.
// A front end measures the text in its fixed-width font and adds its frame
// and scroll bars (and keeps the whole within most of the screen).
#pragma once

namespace tabweld::gui {

// A line is measured up to this many characters: a longer one scrolls.
inline constexpr int outputBoxMeasuredColumns = 100;

struct TextAreaSize {
    int width;
    int height;
    bool operator==(const TextAreaSize&) const = default;
};

// `widestLine`: the width of the widest line measured (its first
// outputBoxMeasuredColumns characters); `lineCount`: the text's lines;
// `columnWidth`: the width of the digit 0; `lineHeight`: a line's height.
// The width leaves one column free after the widest line.
TextAreaSize outputTextArea(int widestLine, int lineCount, int columnWidth, int lineHeight);

// The least the text area is ever made.
TextAreaSize outputTextAreaLeast(int columnWidth, int lineHeight);

}  // namespace tabweld::gui
