// ScriptedPrompts: the test double of the dialog's message boxes and
// file-open dialog. Records every box shown and answers from a script.
#pragma once

#include "prompt_service.h"

#include <QList>
#include <QString>

#include <optional>

namespace tabweld::gui::test {

struct ShownMessage {
    QString text;
    QString caption;
    MessageIcon icon;
    MessageButtons buttons;
    bool waitCursor;  // the wait cursor was showing while the box was up
};

class ScriptedPrompts final : public PromptService {
public:
    MessageAnswer messageBox(QWidget* owner, const QString& text, const QString& caption,
                             MessageIcon icon, MessageButtons buttons) override;
    std::optional<QString> chooseOpenFile(QWidget* owner, const QString& filter) override;

    // Answers for Yes/No boxes, taken in order. A Yes/No box with no
    // answer left is answered No and counted in `unscripted`.
    QList<MessageAnswer> answers;
    // Results of the file-open dialog, taken in order (nullopt: cancelled).
    // A file dialog with no result left is cancelled and counted.
    QList<std::optional<QString>> files;

    QList<ShownMessage> shown;
    QStringList fileFilters;
    int unscripted = 0;

    // The texts of the boxes shown so far, and forget them.
    QStringList takeTexts();
};

}  // namespace tabweld::gui::test
