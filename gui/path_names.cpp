// File names as bytes and as the text the dialog shows and takes.
#include "path_names.h"

#include "display_text.h"

#include <QStringList>

#include <dirent.h>
#include <sys/stat.h>

#include <memory>

namespace tabweld::gui {

namespace {

bool exists(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

// The bytes of one typed part inside the directory `directory` (bytes,
// ending in a slash or empty for the current directory).
std::string partBytes(const std::string& directory, const QString& part) {
    const QByteArray utf8 = part.toUtf8();
    std::string bytes(utf8.constData(), static_cast<std::size_t>(utf8.size()));
    if (part.isEmpty() || part == u'.' || part == QStringLiteral("..") ||
        exists(directory + bytes))
        return bytes;
    for (const DirectoryEntry& entry : listDirectory(directory.empty() ? "." : directory)) {
        if (displayText(entry.name) == part) return entry.name;
    }
    return bytes;
}

}  // namespace

QString displayPath(std::string_view bytes) {
    QString text;
    for (;;) {
        const std::size_t slash = bytes.find('/');
        text += displayText(bytes.substr(0, slash));
        if (slash == std::string_view::npos) return text;
        text += u'/';
        bytes.remove_prefix(slash + 1);
    }
}

std::string typedPathBytes(const QString& text, const std::string& directory) {
    std::string path = text.startsWith(u'/') ? std::string() : directory;
    const QStringList parts = text.split(u'/');
    for (qsizetype i = 0; i < parts.size(); ++i) {
        path += partBytes(path, parts[i]);
        if (i + 1 < parts.size()) path += '/';
    }
    return path;
}

std::vector<DirectoryEntry> listDirectory(const std::string& path) {
    std::vector<DirectoryEntry> entries;
    struct DirCloser {
        void operator()(DIR* d) const { ::closedir(d); }
    };
    std::unique_ptr<DIR, DirCloser> dir(::opendir(path.c_str()));
    if (!dir) return entries;
    const std::string prefix = path.empty() || path.back() == '/' ? path : path + '/';
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        bool directory = entry->d_type == DT_DIR;
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
            struct stat info {};
            directory = ::stat((prefix + name).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
        }
        entries.push_back({name, directory});
    }
    return entries;
}

}  // namespace tabweld::gui
