// Reading the header line of a base or master file into column titles.
#include "header_reader.h"

#include "next_field.h"
#include "record_end.h"

#include <sys/stat.h>

#include <cstdio>
#include <memory>
#include <string_view>

namespace tabweld::gui {

namespace {

// The longest first line the dialog reads, line feed included: the longest
// record the engine takes.
constexpr std::size_t maxHeaderBytes = tabweld::kMaxRecordBytes;

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace

bool isReadableFile(const std::string& path) {
    if (path.empty()) return false;
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) return false;
    File f(std::fopen(path.c_str(), "rb"));
    return f != nullptr;
}

HeaderRead readHeaderTitles(const std::string& path,
                            std::vector<std::string>& titles) {
    struct stat info {};
    if (path.empty() || (::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)))
        return HeaderRead::CannotOpen;
    File f(std::fopen(path.c_str(), "rb"));
    if (!f) return HeaderRead::CannotOpen;

    std::string line;
    int c = 0;
    while (line.size() < maxHeaderBytes && (c = std::getc(f.get())) != EOF) {
        line.push_back(static_cast<char>(c));
        if (c == '\n') break;
    }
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
