// The files a drag from a file manager carries: the local paths of its
// URI list, as the file system's own bytes (percent-decoded, never
// re-encoded, so any file name arrives as it is).
#pragma once

#include <string>
#include <vector>

class QMimeData;

namespace tabweld::gui {

// The local file paths of `data` in order; empty when it carries none.
std::vector<std::string> droppedPaths(const QMimeData* data);

}  // namespace tabweld::gui
