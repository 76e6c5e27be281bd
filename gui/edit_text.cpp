// Reading and setting the text of a single-line edit as bytes.
#include "edit_text.h"

#include "display_text.h"

namespace tabweld::gui {

std::string editText(const QLineEdit* edit) { return pathBytes(edit->text()); }

void setEditText(QLineEdit* edit, const std::string& bytes) {
    const QString text = pathText(bytes);
    if (edit->text() == text) {
        emit edit->textChanged(text);
    } else {
        edit->setText(text);
    }
}

}  // namespace tabweld::gui
