// QtPromptService: message boxes and the file-open dialog shown with Qt.
#pragma once

#include "prompt_service.h"

namespace tabweld::gui {

class QtPromptService final : public PromptService {
public:
    MessageAnswer messageBox(QWidget* owner, const QString& text, const QString& caption,
                             MessageIcon icon, MessageButtons buttons) override;
    void showEngineOutput(QWidget* owner, const QString& text, const QString& caption) override;
    std::optional<std::string> chooseOpenFile(QWidget* owner, const QString& filter,
                                              const std::string& directory) override;
};

}  // namespace tabweld::gui
