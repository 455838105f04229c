#pragma once
// Qt's own texts (the edit's context menu, the standard buttons of message boxes) in the
// interface's language: Qt's French catalogue when the user's locale is French.

#include <QLocale>

class QCoreApplication;
class QTranslator;

// Installs Qt's catalogue qtbase_fr from Qt's translations folder on `application` when `locale`
// is French; the translator belongs to the application. Returns it, or null when the locale is
// not French or the catalogue cannot be read (Qt's texts then stay English).
QTranslator* InstallQtCatalogue(QCoreApplication& application, const QLocale& locale);
