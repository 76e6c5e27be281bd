// What the dialog learns about a path from the file system without opening
// it: whether anything is there, and of what kind.
#pragma once

#include <string>

namespace tabweld::gui {

enum class PathKind {
    Missing,      // nothing there (or the path cannot be looked up)
    Directory,
    RegularFile,
    Special,      // a FIFO, socket or device: never opened for reading
};

// The kind of what `path` names, following symbolic links.
PathKind pathKind(const std::string& path);

// True when anything at all is at `path`, whatever its permissions.
bool pathExists(const std::string& path);

}  // namespace tabweld::gui
