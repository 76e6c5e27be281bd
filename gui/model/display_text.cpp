// Byte texts as the screen shows them.
#include "display_text.h"

#include "code_page.h"

namespace tabweld::gui {

// Decides how stored bytes reach the screen: text that passes a strict UTF-8 check is copied as it
// is, and anything else is decoded as code page 932.
bool isUtf8(std::string_view bytes) {
    std::size_t i = 0;
    const std::size_t n = bytes.size();
    while (i < n) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        std::size_t length = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        // C0 and C1 are left out because they could only begin overlong forms of ASCII.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0) low = 0xA0;   // no overlong forms
            if (lead == 0xED) high = 0x9F;  // no surrogates
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0) low = 0x90;   // no overlong forms
            if (lead == 0xF4) high = 0x8F;  // nothing beyond U+10FFFF
        } else {
            return false;
        }
        // A sequence cut off by the end of the text is refused here, before its missing bytes are
        // read.
        if (n - i < length) return false;
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        if (second < low || second > high) return false;
        for (std::size_t k = 2; k < length; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            if (next < 0x80 || next > 0xBF) return false;
        }
        i += length;
    }
    return true;
}

std::string displayText(std::string_view bytes) {
    // UTF-8 is tried first, so bytes that are valid in both encodings show as UTF-8.
    if (isUtf8(bytes)) return std::string(bytes);
    return codePage932ToUtf8(bytes);
}

}  // namespace tabweld::gui
