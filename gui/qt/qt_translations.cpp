// Qt's own translations in Japanese.
#include "qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace tabweld::gui {

bool installQtTranslations() {
    // The application object must exist already: as parent it owns the catalog and deletes it when
    // it ends.
    auto* catalog = new QTranslator(QCoreApplication::instance());
    const QLocale japanese(QLocale::Japanese, QLocale::Japan);
    // Tries the catalog named for ja_JP first, then falls back to the plain ja one.
    if (!catalog->load(japanese, QStringLiteral("qt"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete catalog;
        return false;
    }
    return QCoreApplication::installTranslator(catalog);
}

}  // namespace tabweld::gui
