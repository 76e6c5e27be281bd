// The files a drag from a file manager carries: the local paths of its URI
// list (text/uri-list), as the file system's own bytes (percent-decoded,
// never re-encoded, so any file name arrives as it is).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tabweld::gui {

// The local file paths of the URI list `uriList` in order; empty when it
// names none. Lines beginning with # are comments; a local file is
// file:///path or file://localhost/path.
std::vector<std::string> droppedPaths(std::string_view uriList);

}  // namespace tabweld::gui
