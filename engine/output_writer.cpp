// Output writer: buffer flushing, direct writes of large pieces, close.
#include "output_writer.h"

#include <sys/stat.h>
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
            noteWritten(data, static_cast<size_t>(n));
            data += n;
            size -= static_cast<size_t>(n);
        }
    }
    if (failed_) cutToLastRecord();
}

void OutputWriter::noteWritten(const char* data, size_t size) {
    // The last CR LF among these bytes (its CR may be the last byte written
    // before them); usually the very last two bytes.
    for (size_t end = size; end > 0;) {
        const void* lf = memrchr(data, '\n', end);
        if (lf == nullptr) break;
        const size_t at = static_cast<size_t>(static_cast<const char*>(lf) - data);
        if (at > 0 ? data[at - 1] == '\r' : lastWasCr_) {
            recordEnd_ = written_ + at + 1;
            break;
        }
        end = at;
    }
    written_ += size;
    lastWasCr_ = data[size - 1] == '\r';
}

void OutputWriter::cutToLastRecord() {
    struct stat st {};
    if (recordEnd_ < written_ && ::fstat(fd_, &st) == 0 && S_ISREG(st.st_mode)) {
        // Best effort: the run fails with the write message either way.
        (void)::ftruncate(fd_, static_cast<off_t>(recordEnd_));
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
