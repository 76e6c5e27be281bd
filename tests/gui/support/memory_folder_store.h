// MemoryFolderStore: the dialog's remembered folder kept in memory, for tests
// that need no settings file.
#pragma once

#include "remembered_folder.h"

#include <string>

namespace tabweld::gui::test {

class MemoryFolderStore final : public FolderStore {
public:
    std::string folder;
    std::string load() const override { return folder; }
    void save(const std::string& kept) override { folder = kept; }
};

}  // namespace tabweld::gui::test
