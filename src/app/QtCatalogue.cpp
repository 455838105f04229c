/*
 * Installs Qt's French catalogue on the application when the locale is French.
 */
#include "QtCatalogue.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

QTranslator* InstallQtCatalogue(QCoreApplication& application, const QLocale& locale)
{
    if (locale.language() != QLocale::French)
        return nullptr;
    auto* translator = new QTranslator(&application);
    if (!translator->load(QStringLiteral("qtbase_fr"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        || !QCoreApplication::installTranslator(translator)) {
        // A catalogue that fails to load or install is deleted, which leaves Qt's texts
        // untranslated.
        delete translator;
        return nullptr;
    }
    return translator;
}
