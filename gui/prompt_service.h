// PromptService: the message boxes and the file-open dialog the main
// dialog shows, behind one interface so that tests can script the answers.
#pragma once

#include <QString>

#include <optional>

class QWidget;

namespace tabweld::gui {

enum class MessageIcon { None, Information, Question, Error };
enum class MessageButtons { Ok, YesNo };
enum class MessageAnswer { Ok, Yes, No };

class PromptService {
public:
    virtual ~PromptService() = default;

    // Shows a modal message box owned by `owner` and returns the button
    // pressed (Ok for an Ok box).
    virtual MessageAnswer messageBox(QWidget* owner, const QString& text, const QString& caption,
                                     MessageIcon icon, MessageButtons buttons) = 0;

    // Shows a modal file-open dialog that accepts the name of a file that
    // does not exist yet. Returns the chosen full path, or nothing when
    // the user cancelled.
    virtual std::optional<QString> chooseOpenFile(QWidget* owner, const QString& filter) = 0;
};

}  // namespace tabweld::gui
