// Qt's own translations for the user's locale.
#include "qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace tabweld::gui {

bool installQtTranslations(const QLocale& locale) {
    auto* catalog = new QTranslator(QCoreApplication::instance());
    if (!catalog->load(locale, QStringLiteral("qt"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete catalog;
        return false;
    }
    return QCoreApplication::installTranslator(catalog);
}

}  // namespace tabweld::gui
