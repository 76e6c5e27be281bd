// One argument of a Windows command line.
#include "windows_argument.h"

namespace tabweld::gui {

std::string windowsArgument(std::string_view argument) {
    std::string quoted = "\"";
    std::size_t backslashes = 0;  // backslashes read but not yet written
    for (const char c : argument) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        if (c == '"') {
            // 2n backslashes give n, and the one more makes the quote a
            // character of the argument.
            quoted.append(2 * backslashes + 1, '\\');
        } else {
            quoted.append(backslashes, '\\');
        }
        backslashes = 0;
        quoted += c;
    }
    // Before the closing quote, 2n backslashes give n.
    quoted.append(2 * backslashes, '\\');
    return quoted + '"';
}

}  // namespace tabweld::gui
