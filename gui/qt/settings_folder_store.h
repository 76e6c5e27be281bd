// SettingsFolderStore: the folder the file dialog last chose a file from,
// kept between runs with QSettings (the program's settings file under the
// user's configuration folder).
#pragma once

#include "remembered_folder.h"

namespace tabweld::gui {

class SettingsFolderStore final : public FolderStore {
public:
    std::string load() const override;
    void save(const std::string& folder) override;
};

}  // namespace tabweld::gui
