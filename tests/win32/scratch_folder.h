// ScratchFolder: a folder of its own for one Windows test, in the temporary
// folder, removed with everything in it when the test ends; and the
// whole-file helpers the Windows tests share. Paths are UTF-16 here and
// UTF-8 where the dialog's code takes them.
#pragma once

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "wide_text.h"

namespace tabweld::gui::win32::testing {

class ScratchFolder {
public:
    ScratchFolder() {
        static int made = 0;
        folder_ = std::filesystem::temp_directory_path() /
                  (L"tabweld-test-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++made));
        std::filesystem::create_directories(folder_);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // The full path of `name` inside the folder.
    std::wstring path(const std::wstring& name = L"") const {
        return name.empty() ? folder_.wstring() : (folder_ / name).wstring();
    }
    std::string utf8(const std::wstring& name = L"") const { return utf8Text(path(name)); }

    // Writes `bytes` as the file `name`; its full path.
    std::wstring write(const std::wstring& name, const std::string& bytes) const {
        const std::wstring file = path(name);
        std::ofstream(std::filesystem::path(file), std::ios::binary) << bytes;
        return file;
    }

private:
    std::filesystem::path folder_;
};

// The whole content of a file, or "" when it cannot be read.
inline std::string readBytes(const std::wstring& file) {
    std::ifstream in(std::filesystem::path(file), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline bool fileExists(const std::wstring& file) {
    return GetFileAttributesW(file.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// A file beside the running test program.
inline std::wstring besideThisProgram(const wchar_t* name) {
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    const std::wstring program(path, length);
    return program.substr(0, program.find_last_of(L'\\') + 1) + name;
}

}  // namespace tabweld::gui::win32::testing
