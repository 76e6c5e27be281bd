// Reading and setting the text of a single-line edit as bytes.
#include "edit_text.h"

#include "path_names.h"

namespace tabweld::gui {

namespace {

// The bytes last set and the text they were shown as: as long as the edit
// shows that text, it stands for exactly those bytes.
constexpr const char* bytesProperty = "pathBytes";
constexpr const char* shownProperty = "pathShown";

}  // namespace

std::string editText(const QLineEdit* edit) {
    const QString text = edit->text();
    if (edit->property(shownProperty).toString() == text && !text.isEmpty()) {
        const QByteArray bytes = edit->property(bytesProperty).toByteArray();
        return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    }
    return typedPathBytes(text);
}

void setEditText(QLineEdit* edit, const std::string& bytes) {
    const QString text = displayPath(bytes);
    edit->setProperty(bytesProperty,
                      QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
    edit->setProperty(shownProperty, text);
    if (edit->text() == text) {
        emit edit->textChanged(text);
    } else {
        edit->setText(text);
    }
}

}  // namespace tabweld::gui
