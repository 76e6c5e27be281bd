// ScratchFolder on POSIX: mkdtemp under $TMPDIR (or /tmp), files written
// with plain descriptors, removed with unlink and rmdir.
#include "scratch_folder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace tabweld::gui {

std::unique_ptr<ScratchFolder> ScratchFolder::create() {
    const char* tmp = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset, so the pattern is never empty when back() looks at its last
    // character.
    std::string pattern = (tmp != nullptr && *tmp != '\0') ? tmp : "/tmp";
    if (pattern.back() != '/') pattern += '/';
    pattern += "tabweldgui-XXXXXX";
    // mkdtemp writes the chosen name over the X's, so it needs a writable buffer ending in a null
    // byte.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (::mkdtemp(name.data()) == nullptr) return nullptr;
    return std::unique_ptr<ScratchFolder>(new ScratchFolder(std::string(name.data())));
}

ScratchFolder::~ScratchFolder() {
    // rmdir removes only an empty folder, so the files go first.
    for (const std::string& file : files_) ::unlink(file.c_str());
    ::rmdir(path_.c_str());
}

std::string ScratchFolder::file(std::string_view name) {
    std::string path = path_ + '/' + std::string(name);
    // The path is noted before any file exists, so one written only in part is removed too.
    files_.push_back(path);
    return path;
}

std::string ScratchFolder::write(std::string_view name, std::string_view bytes) {
    const std::string path = file(name);
    // O_EXCL makes a name already present fail instead of being overwritten.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return {};
    bool whole = true;
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            whole = false;
            break;
        }
        // write may take fewer bytes than offered: if 4 of 10 go out, the next round offers the
        // remaining 6.
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    if (::close(fd) != 0) whole = false;
    return whole ? path : std::string();
}

}  // namespace tabweld::gui
