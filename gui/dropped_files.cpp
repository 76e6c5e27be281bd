// The local file paths a drag carries, as bytes.
#include "dropped_files.h"

#include <QByteArrayList>
#include <QMimeData>

namespace tabweld::gui {

std::vector<std::string> droppedPaths(const QMimeData* data) {
    std::vector<std::string> paths;
    if (!data) return paths;
    // text/uri-list: one URI a line, lines beginning with # are comments.
    // A local file is file:///path or file://localhost/path.
    for (QByteArray line : data->data(QStringLiteral("text/uri-list")).split('\n')) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith('#')) continue;
        QByteArray path;
        if (line.startsWith("file:///")) {
            path = line.mid(7);
        } else if (line.startsWith("file://localhost/")) {
            path = line.mid(16);
        } else {
            continue;
        }
        const QByteArray bytes = QByteArray::fromPercentEncoding(path);
        if (!bytes.isEmpty()) paths.emplace_back(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    }
    return paths;
}

}  // namespace tabweld::gui
