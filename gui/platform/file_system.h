// The dialog's calls to the file system, the part of it that differs
// between operating systems (file_system_posix.cpp, file_system_windows.cpp):
// what is at a path without opening it, a file's identity, removing a file,
// listing a directory, and reading a regular file without ever blocking.
// Paths are bytes as the file system names them; on Windows that is the
// UTF-8 form of the UTF-16 name.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tabweld::gui {

enum class PathKind {
    Missing,      // nothing there (or the path cannot be looked up)
    Directory,
    RegularFile,
    Special,      // a FIFO, socket or device: never opened for reading
};

// The kind of what `path` names, following symbolic links.
PathKind pathKind(const std::string& path);

// True when anything at all is at `path`, whatever its permissions.
bool pathExists(const std::string& path);

// True when `path` names an entry, also a link that leads nowhere.
bool entryExists(const std::string& path);

// True for a directory whose entries may be listed and entered.
bool isOpenableDirectory(const std::string& path);

// What identifies a regular file's state: equal stamps before and after
// a run mean nobody wrote to the file.
struct FileStamp {
    bool present = false;  // a regular file is there
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::int64_t modifiedSeconds = 0;
    std::int64_t modifiedNanoseconds = 0;
    bool operator==(const FileStamp&) const = default;
};
FileStamp fileStamp(const std::string& path);

// Removes the file at `path`; false when that failed.
bool removeFile(const std::string& path);

// Cuts the regular file at `path` to no bytes, keeping its name, mode and
// owner; false when that failed.
bool emptyFile(const std::string& path);

struct DirectoryEntry {
    std::string name;  // the entry's own bytes
    bool directory;    // a directory, or a link to one
};

// The entries of the directory at `path` other than "." and "..", in the
// order the file system gives them; empty when it cannot be read.
std::vector<DirectoryEntry> listDirectory(const std::string& path);

// A regular file open for reading. Opening never blocks (a path swapped
// for a FIFO after it was looked at is not waited on) and refuses anything
// but a regular file before a byte is read.
class RegularFileReader {
public:
    enum class Opened { Ok, NotRegular, Failed };

    explicit RegularFileReader(const std::string& path);
    ~RegularFileReader();
    RegularFileReader(const RegularFileReader&) = delete;
    RegularFileReader& operator=(const RegularFileReader&) = delete;

    Opened opened() const { return opened_; }
    // Reads up to `size` bytes; the count read, 0 at the end, -1 on error.
    long read(char* buffer, std::size_t size);

private:
    Opened opened_ = Opened::Failed;
    // The open file: a file descriptor (POSIX) or a HANDLE (Windows); -1
    // (INVALID_HANDLE_VALUE) when none is open.
    std::intptr_t file_ = -1;
};

}  // namespace tabweld::gui
