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

// A file-open dialog's scripted result: a path given as text (encoded as
// the file system would), as raw bytes, or cancelled (nullopt).
struct ScriptedFile {
    ScriptedFile(const QString& path);
    ScriptedFile(const QByteArray& raw) : bytes(raw) {}
    ScriptedFile(std::nullopt_t) {}
    std::optional<QByteArray> bytes;
};

class ScriptedPrompts final : public PromptService {
public:
    MessageAnswer messageBox(QWidget* owner, const QString& text, const QString& caption,
                             MessageIcon icon, MessageButtons buttons) override;
    // Recorded as a box with no icon and an OK button.
    void showEngineOutput(QWidget* owner, const QString& text, const QString& caption) override;
    std::optional<std::string> chooseOpenFile(QWidget* owner, const QString& filter,
                                              const std::string& directory) override;

    // Answers for Yes/No boxes, taken in order. A Yes/No box with no
    // answer left is answered No and counted in `unscripted`.
    QList<MessageAnswer> answers;
    // Results of the file-open dialog, taken in order (nullopt: cancelled).
    // A file dialog with no result left is cancelled and counted.
    QList<ScriptedFile> files;
    // The folders the file-open dialogs started in, in order.
    QList<QByteArray> fileDirectories;

    QList<ShownMessage> shown;
    QStringList fileFilters;
    int unscripted = 0;

    // The texts of the boxes shown so far, and forget them.
    QStringList takeTexts();
};

}  // namespace tabweld::gui::test
