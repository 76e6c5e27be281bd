// The folder the file dialog opens in: the folder of the path in the panel's
// box, else the folder a file was last chosen from, which is remembered
// between runs of the dialog program. Where it is kept is the front end's
// choice (FolderStore); what is kept is decided here.
#pragma once

#include <string>

namespace tabweld::gui {

// Keeps one folder (bytes) between runs of the program.
class FolderStore {
public:
    virtual ~FolderStore() = default;
    // The folder kept, or empty.
    virtual std::string load() const = 0;
    virtual void save(const std::string& folder) = 0;
};

// The folder part of `path` (bytes): everything up to its last separator
// (pathSeparators); the path itself, ending in a separator, when it names a
// folder; empty when it has no folder part.
std::string folderOf(const std::string& path);

// The folder a file dialog starts in for a panel whose box holds `boxPath`:
// its folder where that is an existing folder, else the folder kept.
std::string browseStartFolder(const std::string& boxPath, const FolderStore& store);

// Keeps the folder of a chosen file (nothing for an empty choice).
void rememberChosenFile(const std::string& chosen, FolderStore& store);

}  // namespace tabweld::gui
