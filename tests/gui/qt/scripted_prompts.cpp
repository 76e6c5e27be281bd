// ScriptedPrompts: the scripted test double of the dialog's prompts.
#include "scripted_prompts.h"

#include <QCursor>
#include <QFile>
#include <QGuiApplication>

namespace tabweld::gui::test {

// Stands in for the user: calls are recorded first, then answered from the front of a queue the
// test filled beforehand. A question that finds its queue empty gets the declining answer and
// raises a shared counter, so a test can tell an unexpected prompt from a scripted refusal.
MessageAnswer ScriptedPrompts::messageBox(QWidget*, const QString& text, const QString& caption,
                                          MessageIcon icon, MessageButtons buttons) {
    // The override cursor is null when none is set, hence the check before its shape is read.
    const QCursor* cursor = QGuiApplication::overrideCursor();
    shown.append({text, caption, icon, buttons, cursor && cursor->shape() == Qt::WaitCursor});
    // An OK box returns before the queue is looked at, so it uses up no scripted answer.
    if (buttons == MessageButtons::Ok) return MessageAnswer::Ok;
    if (answers.isEmpty()) {
        ++unscripted;
        return MessageAnswer::No;
    }
    return answers.takeFirst();
}

void ScriptedPrompts::showEngineOutput(QWidget* owner, const QString& text,
                                       const QString& caption) {
    messageBox(owner, text, caption, MessageIcon::None, MessageButtons::Ok);
}

ScriptedFile::ScriptedFile(const QString& path) : bytes(QFile::encodeName(path)) {}

std::optional<std::string> ScriptedPrompts::chooseOpenFile(QWidget*, const QString& filter,
                                                           const std::string& directory) {
    fileFilters.append(filter);
    fileDirectories.append(QByteArray(directory.data(), qsizetype(directory.size())));
    if (files.isEmpty()) {
        ++unscripted;
        return std::nullopt;
    }
    const ScriptedFile file = files.takeFirst();
    // A scripted cancellation is taken from the queue but not counted as unscripted.
    if (!file.bytes) return std::nullopt;
    return file.bytes->toStdString();
}

QStringList ScriptedPrompts::takeTexts() {
    QStringList texts;
    for (const ShownMessage& message : shown) texts.append(message.text);
    shown.clear();
    return texts;
}

}  // namespace tabweld::gui::test
