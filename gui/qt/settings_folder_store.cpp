// SettingsFolderStore: the remembered folder, kept with QSettings as bytes.
#include "settings_folder_store.h"

#include <QByteArray>
#include <QSettings>

namespace tabweld::gui {

namespace {

constexpr const char* folderKey = "browse/lastFolder";

}  // namespace

std::string SettingsFolderStore::load() const {
    const QByteArray folder = QSettings().value(folderKey).toByteArray();
    return std::string(folder.constData(), static_cast<std::size_t>(folder.size()));
}

void SettingsFolderStore::save(const std::string& folder) {
    QSettings().setValue(folderKey, QByteArray(folder.data(), static_cast<qsizetype>(folder.size())));
}

}  // namespace tabweld::gui
