// Reading and setting the text of a single-line edit as bytes. Setting the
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
