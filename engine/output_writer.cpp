// Output writer: buffer flushing, direct writes of large pieces, close.
#include "output_writer.h"

#include "platform.h"
#include "record_end.h"

namespace tabweld {

OutputWriter::OutputWriter(int fd, size_t bufferBytes)
    : fd_(fd), buffer_(new char[bufferBytes]), pos_(buffer_.get()), end_(buffer_.get() + bufferBytes) {}

OutputWriter::~OutputWriter() { finish(); }

void OutputWriter::writeAll(const char* data, size_t size) {
    while (size > 0 && !failed_) {
        const long n = platform::writeSome(fd_, data, size);
        if (n <= 0) {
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
    // The last CR LF among these bytes, usually their last two; its CR may
    // be the last byte written before them.
    const size_t end = afterLastCrLf(std::string_view(data, size));
    if (end > 0) {
        recordEnd_ = written_ + end;
    } else if (lastWasCr_ && data[0] == '\n') {
        recordEnd_ = written_ + 1;
    }
    written_ += size;
    lastWasCr_ = data[size - 1] == '\r';
}

void OutputWriter::cutToLastRecord() {
    platform::FileIdentity identity;
    if (recordEnd_ < written_ && platform::identityOf(fd_, &identity) && identity.regular) {
        // Best effort: the run fails with the write message either way.
        platform::truncateFile(fd_, recordEnd_);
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
        if (!platform::closeFile(fd_)) failed_ = true;
        fd_ = -1;
    }
    return !failed_;
}

}  // namespace tabweld
