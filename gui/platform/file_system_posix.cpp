// The dialog's calls to the file system on POSIX systems.
#include "file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

namespace tabweld::gui {

// stat follows symbolic links, so a link that leads nowhere is Missing here, though entryExists
// still finds it.
PathKind pathKind(const std::string& path) {
    struct stat info {};
    if (path.empty() || ::stat(path.c_str(), &info) != 0) return PathKind::Missing;
    if (S_ISDIR(info.st_mode)) return PathKind::Directory;
    if (S_ISREG(info.st_mode)) return PathKind::RegularFile;
    return PathKind::Special;
}

bool pathExists(const std::string& path) { return pathKind(path) != PathKind::Missing; }

// lstat looks at the link itself rather than its target, so a dangling link counts as an entry; an
// empty path fails the lookup and gives false.
bool entryExists(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

// Read permission lets the names be listed and search permission lets the entries be reached, so
// both are asked for.
bool isOpenableDirectory(const std::string& path) {
    return pathKind(path) == PathKind::Directory && ::access(path.c_str(), R_OK | X_OK) == 0;
}

FileStamp fileStamp(const std::string& path) {
    FileStamp stamp;
    struct stat info {};
    // Anything but a regular file gives the default stamp, so two stamps taken while no file is
    // there compare equal.
    if (path.empty() || ::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return stamp;
    stamp.present = true;
    stamp.device = static_cast<std::uint64_t>(info.st_dev);
    stamp.inode = static_cast<std::uint64_t>(info.st_ino);
    stamp.size = static_cast<std::uint64_t>(info.st_size);
    stamp.modifiedSeconds = info.st_mtim.tv_sec;
    stamp.modifiedNanoseconds = info.st_mtim.tv_nsec;
    return stamp;
}

bool removeFile(const std::string& path) { return ::unlink(path.c_str()) == 0; }

// truncate follows links and creates nothing, so a missing file gives false.
bool emptyFile(const std::string& path) { return !path.empty() && ::truncate(path.c_str(), 0) == 0; }

std::vector<DirectoryEntry> listDirectory(const std::string& path) {
    std::vector<DirectoryEntry> entries;
    struct DirCloser {
        void operator()(DIR* d) const { ::closedir(d); }
    };
    std::unique_ptr<DIR, DirCloser> dir(::opendir(path.c_str()));
    if (!dir) return entries;
    // The separator is added only where it is lacking: "/" stays "/", while "/a" becomes "/a/".
    const std::string prefix = path.empty() || path.back() == '/' ? path : path + '/';
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        bool directory = entry->d_type == DT_DIR;
        // d_type describes the link, not its target, and some file systems report no type at all;
        // both cases need a lookup by full path, which follows links.
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN)
            directory = pathKind(prefix + name) == PathKind::Directory;
        entries.push_back({name, directory});
    }
    return entries;
}

RegularFileReader::RegularFileReader(const std::string& path) {
    // O_NONBLOCK keeps open() from waiting on a FIFO; what was opened is
    // checked to be a regular file before anything is read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return;
    struct stat info {};
    // The check is made on the open descriptor, not the path, so a path swapped after open()
    // cannot change the answer.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        // A directory can be opened read-only, so it gets this far and is reported as Failed, not
        // NotRegular.
        opened_ = S_ISDIR(info.st_mode) ? Opened::Failed : Opened::NotRegular;
        ::close(fd);
        return;
    }
    file_ = fd;
    opened_ = Opened::Ok;
}

RegularFileReader::~RegularFileReader() {
    if (file_ >= 0) ::close(static_cast<int>(file_));
}

long RegularFileReader::read(char* buffer, std::size_t size) {
    for (;;) {
        const ssize_t got = ::read(static_cast<int>(file_), buffer, size);
        // A signal that interrupts the read before any byte arrives is no error, so the read is
        // repeated.
        if (got < 0 && errno == EINTR) continue;
        return static_cast<long>(got);
    }
}

}  // namespace tabweld::gui
