// UTF-8 and UTF-16, by the system's own converter.
#include "wide_text.h"

#include <windows.h>

namespace tabweld::gui {

// Both conversions call the system converter twice: the first call, with no buffer, returns the
// length needed, and the second fills a string made to that length.
std::wstring wideText(std::string_view text) {
    // The converter treats a source length of zero as an error, so empty text returns before it.
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), length);
    return wide;
}

std::string utf8Text(std::wstring_view text) {
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), size, bytes.data(), length, nullptr, nullptr);
    return bytes;
}

}  // namespace tabweld::gui
