// RecordReader: takes logical CSV records off an input file descriptor.
//
// A record ends in CR LF. A line (bytes up to and including LF) whose LF is not
// preceded by CR does not end the record: the next line is joined to it, the
// bare LF staying in the text. The first line of a record must end in LF within
// kMaxRecordBytes bytes and hold no NUL byte, or the file is not a CSV file. A
// whole record holds at most kMaxRecordBytes bytes; a record that would grow
// beyond that is "not a CSV file" as well. In a joined line a NUL byte ends the
// line's text: the rest of that line up to its LF is dropped. A joined line at
// the end of the file needs no LF.
//
// A reader works on a file descriptor, read forward only in large blocks (so
// pipes and FIFOs work), or on bytes already in memory: a whole input, or a
// piece of one that may end in the middle of a record (kNeedMore).
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "record_end.h"

namespace tabweld {

class RecordReader {
public:
    static constexpr size_t kMaxRecordBytes = tabweld::kMaxRecordBytes;

    enum class Result {
        kRecord,
        kEndOfInput,
        kNotCsv,
        kReadError,
        kNeedMore,  // memory piece not final: the record may go on beyond it
    };

    // Reads from fd, which it does not own.
    explicit RecordReader(int fd, size_t blockBytes = size_t{1} << 20);

    // Reads the given bytes, which must outlive the reader. With final set
    // they are the whole rest of the input; otherwise a record that reaches
    // their end gives kNeedMore, and recordStart() tells where it began.
    RecordReader(std::string_view bytes, bool final);

    RecordReader(const RecordReader&) = delete;
    RecordReader& operator=(const RecordReader&) = delete;

    // Reads the next record. On kRecord, *record holds its text, CR LF
    // included; the view points into this reader's buffers and stays valid
    // until the next call of readRecord or the reader's destruction.
    Result readRecord(std::string_view* record);

    // Memory mode: offset of the record last started, into the bytes given.
    size_t recordStart() const { return recordStart_; }
    // Memory mode: offset of the first byte not yet read, into the bytes
    // given (after a record, where the next one starts).
    size_t readOffset() const { return begin_; }

    // True when the record returned last is a view into the bytes given (in
    // memory mode) rather than into the reader's own storage.
    bool recordInPlace() const { return !assembled_; }

private:
    // Searches for LF in the unread bytes [from, from + limit) relative to the
    // start of the unread bytes, reading more input as needed. Returns the
    // length of the line from `from` (LF included when found), which is limit
    // when no LF was found within it, or shorter at the end of the input.
    // With hasNul given, a NUL byte stops the search as well (*hasNul set).
    size_t findLine(size_t from, size_t limit, bool* hasLf, bool* hasNul = nullptr);

    // Reads more input behind the unread bytes; false at end of input or error.
    bool fill();

    // Drops unread bytes up to and including the next LF (or to end of input).
    void skipPastLf(size_t from);

    Result needMore();

    const char* unread() const { return data_ + begin_; }
    size_t available() const { return end_ - begin_; }

    int fd_ = -1;  // -1: memory mode
    size_t capacity_ = 0;
    std::unique_ptr<char[]> buffer_;
    const char* data_ = nullptr;  // buffer_, or the bytes given
    size_t begin_ = 0;            // first unread byte
    size_t end_ = 0;              // end of the bytes read
    bool final_ = true;           // memory mode: no input after end_
    bool eof_ = false;
    bool needMore_ = false;
    bool error_ = false;
    size_t recordStart_ = 0;
    bool assembled_ = false;
    std::string joined_;  // a record whose text is not one run of input bytes
};

}  // namespace tabweld
