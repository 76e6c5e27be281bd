// Record reader: line finding, joining of continuation lines, block reads.
#include "record_reader.h"

#include "platform.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cstring>

namespace tabweld {
namespace {

// First LF or NUL byte in [p, end), or nullptr: one pass instead of two
// memchr calls over every first line.
const char* findLfOrNul(const char* p, const char* end) {
#ifdef __SSE2__
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i nul = _mm_setzero_si128();
    while (end - p >= 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const int mask = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(chunk, lf), _mm_cmpeq_epi8(chunk, nul)));
        if (mask != 0) return p + __builtin_ctz(static_cast<unsigned>(mask));
        p += 16;
    }
#endif
    for (; p != end; ++p) {
        if (*p == '\n' || *p == '\0') return p;
    }
    return nullptr;
}

bool endsInBareLf(std::string_view text) {
    const size_t n = text.size();
    return n > 0 && text[n - 1] == '\n' && (n == 1 || text[n - 2] != '\r');
}

}  // namespace

RecordReader::RecordReader(int fd, size_t blockBytes)
    : fd_(fd),
      // Room for the largest record plus one block, so a record never has to
      // be assembled outside the buffer unless a NUL byte cuts a joined line.
      capacity_(std::max(blockBytes, size_t{4096}) + 2 * (kMaxRecordBytes + 1)),
      buffer_(new char[capacity_]),
      data_(buffer_.get()) {}

RecordReader::RecordReader(std::string_view bytes, bool final)
    : data_(bytes.data()), end_(bytes.size()), final_(final) {}

bool RecordReader::fill() {
    if (eof_ || error_ || needMore_) return false;
    if (fd_ < 0) {
        // Memory mode: nothing more to read.
        if (final_) {
            eof_ = true;
        } else {
            needMore_ = true;
        }
        return false;
    }
    if (capacity_ - end_ < kMaxRecordBytes + 1) {
        // Move the unread bytes to the front to make room.
        std::memmove(buffer_.get(), buffer_.get() + begin_, end_ - begin_);
        end_ -= begin_;
        begin_ = 0;
    }
    const long n = platform::readSome(fd_, buffer_.get() + end_, capacity_ - end_);
    if (n > 0) {
        end_ += static_cast<size_t>(n);
        return true;
    }
    if (n == 0) {
        eof_ = true;
    } else {
        error_ = true;
    }
    return false;
}

size_t RecordReader::findLine(size_t from, size_t limit, bool* hasLf, bool* hasNul) {
    size_t searched = from;  // bytes before this have no LF (nor NUL, if asked)
    for (;;) {
        const size_t stop = std::min(available(), from + limit);
        if (stop > searched) {
            const char* hit = hasNul != nullptr
                                  ? findLfOrNul(unread() + searched, unread() + stop)
                                  : static_cast<const char*>(std::memchr(unread() + searched, '\n', stop - searched));
            if (hit != nullptr) {
                const size_t length = static_cast<size_t>(hit - unread()) + 1 - from;
                if (*hit == '\0') {
                    *hasNul = true;
                    *hasLf = false;
                    return length;
                }
                *hasLf = true;
                return length;
            }
            searched = stop;
        }
        if (stop == from + limit || !fill()) {
            *hasLf = false;
            return stop - from;
        }
    }
}

void RecordReader::skipPastLf(size_t from) {
    for (;;) {
        if (available() > from) {
            const void* lf = std::memchr(unread() + from, '\n', available() - from);
            if (lf != nullptr) {
                begin_ = static_cast<size_t>(static_cast<const char*>(lf) - data_) + 1;
                return;
            }
        }
        begin_ = end_;
        from = 0;
        if (!fill()) return;
    }
}

RecordReader::Result RecordReader::needMore() {
    // The record started at recordStart_ is taken up again, whole, with the
    // next piece.
    begin_ = recordStart_;
    return Result::kNeedMore;
}

RecordReader::Result RecordReader::readRecord(std::string_view* record) {
    // First line: must end in LF within the record limit and hold no NUL.
    recordStart_ = begin_;
    assembled_ = false;
    bool hasLf = false;
    bool hasNul = false;
    size_t length = findLine(0, kMaxRecordBytes, &hasLf, &hasNul);
    if (error_) return Result::kReadError;
    // A NUL before the line's LF makes it no CSV line, whatever follows.
    if (hasNul) return Result::kNotCsv;
    if (needMore_) return needMore();
    if (length == 0) return Result::kEndOfInput;
    if (!hasLf) return Result::kNotCsv;

    // Usually the record is the run of unread bytes [0, length) and is returned
    // in place. Once a NUL cuts a joined line, the record is assembled in
    // joined_ instead and every line is consumed as soon as it is appended.
    bool assembled = false;
    size_t textSize = length;
    while (endsInBareLf(assembled ? std::string_view(joined_)
                                  : std::string_view(unread(), length))) {
        const size_t room = kMaxRecordBytes - textSize;
        const size_t from = assembled ? 0 : length;
        // One byte beyond the room tells a line that does not fit.
        const size_t lineLength = findLine(from, room + 1, &hasLf);
        if (error_) return Result::kReadError;
        if (needMore_) return needMore();
        if (lineLength == 0) break;  // end of input: the record ends in its bare LF
        const char* line = unread() + from;
        const void* nul = std::memchr(line, '\0', lineLength);
        if (nul == nullptr) {
            if (lineLength > room) return Result::kNotCsv;  // record would not fit
            if (assembled) {
                joined_.append(line, lineLength);
                begin_ += lineLength;
            } else {
                length += lineLength;
            }
            textSize += lineLength;
            if (!hasLf) break;  // the file's last line, without LF, ends the record
            continue;
        }
        // The NUL ends the line's text; the rest of the line up to its LF is
        // dropped.
        const size_t kept = static_cast<size_t>(static_cast<const char*>(nul) - line);
        if (!assembled) {
            joined_.assign(unread(), length);
            begin_ += length;
            assembled = true;
        }
        joined_.append(unread(), kept);
        textSize += kept;
        skipPastLf(kept);
        if (error_) return Result::kReadError;
        if (needMore_) return needMore();
    }
    assembled_ = assembled;
    if (assembled) {
        *record = joined_;
    } else {
        *record = std::string_view(unread(), length);
        begin_ += length;
    }
    return Result::kRecord;
}

}  // namespace tabweld
