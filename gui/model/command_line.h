// The engine's command line, composed from the dialog's texts: the line the
// command line box shows and the clipboard takes, written so that the
// system's command interpreter parses it back into exactly the engine's
// arguments (a POSIX shell, or cmd.exe on Windows), and the argument list
// the engine is started with.
#pragma once

#include "dialog_state.h"

#include <string>
#include <string_view>
#include <vector>

namespace tabweld::gui {

// The option text of a left join: a blank and the quoted -L.
inline constexpr const char* leftJoinOption = " \"-L\"";

// One argument as a shell word: in double quotes where they keep it as it
// is (no ", $, `, \, ! or line break inside), else in single quotes with
// each single quote written as '\''.
std::string shellWord(std::string_view argument);

// As shellWord, but an argument that is not valid UTF-8 becomes
// "$(printf '...')" with its bytes in octal escapes, so that a line pasted
// into a UTF-8 terminal still names a file named in another encoding.
// (An argument that also ends in a line feed, which the shell would strip
// from the printf output, is left to shellWord.)
std::string shellWordAsUtf8(std::string_view argument);

// The engine's name followed by the five arguments as shellWord gives
// them and the join option: `TABWELD "…" "…" "…" "(…)(…)" "[…]"` plus
// ` "-L"` for the left join.
std::string composeCommandLineText(const std::string& program, const DialogState& state);

// The same line as the command line box shows it: each word decoded for
// display (displayPath) after it was quoted, so a file named in code page
// 932 reads right next to UTF-8 folders. The quoting characters are ASCII
// and stay where they are when the rest is decoded.
std::string composeDisplayedCommandLine(const std::string& program, const DialogState& state);

// The same line with shellWordAsUtf8 words: valid UTF-8 throughout, for
// the clipboard.
std::string composeUtf8CommandLine(const std::string& program, const DialogState& state);

// One argument as a word of a cmd.exe command line (its default settings:
// delayed expansion off) that the program's C runtime then splits back out
// exactly: in double quotes, where cmd.exe takes every character as it is
// (blanks, &, |, <, >, ^, parentheses, !) and the C runtime too but for
// backslashes before a double quote, which are doubled. Two characters
// stand outside the quotes: a % as ^%, so that no %NAME% is expanded, and a
// double quote as \^", a quote for the C runtime that cmd.exe does not
// take as one. The empty argument is "".
std::string cmdWord(std::string_view argument);

// The engine's name followed by the five arguments each in plain double
// quotes and the join option: "%s \"%s\" \"%s\" \"%s\" \"(%s)(%s)\" \"[%s]\"%s"
// filled in, nothing escaped.
std::string composeQuotedCommandLine(const std::string& program, const DialogState& state);

// The same line with cmdWord words, for pasting into cmd.exe.
std::string composeCmdCommandLine(const std::string& program, const DialogState& state);

// This system's lines: what the command line box shows, and what the
// clipboard takes while the box shows that line unedited. On Windows the
// box shows composeQuotedCommandLine and the clipboard takes
// composeCmdCommandLine (names are UTF-8 there, so there is nothing to
// decode); elsewhere composeDisplayedCommandLine and composeUtf8CommandLine.
std::string shownCommandLine(const std::string& program, const DialogState& state);
std::string clipboardCommandLine(const std::string& program, const DialogState& state);

// The same arguments as a list, each exactly as the engine receives it:
// base, master and output path, join keys, output items, and "-L" for the
// left join.
std::vector<std::string> engineArguments(const DialogState& state);

// The five arguments before the option, as engineArguments gives them.
std::vector<std::string> fixedArguments(const DialogState& state);

}  // namespace tabweld::gui
