// The folder the file dialog last chose a file from, kept between runs of
// the dialog program (QSettings), and the folder part of a path.
#pragma once

#include <string>

namespace tabweld::gui {

// The folder part of `path` (bytes): everything up to its last slash; the
// path itself when it names a folder; empty when it has no folder part.
std::string folderOf(const std::string& path);

// The folder remembered last (bytes), or empty.
std::string rememberedFolder();
void rememberFolder(const std::string& folder);

}  // namespace tabweld::gui
