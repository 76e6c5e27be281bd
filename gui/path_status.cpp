// What the dialog learns about a path from the file system without opening it.
#include "path_status.h"

#include <sys/stat.h>

namespace tabweld::gui {

PathKind pathKind(const std::string& path) {
    struct stat info {};
    if (path.empty() || ::stat(path.c_str(), &info) != 0) return PathKind::Missing;
    if (S_ISDIR(info.st_mode)) return PathKind::Directory;
    if (S_ISREG(info.st_mode)) return PathKind::RegularFile;
    return PathKind::Special;
}

bool pathExists(const std::string& path) { return pathKind(path) != PathKind::Missing; }

}  // namespace tabweld::gui
