// The head of the base file: its first records, cut at a record end by the
// engine's own record reader, so that the engine reads exactly these
// records when it is given the head instead of the whole file.
#pragma once

#include <cstddef>
#include <string>

namespace tabweld::gui {

// How many base records a preview joins.
inline constexpr std::size_t previewRecords = 50;

struct BaseHead {
    bool opened = false;      // false: the file could not be opened and read
    std::string bytes;        // the head's bytes, exactly as in the file
    std::size_t records = 0;  // the records the head holds
};

// The first `maxRecords` records of the file at `path`, or all of it when
// it has fewer. Where the file stops being a CSV file within them (a line
// without its end, an oversized record), the head runs up to the bytes the
// engine needs to see to say so, so that it says the same of the head.
BaseHead readBaseHead(const std::string& path, std::size_t maxRecords = previewRecords);

}  // namespace tabweld::gui
