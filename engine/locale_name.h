// The character set a locale's name announces, read from its text alone, as
// terminal programs read it: the first of LC_ALL, LC_CTYPE and LANG that is
// set and not empty names the locale of character handling, and a name
// such as "ja_JP.UTF-8", "C.UTF-8" or "en_US.utf8" (any letter case) says
// the terminal's characters are UTF-8. Whether that locale is installed on
// the machine does not matter.
#pragma once

#include <cctype>
#include <cstdlib>
#include <string_view>

namespace tabweld {

// The locale name that governs character handling, or null when none is set.
inline const char* localeVariable(const char* lcAll, const char* lcCtype, const char* lang) {
    for (const char* name : {lcAll, lcCtype, lang}) {
        if (name != nullptr && *name != '\0') return name;
    }
    return nullptr;
}

inline const char* localeVariable() {
    return localeVariable(std::getenv("LC_ALL"), std::getenv("LC_CTYPE"), std::getenv("LANG"));
}

// True when the name's character set part (or the name itself) is UTF-8.
inline bool localeNamesUtf8(const char* name) {
    if (name == nullptr) return false;
    const std::string_view text(name);
    auto holds = [&](std::string_view word) {
        for (size_t at = 0; at + word.size() <= text.size(); ++at) {
            size_t i = 0;
            while (i < word.size() &&
                   std::tolower(static_cast<unsigned char>(text[at + i])) == static_cast<unsigned char>(word[i])) {
                ++i;
            }
            if (i == word.size()) return true;
        }
        return false;
    };
    return holds("utf-8") || holds("utf8");
}

}  // namespace tabweld
