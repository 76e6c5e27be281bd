// File names as bytes and as the text the dialog shows and takes.
#include "path_names.h"

#include "display_text.h"
#include "file_system.h"

namespace tabweld::gui {

namespace {

#ifndef _WIN32
// The bytes of one typed part inside the directory `directory` (bytes,
// ending in a slash or empty for the current directory).
std::string partBytes(const std::string& directory, std::string_view part) {
    std::string bytes(part);
    if (part.empty() || part == "." || part == ".." || entryExists(directory + bytes)) return bytes;
    for (const DirectoryEntry& entry : listDirectory(directory.empty() ? "." : directory)) {
        if (displayText(entry.name) == part) return entry.name;
    }
    return bytes;
}
#endif

}  // namespace

std::string displayPath(std::string_view bytes) {
    std::string text;
    for (;;) {
        const std::size_t slash = bytes.find('/');
        text += displayText(bytes.substr(0, slash));
        if (slash == std::string_view::npos) return text;
        text += '/';
        bytes.remove_prefix(slash + 1);
    }
}

std::string typedPathBytes(std::string_view text, const std::string& directory) {
#ifdef _WIN32
    // A drive (C:), a UNC or rooted path stands on its own.
    const bool absolute = text.find(':') != std::string_view::npos ||
                          (!text.empty() && (text.front() == '\\' || text.front() == '/'));
    return absolute ? std::string(text) : directory + std::string(text);
#else
    std::string path = !text.empty() && text.front() == '/' ? std::string() : directory;
    for (;;) {
        const std::size_t slash = text.find('/');
        path += partBytes(path, text.substr(0, slash));
        if (slash == std::string_view::npos) return path;
        path += '/';
        text.remove_prefix(slash + 1);
    }
#endif
}

}  // namespace tabweld::gui
