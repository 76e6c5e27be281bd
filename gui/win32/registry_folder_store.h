// RegistryFolderStore: the folder a file was last chosen from, kept between
// runs of TABWELDGUI.exe in the user's part of the registry, where Qt keeps
// the Linux dialog's settings on Windows: the value lastFolder of the key
// HKEY_CURRENT_USER\Software\TABWELD\TABWELDGUI\browse, as UTF-16 text.
#pragma once

#include "remembered_folder.h"

#include <string>

namespace tabweld::gui::win32 {

class RegistryFolderStore final : public FolderStore {
public:
    // `key`: the key under HKEY_CURRENT_USER (tests give one of their own).
    explicit RegistryFolderStore(std::wstring key = L"Software\\TABWELD\\TABWELDGUI\\browse");

    std::string load() const override;
    void save(const std::string& folder) override;

private:
    std::wstring key_;
};

}  // namespace tabweld::gui::win32
