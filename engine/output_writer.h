// OutputWriter: buffered writing of the output file with error detection.
//
// Bytes are gathered in one large buffer and written with write(2) when it is
// full; a piece of kDirectBytes or more (a joined block's output) is written
// straight from the caller's memory after the buffer, saving a copy. The
// first failed write (disk full, I/O error, file size limit) is remembered
// and every later append is dropped; failed() tells it, and finish() writes
// what is left and closes the file, reporting a failure of either step as
// well.
//
// The bytes appended are whole output records, and in output records a CR
// LF is always a record end (no field holds one). When a write fails part
// way, a regular file is cut back to the end of the last record written
// whole, so that it never ends in a torn record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

namespace tabweld {

class OutputWriter {
public:
    // Takes ownership of fd.
    explicit OutputWriter(int fd, size_t bufferBytes = size_t{1} << 20);
    ~OutputWriter();

    OutputWriter(const OutputWriter&) = delete;
    OutputWriter& operator=(const OutputWriter&) = delete;

    static constexpr size_t kDirectBytes = size_t{64} << 10;

    void append(std::string_view bytes) {
        // An empty piece (a block without output) may have no data at all,
        // which memcpy must not be given.
        if (bytes.empty()) return;
        if (bytes.size() <= static_cast<size_t>(end_ - pos_) && bytes.size() < kDirectBytes) {
            std::memcpy(pos_, bytes.data(), bytes.size());
            pos_ += bytes.size();
        } else {
            appendSlow(bytes);
        }
    }
    void append(char c) {
        if (pos_ == end_) flush();
        if (pos_ != end_) *pos_++ = c;
    }
    // Writes out the buffer.
    void flush();

    // Flushes and closes the file. Returns false if any write or the close
    // failed. Safe to call more than once.
    bool finish();

    bool failed() const { return failed_; }

private:
    void appendSlow(std::string_view bytes);
    void writeAll(const char* data, size_t size);
    // Notes the record ends among bytes just written.
    void noteWritten(const char* data, size_t size);
    void cutToLastRecord();

    int fd_;
    std::unique_ptr<char[]> buffer_;
    char* pos_;
    char* end_;
    bool failed_ = false;
    uint64_t written_ = 0;      // bytes written to the file
    uint64_t recordEnd_ = 0;    // offset just after the last CR LF written
    bool lastWasCr_ = false;    // the last byte written is a CR
};

}  // namespace tabweld
