// The folder the file dialog last chose a file from, kept with QSettings.
#include "remembered_folder.h"

#include "file_system.h"

#include <QByteArray>
#include <QSettings>

namespace tabweld::gui {

namespace {

// Derives the folder of a chosen path and keeps it in QSettings as raw bytes.
constexpr const char* folderKey = "browse/lastFolder";

}  // namespace

std::string folderOf(const std::string& path) {
    if (path.empty()) return path;
    // A directory is its own folder, closed with a slash; otherwise "/data/a.csv" gives "/data/",
    // and "a.csv" gives an empty string.
    if (pathKind(path) == PathKind::Directory) return path.back() == '/' ? path : path + '/';
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string rememberedFolder() {
    const QByteArray folder = QSettings().value(folderKey).toByteArray();
    return std::string(folder.constData(), static_cast<std::size_t>(folder.size()));
}

void rememberFolder(const std::string& folder) {
    // An empty folder leaves the one stored earlier in place.
    if (folder.empty()) return;
    QSettings().setValue(folderKey, QByteArray(folder.data(), static_cast<qsizetype>(folder.size())));
}

}  // namespace tabweld::gui
