// UTF-8 and UTF-16 on Windows: the dialog keeps every text and every path as
// UTF-8, and Windows' wide-character (W) functions take and give UTF-16.
// Windows only (wide_text_windows.cpp).
#pragma once

#include <string>
#include <string_view>

namespace tabweld::gui {

// `text` (UTF-8) as UTF-16; a byte sequence that is not UTF-8 becomes
// U+FFFD.
std::wstring wideText(std::string_view text);

// `text` (UTF-16) as UTF-8; an unpaired surrogate becomes U+FFFD.
std::string utf8Text(std::wstring_view text);

}  // namespace tabweld::gui
