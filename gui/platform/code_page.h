// Code page 932 (Shift-JIS) decoded to UTF-8 for display, by the system's own
// converter: the one step of showing a text that differs between operating
// systems (code_page_posix.cpp with iconv; code_page_windows.cpp with
// MultiByteToWideChar).
#pragma once

#include <string>
#include <string_view>

namespace tabweld::gui {

// `bytes` read as code page 932, as UTF-8. A byte sequence that is not valid
// there becomes one U+FFFD for its first byte, and decoding goes on after it.
std::string codePage932ToUtf8(std::string_view bytes);

}  // namespace tabweld::gui
