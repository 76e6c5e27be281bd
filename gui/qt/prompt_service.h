// PromptService: the message boxes and the file-open dialog the main
// dialog shows, behind one interface so that tests can script the answers.
#pragma once

#include "dialog_view.h"

#include <QString>

#include <optional>
#include <string>

class QWidget;

namespace tabweld::gui {

class PromptService {
public:
    virtual ~PromptService() = default;

    // Shows a modal message box owned by `owner` and returns the button
    // pressed (Ok for an Ok box).
    virtual MessageAnswer messageBox(QWidget* owner, const QString& text, const QString& caption,
                                     MessageIcon icon, MessageButtons buttons) = 0;

    // Shows the engine's output `text` modally, owned by `owner`, in a box
    // that scrolls, in a fixed-width font, with an OK button.
    virtual void showEngineOutput(QWidget* owner, const QString& text, const QString& caption) = 0;

    // Shows a modal file-open dialog, first showing the folder `directory`
    // (bytes; empty: the current one), that accepts the name of a file
    // that does not exist yet. Returns the chosen full path as the file
    // system's own bytes, or nothing when the user cancelled.
    virtual std::optional<std::string> chooseOpenFile(QWidget* owner, const QString& filter,
                                                      const std::string& directory) = 0;
};

}  // namespace tabweld::gui
