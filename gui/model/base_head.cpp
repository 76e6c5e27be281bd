// The head of the base file, read in growing pieces until the engine's
// record reader has found enough whole records in them.
#include "base_head.h"

#include "file_system.h"
#include "record_reader.h"

#include <algorithm>
#include <optional>
#include <string_view>

namespace tabweld::gui {

namespace {

// Counts up to `maxRecords` records of `bytes` (the whole rest of the file
// when `final`). Returns where the counted records end, or nothing when
// the records counted reach the end of a piece that is not final (more
// bytes are needed to find their end). A record the reader refuses ends
// the count after every byte read, so the engine sees what it refused.
std::optional<std::size_t> headEnd(std::string_view bytes, bool final, std::size_t maxRecords,
                                   std::size_t& records) {
    RecordReader reader(bytes, final);
    records = 0;
    std::string_view record;
    while (records < maxRecords) {
        switch (reader.readRecord(&record)) {
        case RecordReader::Result::kRecord:
            ++records;
            break;
        case RecordReader::Result::kNeedMore:
            return std::nullopt;
        case RecordReader::Result::kEndOfInput:
            return bytes.size();
        case RecordReader::Result::kNotCsv:
        case RecordReader::Result::kReadError:
            // Everything read so far holds what made the reader refuse.
            return bytes.size();
        }
    }
    return reader.readOffset();
}

}  // namespace

BaseHead readBaseHead(const std::string& path, std::size_t maxRecords) {
    BaseHead head;
    RegularFileReader file(path);
    if (file.opened() != RegularFileReader::Opened::Ok) return head;
    // No head the engine takes is longer than its records at their
    // longest; beyond that the file is not a CSV file anyway.
    const std::size_t limit = maxRecords * (kMaxRecordBytes + 1) + 1;
    std::string bytes;
    std::size_t piece = 64 * 1024;
    bool final = false;
    for (;;) {
        const std::size_t want = std::min(piece, limit - bytes.size());
        const std::size_t before = bytes.size();
        bytes.resize(before + want);
        const long n = file.read(bytes.data() + before, want);
        if (n < 0) return head;
        bytes.resize(before + static_cast<std::size_t>(n));
        if (n == 0 || bytes.size() >= limit) final = true;
        if (const std::optional<std::size_t> end = headEnd(bytes, final, maxRecords, head.records)) {
            bytes.resize(*end);
            break;
        }
        piece *= 2;
    }
    head.opened = true;
    head.bytes = std::move(bytes);
    return head;
}

}  // namespace tabweld::gui
