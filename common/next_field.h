// nextField: the field splitter of the CSV dialect, shared by the engine (every
// record) and the dialog program (header lines).
//
// Dialect: fields are separated by "," only; a double quote switches quoting on
// and off and, while quoting is on, "," is an ordinary byte. Quote characters
// stay in the field text: nothing is unquoted, unescaped or trimmed. Because
// of that a field is always a contiguous slice of the text it was cut from.
#pragma once

#include <string_view>

namespace tabweld {

// Cuts the next field off the front of `rest`.
//
// Returns false when `rest` is empty; `field` is then left as it was.
// Otherwise sets `field` to the field's bytes (a view into the same text as
// `rest`) and advances `rest` past the field and the "," that ended it. A
// field ended by the end of the text leaves `rest` empty, so the next call
// returns false: a "," that is the very last byte starts no further field.
inline bool nextField(std::string_view& rest, std::string_view& field) {
    if (rest.empty()) return false;
    const char* begin = rest.data();
    const char* end = begin + rest.size();
    const char* p = begin;
    bool quoting = false;
    for (; p != end; ++p) {
        const char c = *p;
        if (c == '"') {
            quoting = !quoting;
        } else if (c == ',' && !quoting) {
            break;
        }
    }
    field = std::string_view(begin, static_cast<size_t>(p - begin));
    rest = (p == end) ? std::string_view(end, 0)
                      : std::string_view(p + 1, static_cast<size_t>(end - p - 1));
    return true;
}

}  // namespace tabweld
