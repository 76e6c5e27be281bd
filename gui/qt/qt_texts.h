// The dialog's texts (UTF-8, from the model's table) as Qt's text, for the
// widgets of the Qt front end.
#pragma once

#include "dialog_texts.h"

#include <QString>

#include <string>
#include <string_view>

namespace tabweld::gui {

inline QString qtText(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

inline QString qtText(DialogText text) { return qtText(std::string_view(dialogText(text))); }

inline std::string utf8Text(const QString& text) { return text.toUtf8().toStdString(); }

}  // namespace tabweld::gui
