// Qt's own translations (standard buttons, the texts Qt's widgets show)
// for a locale, from the catalogs installed with Qt.
#pragma once

#include <QLocale>

namespace tabweld::gui {

// Loads and installs Qt's catalog for `locale`; false when none is
// installed for it. The catalog stays installed for the program's life.
bool installQtTranslations(const QLocale& locale);

}  // namespace tabweld::gui
