// Qt's own translations (standard buttons, the texts Qt's widgets show,
// their context menus) in Japanese, from the catalogs installed with Qt.
#pragma once

namespace tabweld::gui {

// Loads and installs Qt's Japanese catalog, whatever the user's locale
// (C.UTF-8 included): the dialog's own texts are Japanese, so Qt's buttons
// and menus beside them are too. False when the catalog is not installed.
// It stays installed for the program's life.
bool installQtTranslations();

}  // namespace tabweld::gui
