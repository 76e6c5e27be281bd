// Reading and setting the text of a single-line path edit as bytes: the
// bytes set are shown decoded and read back unchanged while the text stays
// as shown; a typed text stands for the file it names. Setting the
// text always runs the edit's change handler at once, also when the text
// stays the same, so that a handler that sets a path sees the change
// handler's work done when it goes on.
#pragma once

#include <QLineEdit>

#include <string>

namespace tabweld::gui {

std::string editText(const QLineEdit* edit);
void setEditText(QLineEdit* edit, const std::string& bytes);

}  // namespace tabweld::gui
