// Reading the header line of a base or master file into column titles.
#include "header_reader.h"

#include "next_field.h"
#include "file_system.h"
#include "record_end.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace tabweld::gui {

namespace {

// The longest first line the dialog reads, line feed included: the longest
// record the engine takes.
constexpr std::size_t maxHeaderBytes = tabweld::kMaxRecordBytes;

// Reads up to and including the first line feed, at most maxHeaderBytes.
bool readFirstLine(RegularFileReader& file, std::string& line) {
    char buffer[8192];
    while (line.size() < maxHeaderBytes) {
        const std::size_t want = std::min(sizeof buffer, maxHeaderBytes - line.size());
        const long got = file.read(buffer, want);
        if (got < 0) return false;
        if (got == 0) break;
        const void* lf = std::memchr(buffer, '\n', static_cast<std::size_t>(got));
        if (lf) {
            line.append(buffer, static_cast<const char*>(lf) - buffer + 1);
            break;
        }
        line.append(buffer, static_cast<std::size_t>(got));
    }
    return true;
}

}  // namespace

bool endsInBareLineFeed(const std::vector<std::string>& titles) {
    return !titles.empty() && !titles.back().empty() && titles.back().back() == '\n';
}

bool isReadableFile(const std::string& path) {
    if (pathKind(path) != PathKind::RegularFile) return false;
    return RegularFileReader(path).opened() == RegularFileReader::Opened::Ok;
}

HeaderRead readHeaderTitles(const std::string& path, std::vector<std::string>& titles) {
    switch (pathKind(path)) {
    case PathKind::Missing:
    case PathKind::Directory:
        return HeaderRead::CannotOpen;
    case PathKind::Special:
        return HeaderRead::NotCsv;
    case PathKind::RegularFile:
        break;
    }
    RegularFileReader file(path);
    switch (file.opened()) {
    case RegularFileReader::Opened::Failed: return HeaderRead::CannotOpen;
    case RegularFileReader::Opened::NotRegular: return HeaderRead::NotCsv;
    case RegularFileReader::Opened::Ok: break;
    }

    std::string line;
    if (!readFirstLine(file, line)) return HeaderRead::CannotOpen;
    if (line.empty()) return HeaderRead::EmptyFile;

    // The line counts up to its first zero byte; it must end in a line feed.
    const std::string_view text(line.c_str());
    if (text.empty() || text.back() != '\n') return HeaderRead::NotCsv;

    std::vector<std::string> fields;
    std::string_view rest = text;
    std::string_view field;
    while (tabweld::nextField(rest, field)) {
        fields.emplace_back(rest.empty() ? tabweld::cutRecordEnd(field) : field);
    }
    titles = std::move(fields);
    return HeaderRead::Loaded;
}

}  // namespace tabweld::gui
