// MemoryFile: an anonymous in-memory file (memfd) for tests that hand a file
// descriptor to the engine's readers and writers.
//
// The file holds the bytes it was made with, positioned at offset 0. fd() is
// owned by the MemoryFile and closed with it; dupFd() gives an independent
// descriptor of the same file for a callee that takes ownership (such as
// OutputWriter). contents() reads the whole file back, whatever the offset.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <stdexcept>
#include <string>
#include <string_view>

namespace tabweld::testing {

class MemoryFile {
public:
    explicit MemoryFile(std::string_view bytes = {}) : fd_(memfd_create("tabweld-test", MFD_CLOEXEC)) {
        if (fd_ < 0) throw std::runtime_error("memfd_create failed");
        size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
            if (n <= 0) throw std::runtime_error("writing a memory file failed");
            done += static_cast<size_t>(n);
        }
        rewind();
    }
    ~MemoryFile() { ::close(fd_); }
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    int fd() const { return fd_; }
    int dupFd() const { return ::dup(fd_); }
    void rewind() const { ::lseek(fd_, 0, SEEK_SET); }

    std::string contents() const {
        std::string out;
        char buf[65536];
        off_t offset = 0;
        for (;;) {
            const ssize_t n = ::pread(fd_, buf, sizeof buf, offset);
            if (n <= 0) break;
            out.append(buf, static_cast<size_t>(n));
            offset += n;
        }
        return out;
    }

private:
    int fd_;
};

}  // namespace tabweld::testing
