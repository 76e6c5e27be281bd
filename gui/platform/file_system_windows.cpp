// The dialog's calls to the file system on Windows: the wide-character
// functions on the UTF-16 form of each UTF-8 path. What a path names is
// looked at through a handle opened for its attributes only, which follows
// symbolic links and junctions as opening the file would; a handle whose
// file is no disk file (a pipe, NUL, CON, a port) names something Special.
#include "file_system.h"

#include "unique_handle.h"
#include "wide_text.h"

#include <windows.h>

namespace tabweld::gui {

namespace {

constexpr DWORD shareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The file at `path` opened for its attributes only (directories too); no
// handle when it cannot be opened.
UniqueHandle openAttributes(const std::string& path) {
    if (path.empty()) return UniqueHandle();
    return UniqueHandle(CreateFileW(wideText(path).c_str(), FILE_READ_ATTRIBUTES, shareAll, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
}

// `path` joined with `name` by a backslash, unless it ends in a separator.
std::wstring inside(const std::string& path, const wchar_t* name) {
    std::wstring wide = wideText(path);
    if (!wide.empty() && wide.back() != L'\\' && wide.back() != L'/') wide += L'\\';
    return wide + name;
}

}  // namespace

PathKind pathKind(const std::string& path) {
    const UniqueHandle file = openAttributes(path);
    if (!file) {
        // Some files cannot be opened even for their attributes (a page
        // file, some system files); their directory entry still tells.
        if (path.empty()) return PathKind::Missing;
        const DWORD attributes = GetFileAttributesW(wideText(path).c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES) return PathKind::Missing;
        return attributes & FILE_ATTRIBUTE_DIRECTORY ? PathKind::Directory : PathKind::RegularFile;
    }
    if (GetFileType(file.get()) != FILE_TYPE_DISK) return PathKind::Special;
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(file.get(), &info)) return PathKind::Special;
    return info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY ? PathKind::Directory
                                                            : PathKind::RegularFile;
}

bool pathExists(const std::string& path) { return pathKind(path) != PathKind::Missing; }

bool entryExists(const std::string& path) {
    return !path.empty() && GetFileAttributesW(wideText(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool isOpenableDirectory(const std::string& path) {
    if (pathKind(path) != PathKind::Directory) return false;
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileExW(inside(path, L"*").c_str(), FindExInfoBasic, &found,
                                           FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE) return false;
    FindClose(search);
    return true;
}

FileStamp fileStamp(const std::string& path) {
    FileStamp stamp;
    const UniqueHandle file = openAttributes(path);
    BY_HANDLE_FILE_INFORMATION info{};
    if (!file || GetFileType(file.get()) != FILE_TYPE_DISK ||
        !GetFileInformationByHandle(file.get(), &info) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return stamp;
    const auto join = [](DWORD high, DWORD low) {
        return (static_cast<std::uint64_t>(high) << 32) | low;
    };
    // The last write time counts 100-nanosecond ticks.
    const std::uint64_t ticks = join(info.ftLastWriteTime.dwHighDateTime, info.ftLastWriteTime.dwLowDateTime);
    stamp.present = true;
    stamp.device = info.dwVolumeSerialNumber;
    stamp.inode = join(info.nFileIndexHigh, info.nFileIndexLow);
    stamp.size = join(info.nFileSizeHigh, info.nFileSizeLow);
    stamp.modifiedSeconds = static_cast<std::int64_t>(ticks / 10000000);
    stamp.modifiedNanoseconds = static_cast<std::int64_t>(ticks % 10000000) * 100;
    return stamp;
}

bool removeFile(const std::string& path) {
    return !path.empty() && DeleteFileW(wideText(path).c_str()) != 0;
}

bool emptyFile(const std::string& path) {
    if (path.empty()) return false;
    const UniqueHandle file(CreateFileW(wideText(path).c_str(), GENERIC_WRITE, shareAll, nullptr,
                                        TRUNCATE_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    return static_cast<bool>(file);
}

std::vector<DirectoryEntry> listDirectory(const std::string& path) {
    std::vector<DirectoryEntry> entries;
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileExW(inside(path, L"*").c_str(), FindExInfoBasic, &found,
                                           FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE) return entries;
    do {
        const std::wstring_view name = found.cFileName;
        if (name == L"." || name == L"..") continue;
        entries.push_back({utf8Text(name), (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0});
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return entries;
}

RegularFileReader::RegularFileReader(const std::string& path) {
    if (path.empty()) return;
    // A directory cannot be opened this way (Failed, as on POSIX); a pipe
    // or a device can, and is refused before a byte is read.
    const HANDLE file = CreateFileW(wideText(path).c_str(), GENERIC_READ, shareAll, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    if (GetFileType(file) != FILE_TYPE_DISK) {
        opened_ = Opened::NotRegular;
        CloseHandle(file);
        return;
    }
    file_ = reinterpret_cast<std::intptr_t>(file);
    opened_ = Opened::Ok;
}

RegularFileReader::~RegularFileReader() {
    if (opened_ == Opened::Ok) CloseHandle(reinterpret_cast<HANDLE>(file_));
}

long RegularFileReader::read(char* buffer, std::size_t size) {
    DWORD got = 0;
    const DWORD want = size > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size);
    if (!ReadFile(reinterpret_cast<HANDLE>(file_), buffer, want, &got, nullptr)) return -1;
    return static_cast<long>(got);
}

}  // namespace tabweld::gui
