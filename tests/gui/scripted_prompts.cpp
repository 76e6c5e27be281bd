// ScriptedPrompts: the scripted test double of the dialog's prompts.
#include "scripted_prompts.h"

#include <QCursor>
#include <QGuiApplication>

namespace tabweld::gui::test {

// Stands in for the real prompts without opening a window, so a test never blocks on a modal
// dialog. Each call is recorded first, then answered from the front of a list the test filled; an
// empty list yields the refusing answer and raises the shared counter.
MessageAnswer ScriptedPrompts::messageBox(QWidget*, const QString& text, const QString& caption,
                                          MessageIcon icon, MessageButtons buttons) {
    const QCursor* cursor = QGuiApplication::overrideCursor();
    shown.append({text, caption, icon, buttons, cursor && cursor->shape() == Qt::WaitCursor});
    // A box with one button needs no script, so it uses up no answer.
    if (buttons == MessageButtons::Ok) return MessageAnswer::Ok;
    if (answers.isEmpty()) {
        ++unscripted;
        return MessageAnswer::No;
    }
    return answers.takeFirst();
}

std::optional<QString> ScriptedPrompts::chooseOpenFile(QWidget*, const QString& filter) {
    fileFilters.append(filter);
    if (files.isEmpty()) {
        ++unscripted;
        return std::nullopt;
    }
    return files.takeFirst();
}

QStringList ScriptedPrompts::takeTexts() {
    QStringList texts;
    for (const ShownMessage& message : shown) texts.append(message.text);
    shown.clear();
    return texts;
}

}  // namespace tabweld::gui::test
