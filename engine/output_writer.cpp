// Output writer: buffer flushing, direct writes of large pieces, close.
#include "output_writer.h"

#include <unistd.h>

#include <cerrno>

namespace tabweld {

OutputWriter::OutputWriter(int fd, size_t bufferBytes)
    : fd_(fd), buffer_(new char[bufferBytes]), pos_(buffer_.get()), end_(buffer_.get() + bufferBytes) {}

OutputWriter::~OutputWriter() { finish(); }

void OutputWriter::writeAll(const char* data, size_t size) {
    while (size > 0 && !failed_) {
        const ssize_t n = ::write(fd_, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            failed_ = true;
        } else if (n == 0) {
            failed_ = true;
        } else {
            data += n;
            size -= static_cast<size_t>(n);
        }
    }
}

void OutputWriter::flush() {
    if (fd_ < 0) return;
    writeAll(buffer_.get(), static_cast<size_t>(pos_ - buffer_.get()));
    pos_ = buffer_.get();
}

void OutputWriter::appendSlow(std::string_view bytes) {
    flush();
    if (bytes.size() <= static_cast<size_t>(end_ - pos_) && bytes.size() < kDirectBytes) {
        std::memcpy(pos_, bytes.data(), bytes.size());
        pos_ += bytes.size();
    } else if (fd_ >= 0) {
        writeAll(bytes.data(), bytes.size());
    }
}

bool OutputWriter::finish() {
    if (fd_ >= 0) {
        flush();
        if (::close(fd_) != 0) failed_ = true;
        fd_ = -1;
    }
    return !failed_;
}

}  // namespace tabweld
