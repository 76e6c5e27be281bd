// RegistryFolderStore: one text value under HKEY_CURRENT_USER.
#include "registry_folder_store.h"

#include "wide_text.h"

#include <windows.h>

#include <vector>

namespace tabweld::gui::win32 {

namespace {

constexpr const wchar_t* valueName = L"lastFolder";

}  // namespace

RegistryFolderStore::RegistryFolderStore(std::wstring key) : key_(std::move(key)) {}

std::string RegistryFolderStore::load() const {
    DWORD bytes = 0;
    // With no buffer, this call only asks for the size in bytes; a missing value or one that is
    // not REG_SZ ends here as an empty folder.
    if (RegGetValueW(HKEY_CURRENT_USER, key_.c_str(), valueName, RRF_RT_REG_SZ, nullptr, nullptr,
                     &bytes) != ERROR_SUCCESS)
        return {};
    // The size counts the terminating null, so "C:\a" gives 10 bytes and 6 elements, one to spare.
    std::vector<wchar_t> text(bytes / sizeof(wchar_t) + 1, L'\0');
    bytes = static_cast<DWORD>(text.size() * sizeof(wchar_t));
    // A value that has outgrown the buffer since the first call fails here and also loads as
    // empty.
    if (RegGetValueW(HKEY_CURRENT_USER, key_.c_str(), valueName, RRF_RT_REG_SZ, nullptr, text.data(),
                     &bytes) != ERROR_SUCCESS)
        return {};
    return utf8Text(text.data());
}

// A folder that cannot be kept is simply not remembered.
void RegistryFolderStore::save(const std::string& folder) {
    const std::wstring text = wideText(folder);
    // REG_SZ data is sized in bytes with its null: 4 characters make 10.
    RegSetKeyValueW(HKEY_CURRENT_USER, key_.c_str(), valueName, REG_SZ, text.c_str(),
                    static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
}

}  // namespace tabweld::gui::win32
