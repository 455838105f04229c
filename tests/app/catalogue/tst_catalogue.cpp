// Qt's own texts follow the French interface when the locale is French: the edit's context menu
// and the standard buttons of a message box; the widgets' own English messages stay English.

#include "Calc.h"
#include "FormatSettings.h"
#include "NumEdits.h"
#include "QtCatalogue.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QTranslator>
#include <QtTest>

namespace {

// The entries of the edit's context menu, read while it is open and closed again.
QStringList ContextMenuEntries(TCalcEdit& edit)
{
    // The list is filled by the timer while the menu is open, and is still empty when it is
    // returned if no popup appeared.
    QStringList entries;
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (const QAction* action : menu->actions())
            if (!action->isSeparator())
                entries << action->text();
        // Closing the menu ends the handling of the context-menu event, so sendEvent returns with
        // the entries read.
        menu->close();
    });
    // The event carries the point both in the edit's own coordinates and in screen coordinates, as
    // a real right click would.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), edit.mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(&edit, &event);
    return entries;
}

QStringList StandardButtonTexts()
{
    // The box is never shown; only the texts that its standard buttons take under the current
    // translator are read.
    QMessageBox box(QMessageBox::Question, QStringLiteral("t"), QStringLiteral("?"),
                    QMessageBox::Ok | QMessageBox::Cancel | QMessageBox::Yes | QMessageBox::No);
    return {box.button(QMessageBox::Ok)->text(), box.button(QMessageBox::Cancel)->text(),
            box.button(QMessageBox::Yes)->text(), box.button(QMessageBox::No)->text()};
}

// These are the entries Qt gives with no translation installed, without separators.
const QStringList kEnglishMenu{"&Undo", "Cu&t", "&Copy", "&Paste", "Delete", "Select All"};

} // namespace

class TestCatalogue : public QObject
{
    Q_OBJECT

private slots:
    void otherLocalesKeepQtsEnglish_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedKingdom);
        QTest::newRow("C") << QLocale::c();
        QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany);
    }
    void otherLocalesKeepQtsEnglish()
    {
        QFETCH(QLocale, locale);
        // A null result means no catalogue was installed for this locale, so Qt keeps its English
        // texts.
        QCOMPARE(InstallQtCatalogue(*qApp, locale), nullptr);
        TCalcEdit edit;
        QCOMPARE(ContextMenuEntries(edit), kEnglishMenu);
        QCOMPARE(StandardButtonTexts(), (QStringList{"OK", "Cancel", "&Yes", "&No"}));
    }

    void frenchTranslatesQtsOwnTexts_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::newRow("France") << QLocale(QLocale::French, QLocale::France);
        QTest::newRow("Belgium") << QLocale(QLocale::French, QLocale::Belgium);
    }
    void frenchTranslatesQtsOwnTexts()
    {
        QFETCH(QLocale, locale);
        // The installed translator is returned so that the test can remove it and delete it at the
        // end.
        QTranslator* catalogue = InstallQtCatalogue(*qApp, locale);
        QVERIFY(catalogue);
        TCalcEdit edit;
        QCOMPARE(ContextMenuEntries(edit),
                 (QStringList{"&Annuler", "Co&uper", "Cop&ier", "Co&ller", "Supprimer", "Tout sélectionner"}));
        QCOMPARE(StandardButtonTexts(), (QStringList{"OK", "Annuler", "&Oui", "&Non"}));

        // The widgets' own messages are not Qt's: they stay as they are.
        Locale::SetFormatSettings(NumberText::FrenchFormatSettings());
        TCalculatorPanel* panel = edit.Calculator()->CalcPanel();
        panel->SetBeepOnError(false);
        // Dividing one by zero makes the calculator show its own error text, which must stay
        // English under the French catalogue; the beep is turned off so the test runs silently.
        for (char16_t key : std::u16string_view(u"1/0="))
            panel->ProcessKey(key);
        QCOMPARE(panel->Text(), QStringLiteral("Error"));

        // The translator is removed before it is deleted, and the menu must then fall back to
        // English.
        QCoreApplication::removeTranslator(catalogue);
        delete catalogue;
        QCOMPARE(ContextMenuEntries(edit), kEnglishMenu);
    }
};

QTEST_MAIN(TestCatalogue)
#include "tst_catalogue.moc"
