// Decoding code page 932 on Windows: MultiByteToWideChar(932), then UTF-8.
// The whole text is decoded in one call where it is valid; a text with an
// invalid sequence is decoded one character at a time, so that each
// invalid sequence becomes one U+FFFD for its first byte, as the contract
// says (Windows' own replacement would be a katakana middle dot).
#include "code_page.h"

#include "wide_text.h"

#include <windows.h>

namespace tabweld::gui {

namespace {

constexpr UINT shiftJis = 932;
constexpr wchar_t replacement = 0xFFFD;

// Decodes `size` bytes at `bytes` strictly; false when they are no valid
// sequence of characters.
bool decodeStrictly(const char* bytes, int size, std::wstring& wide) {
    const int length = MultiByteToWideChar(shiftJis, MB_ERR_INVALID_CHARS, bytes, size, nullptr, 0);
    if (length <= 0) return false;
    const std::size_t at = wide.size();
    wide.resize(at + static_cast<std::size_t>(length));
    MultiByteToWideChar(shiftJis, MB_ERR_INVALID_CHARS, bytes, size, wide.data() + at, length);
    return true;
}

}  // namespace

std::string codePage932ToUtf8(std::string_view bytes) {
    std::wstring wide;
    if (bytes.empty() || decodeStrictly(bytes.data(), static_cast<int>(bytes.size()), wide))
        return utf8Text(wide);
    wide.clear();
    std::size_t i = 0;
    while (i < bytes.size()) {
        const bool lead = IsDBCSLeadByteEx(shiftJis, static_cast<BYTE>(bytes[i])) != 0;
        const int width = lead && i + 1 < bytes.size() ? 2 : 1;
        if (decodeStrictly(bytes.data() + i, width, wide)) {
            i += static_cast<std::size_t>(width);
        } else {
            wide += replacement;
            ++i;
        }
    }
    return utf8Text(wide);
}

}  // namespace tabweld::gui
