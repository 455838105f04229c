/*
 * Checks the setup that TSerolisApplication gives the program: its name, desktop file name,
 * version and icon, its substitutes for missing window fonts, and how ShownFamily resolves a
 * family to an installed face. It also checks that an exception escaping a timer slot or an event
 * handler is reported and that the event loop keeps running. The report must end with a full stop
 * unless the message already ends in a full stop or a blank, and an unknown error is reported as
 * "Erreur inconnue.". init routes reports into FReports before each test, and cleanup puts back
 * the previous display afterwards.
 */
#include "Application.h"
#include "SerolisApplication.h"

#include <QFontInfo>
#include <QTimer>
#include <QtTest>
#include <stdexcept>

namespace {

// An object whose own event handler fails.
class TThrowingReceiver : public QObject
{
public:
    // QEvent::User is the first event type that Qt itself never sends, so only the event posted by
    // the test makes this handler throw.
    static constexpr QEvent::Type kFailing = QEvent::User;
    bool event(QEvent* event) override
    {
        if (event->type() == kFailing)
            throw std::runtime_error("Événement refusé");
        return QObject::event(event);
    }
};

// It derives from no std::exception, so the report cannot take a message from it and must fall
// back to the unknown-error text.
struct TNotAStdException {
};

} // namespace

class TestApplication : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void identifiesTheProgramToTheDesktop();
    void declaresStandInsForTheWindowFonts();
    void namesTheInstalledFaceAFamilyIsShownIn_data();
    void namesTheInstalledFaceAFamilyIsShownIn();
    void anErrorEscapingAHandlerIsReportedAndTheLoopGoesOn_data();
    void anErrorEscapingAHandlerIsReportedAndTheLoopGoesOn();
    void anErrorEscapingAnEventHandlerIsReported();

private:
    QStringList FReports;
    // This is the display that SetErrorDisplay returned in init, kept so that cleanup can
    // reinstall it.
    Application::TErrorDisplay FPrevious;
};

void TestApplication::init()
{
    FReports.clear();
    // Each test starts with an empty list, so a report left over from an earlier row cannot make
    // QCOMPARE pass or fail.
    FPrevious = Application::SetErrorDisplay([this](const QString& text) { FReports << text; });
}

void TestApplication::cleanup()
{
    Application::SetErrorDisplay(FPrevious);
}

void TestApplication::identifiesTheProgramToTheDesktop()
{
    // The test expects the name to be the test binary's own, with Title() returning the same text.
    QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("test_application"));
    QCOMPARE(QCoreApplication::applicationName(), Application::Title());
    QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("serolis"));
    QCOMPARE(QCoreApplication::applicationVersion(), QStringLiteral(SEROLIS_PROJECT_VERSION));
    const QIcon icon = QApplication::windowIcon();
    QVERIFY(!icon.isNull());
    // The icon must give an exact 32 by 32 pixmap when asked for that size.
    QCOMPARE(icon.pixmap(32).size(), QSize(32, 32));
}

void TestApplication::declaresStandInsForTheWindowFonts()
{
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(11);
    // QFontInfo names the face actually matched, so both Windows families must resolve to
    // Liberation Sans through the application's substitutions.
    QCOMPARE(QFontInfo(font).family(), QStringLiteral("Liberation Sans"));
    QCOMPARE(QFontInfo(QFont(QStringLiteral("Arial"))).family(), QStringLiteral("Liberation Sans"));
}

void TestApplication::namesTheInstalledFaceAFamilyIsShownIn_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("shown");
    // clang-format off
    QTest::newRow("installed") << "Liberation Sans" << "Liberation Sans";
    // clang-format off
    QTest::newRow("installed, asked in another case") << "liberation SANS" << "Liberation Sans";
    QTest::newRow("missing: its stand-in") << "MS Sans Serif" << "Liberation Sans";
    // Its substitute list, set in the test, starts with a face that is not installed and then
    // Liberation Sans, so the first installed entry wins.
    QTest::newRow("missing: its first installed stand-in") << "Serolis Test Face" << "Liberation Sans";
    // Its only substitute is not installed either, so the family comes back exactly as asked.
    QTest::newRow("missing, no stand-in installed: as asked") << "Serolis No Face" << "Serolis No Face";
    // clang-format on
    // clang-format on
}

void TestApplication::namesTheInstalledFaceAFamilyIsShownIn()
{
    QFETCH(QString, family);
    QFETCH(QString, shown);
    // The substitutions are inserted again for each row, so every row sees them whatever order the
    // rows run in.
    QFont::insertSubstitutions(QStringLiteral("Serolis Test Face"),
                               {QStringLiteral("Serolis Missing Face"), QStringLiteral("Liberation Sans")});
    QFont::insertSubstitution(QStringLiteral("Serolis No Face"), QStringLiteral("Serolis Missing Face"));
    QCOMPARE(ShownFamily(family), shown);
}

void TestApplication::anErrorEscapingAHandlerIsReportedAndTheLoopGoesOn_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("report");
    QTest::newRow("a message gets its full stop") << 0 << "Clic refusé.";
    QTest::newRow("a message ending in a full stop gets none") << 1 << "Déjà fini.";
    QTest::newRow("a message ending in a blank gets none") << 2 << "Espace ";
    QTest::newRow("an error of no known kind") << 3 << "Erreur inconnue.";
}

void TestApplication::anErrorEscapingAHandlerIsReportedAndTheLoopGoesOn()
{
    QFETCH(int, kind);
    QFETCH(QString, report);
    bool later = false;
    // The zero timer throws from inside the event loop, so the exception reaches the application's
    // handler instead of this test.
    QTimer::singleShot(0, [kind] {
        switch (kind) {
        case 0: throw std::runtime_error("Clic refusé");
        case 1: throw std::runtime_error("Déjà fini.");
        case 2: throw std::logic_error("Espace ");
        default: throw TNotAStdException{};
        }
    });
    // This timer runs after the throwing one, so later turning true shows that the loop went on
    // after the error.
    QTimer::singleShot(0, [&later] { later = true; });
    QTRY_VERIFY_WITH_TIMEOUT(later, 1000);
    // Exactly one report is expected, for example "Clic refusé" gaining its full stop to read
    // "Clic refusé.".
    QCOMPARE(FReports, QStringList{report});
}

void TestApplication::anErrorEscapingAnEventHandlerIsReported()
{
    TThrowingReceiver receiver;
    bool later = false;
    // A posted event must be heap-allocated, and Qt's queue deletes it once it has been delivered.
    QCoreApplication::postEvent(&receiver, new QEvent(TThrowingReceiver::kFailing));
    QTimer::singleShot(0, [&later] { later = true; });
    QTRY_VERIFY_WITH_TIMEOUT(later, 1000);
    QCOMPARE(FReports, QStringList{QStringLiteral("Événement refusé.")});
}

int main(int argc, char* argv[])
{
    // The application is built before the test object, so every slot runs with its name, icon,
    // fonts and error handling already in place.
    TSerolisApplication application(argc, argv);
    TestApplication test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_application.moc"
