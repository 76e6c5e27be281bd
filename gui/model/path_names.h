// File names as the file system holds them (bytes, in whatever encoding the
// file was named with) and as the dialog shows and takes them (UTF-8 text).
// Every name the engine can open stays reachable: shown decoded, kept and
// handed on as its own bytes.
#pragma once

#include <string>
#include <string_view>

namespace tabweld::gui {

// What ends a folder's name in a path: the slash, and on Windows the
// backslash too, which is also the separator the dialog adds there.
#ifdef _WIN32
inline constexpr const char* pathSeparators = "/\\";
inline constexpr char addedSeparator = '\\';
#else
inline constexpr const char* pathSeparators = "/";
inline constexpr char addedSeparator = '/';
#endif

// A path's bytes for display, each part between slashes decoded on its own
// (displayText), so a folder named in UTF-8 and a file named on Windows in
// code page 932 both read right.
std::string displayPath(std::string_view bytes);

// The bytes of a path typed as text: part by part, the UTF-8 form where
// something of that name exists, else the entry of that directory whose name
// is shown as the typed part, else the UTF-8 form. A relative text counts
// from `directory` (bytes ending in a slash; empty: the current directory),
// which then leads the result. On Windows, where every name is UTF-16 and
// its bytes are its UTF-8 form, the text is the bytes (after `directory`).
std::string typedPathBytes(std::string_view text, const std::string& directory = std::string());

}  // namespace tabweld::gui
