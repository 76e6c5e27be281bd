// ScratchFolder on Windows: a folder named after the process and a counter
// under GetTempPathW, files written through the wide-character calls.
#include "scratch_folder.h"

#include "unique_handle.h"
#include "wide_text.h"

#include <windows.h>

#include <atomic>

namespace tabweld::gui {

std::unique_ptr<ScratchFolder> ScratchFolder::create() {
    wchar_t temp[MAX_PATH + 1];
    const DWORD length = GetTempPathW(MAX_PATH + 1, temp);
    if (length == 0 || length > MAX_PATH) return nullptr;
    const std::wstring base(temp, length);
    static std::atomic<unsigned> counter{0};
    // A name taken by another folder (an earlier process of the same id)
    // is passed over.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::wstring name = base + L"tabweldgui-" + std::to_wstring(GetCurrentProcessId()) +
                                  L"-" + std::to_wstring(counter++);
        if (CreateDirectoryW(name.c_str(), nullptr))
            return std::unique_ptr<ScratchFolder>(new ScratchFolder(utf8Text(name)));
        if (GetLastError() != ERROR_ALREADY_EXISTS) return nullptr;
    }
    return nullptr;
}

ScratchFolder::~ScratchFolder() {
    for (const std::string& file : files_) DeleteFileW(wideText(file).c_str());
    RemoveDirectoryW(wideText(path_).c_str());
}

std::string ScratchFolder::file(std::string_view name) {
    std::string path = path_ + '\\' + std::string(name);
    files_.push_back(path);
    return path;
}

std::string ScratchFolder::write(std::string_view name, std::string_view bytes) {
    const std::string path = file(name);
    UniqueHandle handle(CreateFileW(wideText(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_TEMPORARY, nullptr));
    if (!handle) return {};
    while (!bytes.empty()) {
        const DWORD chunk = bytes.size() > (1u << 30) ? (1u << 30) : static_cast<DWORD>(bytes.size());
        DWORD written = 0;
        if (!WriteFile(handle.get(), bytes.data(), chunk, &written, nullptr) || written == 0) return {};
        bytes.remove_prefix(written);
    }
    return path;
}

}  // namespace tabweld::gui
