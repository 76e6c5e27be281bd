// One argument of a Windows command line, written so that the C runtime of
// the program started (Microsoft's, and MinGW-w64's, which follows it)
// splits it back out exactly: the engine on Windows gets its arguments as
// one line, not as a list. Plain text work, built on every system so that
// its tests run everywhere.
#pragma once

#include <string>
#include <string_view>

namespace tabweld::gui {

// `argument` in double quotes: a double quote inside becomes \", and the
// backslashes just before a double quote (one inside, or the closing one)
// are doubled; other backslashes stay as they are. The empty argument is "".
std::string windowsArgument(std::string_view argument);

}  // namespace tabweld::gui
