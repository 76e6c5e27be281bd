// QtPromptService: message boxes and the file-open dialog shown with Qt.
#include "qt_prompt_service.h"

#include "engine_output_box.h"
#include "file_open_dialog.h"

#include <QMessageBox>

namespace tabweld::gui {

namespace {

// None leaves the switch and gets NoIcon; without a default label, a compiler can warn about an
// icon added later and not handled here.
QMessageBox::Icon qtIcon(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::Warning: return QMessageBox::Warning;
    case MessageIcon::Question: return QMessageBox::Question;
    case MessageIcon::Error: return QMessageBox::Critical;
    case MessageIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

}  // namespace

MessageAnswer QtPromptService::messageBox(QWidget* owner, const QString& text,
                                          const QString& caption, MessageIcon icon,
                                          MessageButtons buttons) {
    QMessageBox box(qtIcon(icon), caption, text, QMessageBox::NoButton, owner);
    // Texts such as an engine's output are shown as they are, never as markup.
    box.setTextFormat(Qt::PlainText);
    if (buttons == MessageButtons::YesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        // Enter pressed at once answers Yes, while Esc or closing the box answers No, so
        // dismissing the question never counts as a yes.
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::No);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
    }
    const int pressed = box.exec();
    // An Ok box has one answer however it was closed, so what exec() returned matters only for
    // YesNo, where whatever is not Yes becomes No.
    if (buttons == MessageButtons::Ok) return MessageAnswer::Ok;
    return pressed == QMessageBox::Yes ? MessageAnswer::Yes : MessageAnswer::No;
}

void QtPromptService::showEngineOutput(QWidget* owner, const QString& text,
                                       const QString& caption) {
    // exec() returns only once the box is closed, so the box can live on the stack.
    EngineOutputBox box(owner, text, caption);
    box.exec();
}

std::optional<std::string> QtPromptService::chooseOpenFile(QWidget* owner, const QString& filter,
                                                           const std::string& directory) {
    FileOpenDialog dialog(owner, filter, directory);
    // Cancelling gives nullopt, not an empty path; selectedPath() is asked only after the user
    // accepted.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.selectedPath();
}

}  // namespace tabweld::gui
