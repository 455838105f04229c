// The report of the window ("Copier le compte rendu", "Imprimer le compte rendu..."): what it says
// for the start state, a profile, typed values and values entered in part; its HTML (every text
// escaped) against its plain text; the clipboard after Ctrl+Shift+C; the report printed to a PDF
// and read back with pdftotext; and Ctrl+P, which opens Qt's print preview and writes nothing.

#include "Calc.h"
#include "FormatSettings.h"
#include "ReportCommands.h"
#include "SerolisApplication.h"
#include "UrlRecorder.h"
#include "WindowProbe.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextDocument>
#include <memory>

namespace {

// A fixed creation time, so every report built from it carries the same date line; kDateLine is
// that line as the French locale set in initTestCase should render it.
const QDateTime kMade(QDate(2026, 12, 13), QTime(10, 8, 22), Qt::UTC);
const QString kDateLine = QStringLiteral("Date : 13/12/2026 10:08:22 UTC");
// U+202F, the narrow no-break space that the expected denominator shows between digit groups once
// its edit has lost the focus (1/12 000).
const QString kNarrowSpace = QString(QChar(0x202F));

// The lines of a text with their blanks cut off, empty lines left out: what a reader of the plain
// text, the HTML or the printed page sees line by line.
QStringList Lines(const QString& text)
{
    QStringList lines;
    // Splits on LF, CR, form feed and the Unicode line and paragraph separators, so page breaks in
    // pdftotext output and the separators QTextDocument text may hold all end a line, as a newline
    // does.
    for (const QString& line : text.split(QRegularExpression(QStringLiteral("[\n\r\f\u2028\u2029]")))) {
        // simplified() trims both ends and folds every inner run of whitespace into one space. The
        // four-space "Conduite à tenir" indent and the narrow space in "1/12 000" are therefore
        // levelled, so Lines compares words per line, not layout.
        const QString trimmed = line.simplified();
        if (!trimmed.isEmpty())
            lines << trimmed;
    }
    return lines;
}

// The report's closing lines: the empty string is the blank line before the note, and the last
// line carries the application version that initTestCase requires to be non-empty.
QStringList Footer()
{
    return {QString(),
            QStringLiteral("Aide à la lecture des marqueurs sériques : ce compte rendu n'est pas un diagnostic."),
            QStringLiteral("Serolis ") + QCoreApplication::applicationVersion()};
}

// The "Valeurs" block that the T21 profile should produce; the T21 rows share it.
const QStringList kT21Values{
    QStringLiteral("Valeurs"),
    QStringLiteral("Triplo-Test : 1/100, bas"),
    QStringLiteral("AFP : 0,5 MoM, bas"),
    QStringLiteral("Bêta-HCG : 2 MoM, élevé"),
    QStringLiteral("Estriol : 1 MoM, normal"),
};

// The "Interprétation" block for T21. A category with an action is followed by its indented
// "Conduite à tenir" line, and "néant" has none. The indent counts in reportDescribesTheWindow,
// which compares the raw lines, not Lines().
const QStringList kT21Results{
    QStringLiteral("Interprétation"),
    QStringLiteral("Faux positifs : Déficit congénital en AFP"),
    QStringLiteral("    Conduite à tenir : Pas de conséquence foetale"),
    QStringLiteral("Aberrations chromosomiques : T21"),
    QStringLiteral("    Conduite à tenir : Caryotype"),
    QStringLiteral("Malformations : Syndrôme de Williams"),
    QStringLiteral("    Conduite à tenir : Echo Cardio"),
    QStringLiteral("Pathologie Obstétricale : néant"),
};

// A reading with mark-up in every text the window may hand the report.
TWindowReading MarkedUpReading()
{
    // Value-initialised, then every marker and result gets texts holding <, >, & or quotes. Each
    // field of the reading therefore tests the HTML escaping, not only the profile.
    TWindowReading reading{};
    reading.Profile = QStringLiteral("<i>T21</i> & \"x\"");
    for (TMarkerReading& marker : reading.Markers)
        marker = {QStringLiteral("1<2"), true, QStringLiteral("bas & <b>haut</b>")};
    for (TResultReading& result : reading.Results)
        result = {QStringLiteral("<h1>Caption</h1>"), QStringLiteral("a < b & c > d"), QStringLiteral("R&D")};
    return reading;
}

} // namespace

// Exercises the report commands on a real main window. init builds a fresh window before each test
// function and cleanup destroys it, so no test sees the menu choices or typed values of another.
// Run turns short step strings into menu triggers, typing or a focus change, and Report() renders
// the current window at the fixed time kMade. The tests then compare what the report says as plain
// text, as HTML, on the clipboard, in a PDF and in Qt's print preview.
class TestReport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // Runs before every test function, unlike initTestCase, which runs once for the whole class.
    void init();
    void cleanup();

    void reportDescribesTheWindow_data();
    void reportDescribesTheWindow();
    void htmlSaysWhatThePlainTextSaysWithEveryTextEscaped();
    void ctrlShiftCPutsTheWindowsReportOnTheClipboard();
    void anOpenCalculatorIsClosedWithoutItsNumberFirst();
    void reportPrintedToAPdfReadsBackAsTheReport();
    void ctrlPOpensThePrintPreviewAndWritesNothing();

private:
    void Run(const QString& step);
    // Splitting on '\n' leaves a final empty element after the trailing line break, which is why
    // the expected lists get an extra empty string appended.
    QStringList Report() const { return ReportPlainText(WindowReport(*F, kMade)).split(u'\n'); }

    // Created last in init and reset first in cleanup: teardown runs in the reverse of the
    // creation order.
    std::unique_ptr<TForm1> F;
    std::unique_ptr<TUrlRecorder> FUrls;
    std::unique_ptr<TBoxCloser> FBoxes;
};

void TestReport::initTestCase()
{
    // Qt's default locale and the program's own format settings are both set to French, so decimal
    // commas, digit groups and the date line match the expected French texts.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    Locale::SetFormatSettings(NumberText::FrenchFormatSettings());
    // The footer's last line appends this version; an empty version would make that line say
    // nothing about it.
    QVERIFY(!QCoreApplication::applicationVersion().isEmpty());
}

void TestReport::init()
{
    FUrls = std::make_unique<TUrlRecorder>();
    FBoxes = std::make_unique<TBoxCloser>();
    F = CreateMainWindow();
    F->show();
    F->activateWindow();
    // Keyboard shortcuts and focus changes in the tests need the window to be the active one, so
    // each test starts only once activation is confirmed.
    QVERIFY(QTest::qWaitForWindowActive(F.get()));
}

void TestReport::cleanup()
{
    F.reset();
    FBoxes.reset();
    FUrls.reset();
}

// "menu:<entry>" chooses a menu entry; "type:<edit>:<text>" types over an edit's text, which
// keeps the focus; "leave" gives the focus to a panel.
void TestReport::Run(const QString& step)
{
    // Splits on every colon; "type:edit_afp:0,45" gives {"type", "edit_afp", "0,45"}, so parts[2]
    // is the text to type.
    const QStringList parts = step.split(u':');
    if (parts[0] == QLatin1String("menu")) {
        QAction* entry = F->MenuEntries.value(parts[1]);
        // A name missing from MenuEntries yields a null action. QVERIFY2 then fails the test with
        // the step in the message, but it only returns from Run, which is why callers check
        // currentTestFailed.
        QVERIFY2(entry, qPrintable(step));
        entry->trigger();
    } else if (parts[0] == QLatin1String("type")) {
        auto* edit = F->findChild<TCalcEdit*>(parts[1]);
        QVERIFY2(edit, qPrintable(step));
        edit->setFocus();
        // Focus can arrive after setFocus returns, so the check retries until the edit reports it.
        QTRY_VERIFY(edit->hasFocus());
        // Selecting everything first makes the typed keys replace the edit's text instead of being
        // inserted into it.
        edit->selectAll();
        QTest::keyClicks(edit, parts[2]);
    } else if (parts[0] == QLatin1String("leave")) {
        // Moving the focus off the edit lets it reformat its text; the denominator rows below show
        // the digit grouping appear only after this step.
        F->panel_hcg->setFocus();
        QTRY_VERIFY(F->panel_hcg->hasFocus());
    } else {
        // Any other step kind is a mistake in the test table and fails the test.
        QFAIL(qPrintable(step));
    }
}

void TestReport::reportDescribesTheWindow_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("expected");

    const QString title = kReportTitle;
    // With nothing entered, the report is only title, date, the "nothing entered" sentence and the
    // footer: no values or interpretation sections.
    QTest::newRow("start: nothing entered, no design texts")
        << QStringList{} << QStringList{title, kDateLine, QStringLiteral("Aucune valeur n'a été saisie.")} + Footer();
    QTest::newRow("profile T21") << QStringList{"menu:T21"}
                                 << QStringList{title, kDateLine, QStringLiteral("Profil d'exemple : T21"), QString()}
                                        + kT21Values + QStringList{QString()} + kT21Results + Footer();
    // "SLO" sets 0.14, which the slider turns into 0.1: the window still shows the profile.
    QTest::newRow("profile SLO, its estriol on the slider's grid")
        << QStringList{"menu:SLO1"}
        << QStringList{title,
                       kDateLine,
                       QStringLiteral("Profil d'exemple : SLO"),
                       QString(),
                       QStringLiteral("Valeurs"),
                       QStringLiteral("Triplo-Test : 1/700, normal"),
                       QStringLiteral("AFP : 1 MoM, normal"),
                       QStringLiteral("Bêta-HCG : 1 MoM, normal"),
                       QStringLiteral("Estriol : 0,1 MoM, bas"),
                       QString(),
                       QStringLiteral("Interprétation"),
                       QStringLiteral("Faux positifs : néant"),
                       QStringLiteral("Aberrations chromosomiques : Ichtyose X"),
                       QStringLiteral("Malformations : Syndrome de Smith-Lemli-Opitz (SLO)"),
                       QStringLiteral("    Conduite à tenir : Echographie"),
                       QStringLiteral("Pathologie Obstétricale : néant")}
               + Footer();
    // The caption still names the profile, but the values are no longer its own: the report says so.
    QTest::newRow("profile T21, then the AFP typed")
        << QStringList{"menu:T21", "type:edit_afp:0,45"}
        << QStringList{title,
                       kDateLine,
                       QStringLiteral("Profil d'exemple : T21 (valeurs modifiées depuis son choix)"),
                       QString(),
                       QStringLiteral("Valeurs"),
                       QStringLiteral("Triplo-Test : 1/100, bas"),
                       QStringLiteral("AFP : 0,45 MoM, bas"),
                       QStringLiteral("Bêta-HCG : 2 MoM, élevé"),
                       QStringLiteral("Estriol : 1 MoM, normal"),
                       QString()}
               + kT21Results + Footer();
    // The other edits hold 0 from the first change on, and the interpretation read them so
    // (0,45 with a beta-hCG of 0: both collapsed).
    QTest::newRow("the AFP typed alone")
        << QStringList{"type:edit_afp:0,45"}
        << QStringList{title,
                       kDateLine,
                       QString(),
                       QStringLiteral("Valeurs"),
                       QStringLiteral("Triplo-Test : valeur non saisie, comptée 0"),
                       QStringLiteral("AFP : 0,45 MoM, bas"),
                       QStringLiteral("Bêta-HCG : valeur non saisie, comptée 0 MoM"),
                       QStringLiteral("Estriol : valeur non saisie, comptée 0 MoM"),
                       QString(),
                       QStringLiteral("Interprétation"),
                       QStringLiteral("Attention : valeurs non saisies : Triplo-Test, Bêta-HCG et Estriol. "
                                      "L'interprétation ci-dessous les compte pour 0 ; elle ne vaut qu'une fois "
                                      "les quatre valeurs saisies."),
                       QStringLiteral("Faux positifs : néant"),
                       QStringLiteral("Aberrations chromosomiques : *T18* T13, Triploidie"),
                       QStringLiteral("    Conduite à tenir : Caryotype"),
                       QStringLiteral("Malformations : néant"),
                       QStringLiteral("Pathologie Obstétricale : RCIU"),
                       QStringLiteral("    Conduite à tenir : Echographie, Biométrie, Doppler")}
               + Footer();
    // Typed, the denominator shows as typed while its edit has the focus, grouped once it has not.
    const QStringList threeEntered{"type:edit_afp:1", "type:edit_hcg:1", "type:edit_triplo:12000"};
    // The tail shared by the two denominator rows; they differ only in the Triplo-Test line,
    // "1/12000" while focused against "1/12 000" with a narrow space after "leave".
    const QStringList lastMissing{
        QStringLiteral("AFP : 1 MoM, normal"),
        QStringLiteral("Bêta-HCG : 1 MoM, normal"),
        QStringLiteral("Estriol : valeur non saisie, comptée 0 MoM"),
        QString(),
        QStringLiteral("Interprétation"),
        QStringLiteral("Attention : valeur non saisie : Estriol. L'interprétation ci-dessous la compte pour 0 ; "
                       "elle ne vaut qu'une fois les quatre valeurs saisies."),
        QStringLiteral("Faux positifs : néant"),
        QStringLiteral("Aberrations chromosomiques : Ichtyose X"),
        QStringLiteral("Malformations : Syndrome de Smith-Lemli-Opitz (SLO)"),
        QStringLiteral("    Conduite à tenir : Echographie"),
        QStringLiteral("Pathologie Obstétricale : néant")};
    QTest::newRow("the denominator typed, its edit still focused")
        << threeEntered
        << QStringList{title, kDateLine, QString(), QStringLiteral("Valeurs"),
                       QStringLiteral("Triplo-Test : 1/12000, normal")}
               + lastMissing + Footer();
    QTest::newRow("the denominator typed, then left")
        << threeEntered + QStringList{"leave"}
        << QStringList{title, kDateLine, QString(), QStringLiteral("Valeurs"),
                       QStringLiteral("Triplo-Test : 1/12") + kNarrowSpace + QStringLiteral("000, normal")}
               + lastMissing + Footer();
    // "MoM" names no profile.
    QTest::newRow("Initialiser les curseurs") << QStringList{"menu:T21", "menu:InitialiserlesMoM1"}
                                              << QStringList{title,
                                                             kDateLine,
                                                             QString(),
                                                             QStringLiteral("Valeurs"),
                                                             QStringLiteral("Triplo-Test : 1/700, normal"),
                                                             QStringLiteral("AFP : 1 MoM, normal"),
                                                             QStringLiteral("Bêta-HCG : 1 MoM, normal"),
                                                             QStringLiteral("Estriol : 1 MoM, normal"),
                                                             QString(),
                                                             QStringLiteral("Interprétation"),
                                                             QStringLiteral("Faux positifs : ..."),
                                                             QStringLiteral("Aberrations chromosomiques : néant"),
                                                             QStringLiteral("Malformations : néant"),
                                                             QStringLiteral("Pathologie Obstétricale : néant")}
                                                     + Footer();
}

void TestReport::reportDescribesTheWindow()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, expected);
    // Steps run in order, and the first failed step ends the row, so later steps do not run on a
    // half-prepared window.
    for (const QString& step : steps) {
        Run(step);
        if (QTest::currentTestFailed())
            return;
    }
    // The plain text ends with its last line's line break.
    QCOMPARE(Report(), expected + QStringList{QString()});
}

void TestReport::htmlSaysWhatThePlainTextSaysWithEveryTextEscaped()
{
    Run(QStringLiteral("menu:T21"));
    // Two reports are checked: the window's after the T21 profile, and one built by MakeReport
    // from the marked-up reading. The two trailing strings of the latter are expected in the HTML
    // as "&lt;Serolis&gt; 1&amp;2".
    const TReport t21 = WindowReport(*F, kMade);
    const TReport markedUp = MakeReport(MarkedUpReading(), kMade, QLocale(), QStringLiteral("<Serolis>"),
                                        QStringLiteral("1&2"));
    for (const TReport& report : {t21, markedUp}) {
        const QString html = ReportHtml(report);
        // The HTML is rendered by QTextDocument and its visible text is compared line by line with
        // the plain text, so both forms must say the same words in the same line order.
        QTextDocument document;
        document.setHtml(html);
        QCOMPARE(Lines(document.toPlainText()), Lines(ReportPlainText(report)));
        // The HTML's title must be the report title, as QTextDocument reads it from the document's
        // meta information.
        QCOMPARE(document.metaInformation(QTextDocument::DocumentTitle), kReportTitle);
    }
    // The texts show as text, none as mark-up.
    const QString html = ReportHtml(markedUp);
    // None of the raw inputs may survive into the HTML. "1<2" left as is would start a tag, and
    // "\"x\"" must appear only as &quot;x&quot;.
    for (const char* raw : {"<i>", "<h1>Caption", "<b>haut", "1<2", "a < b", "R&D", "<Serolis>", "1&2", "\"x\""})
        QVERIFY2(!html.contains(QLatin1String(raw)), raw);
    // Each input must appear in its entity-escaped form; e.g. the profile "<i>T21</i> & \"x\""
    // becomes "&lt;i&gt;T21&lt;/i&gt; &amp; &quot;x&quot;".
    for (const char* escaped : {"&lt;i&gt;T21&lt;/i&gt; &amp; &quot;x&quot;", "1&lt;2", "a &lt; b &amp; c &gt; d",
                                "R&amp;D", "&lt;Serolis&gt; 1&amp;2", "&lt;h1&gt;Caption&lt;/h1&gt;"})
        QVERIFY2(html.contains(QLatin1String(escaped)), escaped);
}

void TestReport::ctrlShiftCPutsTheWindowsReportOnTheClipboard()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    // From an edit, before anything is entered, then after the profile.
    for (const char* step : {"", "menu:T21"}) {
        if (*step)
            Run(QLatin1String(step));
        // Emptied first, so clipboard content left from an earlier pass or test cannot satisfy the
        // checks.
        clipboard->clear();
        F->edit_afp->setFocus();
        QTRY_VERIFY(F->edit_afp->hasFocus());
        // The date line has whole seconds, and the command ran at some moment between before and
        // after, so the expected report is searched among those seconds.
        const QDateTime before = QDateTime::currentDateTime();
        QTest::keyClick(F->edit_afp, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        const QDateTime after = QDateTime::currentDateTime();

        const QMimeData* data = clipboard->mimeData();
        QVERIFY(data && data->hasText() && data->hasHtml());
        // The report of the window at one of the seconds the command may have run in.
        QString expected;
        // Starts at before truncated to its second and tries each second up to after, stopping at
        // the first match. E.g. before 10:08:22.900 and after 10:08:23.100 try 10:08:22, then
        // 10:08:23. With no match, expected keeps the last try and QCOMPARE shows the difference.
        for (QDateTime at = before.addMSecs(-before.time().msec()); at <= after && expected != data->text();
             at = at.addSecs(1))
            expected = ReportPlainText(WindowReport(*F, at));
        QCOMPARE(data->text(), expected);
        QTextDocument html;
        html.setHtml(data->html());
        QCOMPARE(Lines(html.toPlainText()), Lines(expected));
        // Neither substring may appear in any line of the report.
        for (const QString& line : Lines(expected))
            QVERIFY2(!line.contains(QLatin1String("Dgic")) && !line.contains(QLatin1String("CAT")), qPrintable(line));
        // The "nothing entered" sentence appears in the first pass only, before the profile fills
        // the values.
        QCOMPARE(Lines(expected).contains(kReportNothingEntered), !*step);
        // Empty at start and "0,5" after T21: the shortcut typed no "C" into the focused edit.
        QCOMPARE(F->edit_afp->text(), *step ? QStringLiteral("0,5") : QString()); // the keys went to the command
    }
}

void TestReport::anOpenCalculatorIsClosedWithoutItsNumberFirst()
{
    // The calculator's number is not entered until it is taken: the report tells the value the
    // window judged, and the window shows it again.
    Run(QStringLiteral("menu:T21"));
    QStringList judged = Lines(ReportPlainText(WindowReport(*F, kMade)));
    // Index 1 is the date line. It is dropped here and from the copy below, because the copy is
    // made at the current time, not at kMade.
    judged.removeAt(1); // the date
    // The same open-calculator state is checked once with the copy shortcut and once with the
    // print shortcut.
    for (const bool print : {false, true}) {
        F->edit_afp->setFocus();
        QTRY_VERIFY(F->edit_afp->hasFocus());
        // Alt+Down opens the edit's calculator, and the "4" then goes into the calculator, as
        // GetPopupText confirms, not into the edit.
        QTest::keyClick(F->edit_afp, Qt::Key_Down, Qt::AltModifier);
        QVERIFY(F->edit_afp->PopupVisible());
        QTest::keyClicks(F->edit_afp, QStringLiteral("4"));
        QCOMPARE(F->edit_afp->Calculator()->GetPopupText(), QStringLiteral("4"));
        QGuiApplication::clipboard()->clear();
        // Queued before Ctrl+P so it runs inside the modal dialog's own event loop and rejects it.
        // Otherwise keyClick would not return. With no modal widget it does nothing.
        if (print)
            QTimer::singleShot(0, this, [] {
                if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                    dialog->reject();
            });
        // The keys reach the window's commands while the calculator takes typed characters.
        if (print)
            QTest::keyClick(F->edit_afp, Qt::Key_P, Qt::ControlModifier);
        else
            QTest::keyClick(F->edit_afp, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        // After either command the calculator is closed without entering its "4". The edit still
        // reads 0,5 and the AFP caption keeps the low colour that 0,5 was judged with.
        QVERIFY(!F->edit_afp->PopupVisible());
        QCOMPARE(F->edit_afp->text(), QStringLiteral("0,5"));
        QCOMPARE(F->panel_afp->CaptionColor(), TColor(kCaptionColorLow));
        if (!print) {
            // The copied report, minus its date line, must equal the report taken before the
            // calculator was opened.
            QStringList copied = Lines(QGuiApplication::clipboard()->text());
            QVERIFY(copied.size() > 1);
            copied.removeAt(1);
            QCOMPARE(copied, judged);
        }
    }
}

void TestReport::reportPrintedToAPdfReadsBackAsTheReport()
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    // The test fails, rather than skips, when pdftotext is not on the PATH.
    QVERIFY2(!pdftotext.isEmpty(), "pdftotext not found: install poppler-utils (script/setup)");
    Run(QStringLiteral("menu:T21"));
    const TReport report = WindowReport(*F, kMade);

    QTemporaryDir directory;
    QVERIFY(directory.isValid());
    const QString pdf = directory.filePath(QStringLiteral("report.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    // The printer is prepared for the report before the report is printed to it; this test calls
    // the two in that order.
    PrepareReportPrinter(printer, report);
    PrintReport(printer, report);

    QProcess reader;
    // "-enc UTF-8" makes accented characters decode correctly with fromUtf8, and "-" sends the
    // text to standard output instead of a file.
    reader.start(pdftotext, {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    QVERIFY(reader.waitForFinished(30000));
    QCOMPARE(reader.exitCode(), 0);
    // Lines() levels pdftotext's layout, indentation and form feeds, so only the words of each
    // line must match the plain text.
    QCOMPARE(Lines(QString::fromUtf8(reader.readAllStandardOutput())), Lines(ReportPlainText(report)));
}

void TestReport::ctrlPOpensThePrintPreviewAndWritesNothing()
{
    QTemporaryDir directory;
    QVERIFY(directory.isValid());
    const QString previous = QDir::currentPath();
    // The current directory becomes an empty temporary one, so a file written to a relative path
    // while the preview is open shows up in the check below; the previous directory is restored at
    // the end.
    QVERIFY(QDir::setCurrent(directory.path()));
    Run(QStringLiteral("menu:T21"));

    // Read while it is open, then closed as a user closes it.
    int pages = -1;
    QString dialogClass;
    QTimer watcher;
    // Polls every 10 ms while the modal dialog runs. It acts only once the preview widget has
    // rendered at least one page, then records the dialog's class and page count and rejects the
    // dialog, as a user closing it would.
    watcher.setInterval(10);
    connect(&watcher, &QTimer::timeout, this, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        auto* preview = modal ? modal->findChild<QPrintPreviewWidget*>() : nullptr;
        if (!preview || preview->pageCount() == 0)
            return;
        dialogClass = QString::fromLatin1(modal->metaObject()->className());
        pages = preview->pageCount();
        static_cast<QDialog*>(modal)->reject();
    });
    watcher.start();
    F->edit_hcg->setFocus();
    QTRY_VERIFY(F->edit_hcg->hasFocus());
    // A snapshot of the window's state, so the comparison below shows the preview left the window
    // unchanged.
    const TWindowState before = StateOf(*F);
    QTest::keyClick(F->edit_hcg, Qt::Key_P, Qt::ControlModifier); // returns once the preview is closed
    watcher.stop();

    QCOMPARE(dialogClass, QStringLiteral("QPrintPreviewDialog"));
    // The T21 report fits on a single page.
    QCOMPARE(pages, 1);
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QCOMPARE(StateOf(*F), before);
    // Hidden entries are listed too, so any file the preview may have written counts.
    QCOMPARE(QDir(directory.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    QVERIFY(QDir::setCurrent(previous));
}

int main(int argc, char* argv[])
{
    // The application object must exist before the test object and before qExec runs any slot.
    TSerolisApplication application(argc, argv);
    TestReport test;
    // Records this file's source directory for Qt Test's data-file lookups.
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_report.moc"
