// Reading the header line of a base or master file into column titles.
#include "header_reader.h"

#include "next_field.h"
#include "path_status.h"
#include "record_end.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>

namespace tabweld::gui {

namespace {

// The longest first line the dialog reads, line feed included: the longest
// record the engine takes.
constexpr std::size_t maxHeaderBytes = tabweld::kMaxRecordBytes;

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// Opens a regular file for reading without ever blocking: O_NONBLOCK keeps
// open() from waiting should the path be swapped for a FIFO after it was
// looked at, and whatever was opened is checked to be a regular file before
// a byte is read.
int openRegularFile(const std::string& path, bool& special) {
    special = false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        special = !S_ISDIR(info.st_mode);
        ::close(fd);
        return -1;
    }
    return fd;
}

// Reads up to and including the first line feed, at most maxHeaderBytes.
bool readFirstLine(int fd, std::string& line) {
    char buffer[8192];
    while (line.size() < maxHeaderBytes) {
        const std::size_t want = std::min(sizeof buffer, maxHeaderBytes - line.size());
        const ssize_t got = ::read(fd, buffer, want);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) break;
        const void* lf = std::memchr(buffer, '\n', static_cast<std::size_t>(got));
        if (lf) {
            line.append(buffer, static_cast<const char*>(lf) - buffer + 1);
            break;
        }
        line.append(buffer, static_cast<std::size_t>(got));
    }
    return true;
}

}  // namespace

bool isReadableFile(const std::string& path) {
    if (pathKind(path) != PathKind::RegularFile) return false;
    bool special = false;
    Descriptor fd(openRegularFile(path, special));
    return fd.get() >= 0;
}

HeaderRead readHeaderTitles(const std::string& path, std::vector<std::string>& titles) {
    switch (pathKind(path)) {
    case PathKind::Missing:
    case PathKind::Directory:
        return HeaderRead::CannotOpen;
    case PathKind::Special:
        return HeaderRead::NotCsv;
    case PathKind::RegularFile:
        break;
    }
    bool special = false;
    Descriptor fd(openRegularFile(path, special));
    if (fd.get() < 0) return special ? HeaderRead::NotCsv : HeaderRead::CannotOpen;

    std::string line;
    if (!readFirstLine(fd.get(), line)) return HeaderRead::CannotOpen;
    if (line.empty()) return HeaderRead::EmptyFile;

    // The line counts up to its first zero byte; it must end in a line feed.
    const std::string_view text(line.c_str());
    if (text.empty() || text.back() != '\n') return HeaderRead::NotCsv;

    std::vector<std::string> fields;
    std::string_view rest = text;
    std::string_view field;
    while (tabweld::nextField(rest, field)) {
        fields.emplace_back(rest.empty() ? tabweld::cutRecordEnd(field) : field);
    }
    titles = std::move(fields);
    return HeaderRead::Loaded;
}

}  // namespace tabweld::gui
