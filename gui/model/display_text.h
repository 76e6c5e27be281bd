// The byte texts the dialog keeps (header titles, marks, file names, the
// engine's output), as the screen shows them: UTF-8. Conversion happens only
// on the way to the screen; what is kept and handed on stays the bytes.
#pragma once

#include <string>
#include <string_view>

namespace tabweld::gui {

// True when `bytes` is well-formed UTF-8 (no overlong forms, surrogates or
// code points beyond U+10FFFF).
bool isUtf8(std::string_view bytes);

// A header title, mark or file name for display: as it is where it is valid
// UTF-8, else decoded as code page 932 (invalid bytes show as U+FFFD).
std::string displayText(std::string_view bytes);

}  // namespace tabweld::gui
