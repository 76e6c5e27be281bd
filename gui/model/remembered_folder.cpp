// The folder a file dialog opens in, and the one kept between runs.
#include "remembered_folder.h"

#include "file_system.h"
#include "path_names.h"

namespace tabweld::gui {

std::string folderOf(const std::string& path) {
    if (path.empty()) return path;
    if (pathKind(path) == PathKind::Directory) {
        // The empty path has returned above, so back() has a character to read. An existing folder
        // "/data" becomes "/data/", while "/data/" stays as it is.
        const bool ended = std::string_view(pathSeparators).find(path.back()) != std::string_view::npos;
        return ended ? path : path + addedSeparator;
    }
    const std::size_t slash = path.find_last_of(pathSeparators);
    // The separator itself is kept: "/data/in.csv" gives "/data/" and "/in.csv" gives "/", not an
    // empty text.
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string browseStartFolder(const std::string& boxPath, const FolderStore& store) {
    const std::string folder = folderOf(boxPath);
    // folderOf may only have cut the text, so the folder is looked up on disk before it is used.
    if (!folder.empty() && pathKind(folder) == PathKind::Directory) return folder;
    return store.load();
}

void rememberChosenFile(const std::string& chosen, FolderStore& store) {
    if (chosen.empty()) return;
    const std::string folder = folderOf(chosen);
    // A bare file name has no folder part; the folder kept earlier then stays.
    if (!folder.empty()) store.save(folder);
}

}  // namespace tabweld::gui
