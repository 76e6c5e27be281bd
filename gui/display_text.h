// Conversion between the byte texts the dialog keeps and the text widgets
// show. Conversion happens only at the widget boundary.
#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace tabweld::gui {

// Bytes of code page 932 (Shift-JIS) decoded for display; a byte sequence
// that is not valid there shows as U+FFFD. (Done by the system's own
// converter: code_page_posix.cpp.)
QString fromCodePage932(std::string_view bytes);

// A header title, mark or composed text for display: UTF-8 where the bytes
// are valid UTF-8, else code page 932.
QString displayText(std::string_view bytes);

// A path given as text, as the file system names it (UTF-8).
std::string pathBytes(const QString& text);

}  // namespace tabweld::gui
