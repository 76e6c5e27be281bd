// File names as bytes and as the text the dialog shows and takes.
#include "path_names.h"

#include "display_text.h"
#include "file_system.h"

#include <QStringList>


namespace tabweld::gui {

namespace {

// The bytes of one typed part inside the directory `directory` (bytes,
// ending in a slash or empty for the current directory).
std::string partBytes(const std::string& directory, const QString& part) {
    const QByteArray utf8 = part.toUtf8();
    std::string bytes(utf8.constData(), static_cast<std::size_t>(utf8.size()));
    if (part.isEmpty() || part == u'.' || part == QStringLiteral("..") ||
        entryExists(directory + bytes))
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

}  // namespace tabweld::gui
