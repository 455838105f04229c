/*
 * Checks the preset profiles by choosing each one through a TMarkerWindowModel, either once from
 * the start state or several times in a row on one model. After each choice it compares the window
 * caption, the four edit texts, the caption colours, the chromosomal finding, the blinking result
 * panels and how many interpretations ran. A Recorder collects the menu commands a choice issues,
 * and Choose counts runs as the change in the model's run counter across one choice. A last slot
 * checks the menu order of the captions and the lookup helpers.
 */
#include "AnalysisTestHelpers.h"
#include "ExampleProfiles.h"

#include <QtTest>

using namespace AnalysisTest;

namespace {

// Collects, in call order, each menu command string that a profile choice passes to its callback.
// The tests expect "mnu_SLO" for each SLO1 choice and nothing for any other profile.
struct Recorder {
    QStringList commands;
    TMenuCommand command()
    {
        // The lambda captures this, so the Recorder must stay alive while the returned command can
        // be called. The string_view is converted by data and size because it need not be
        // null-terminated.
        return [this](std::string_view entry) { commands << QString::fromUtf8(entry.data(), qsizetype(entry.size())); };
    }
};

// Chooses a profile by its menu entry, its caption read with an accelerator mark as the menu
// shows it. Returns the interpretations the choice ran.
int Choose(TMarkerWindowModel& w, Recorder& r, const QString& menuEntry)
{
    // A menu entry that matches no profile stops the whole test run, so the null pointer is never
    // dereferenced.
    const PresetProfile* p = FindProfileByMenuEntry(menuEntry.toStdString());
    if (!p)
        qFatal("no profile %s", qPrintable(menuEntry));
    // Taking the counter before the choice makes the result count only this choice, so a sequence
    // of choices on one model gives per-choice numbers.
    const int before = w.Runs();
    // The caption gets a leading "&" to give the accelerator form described above, for example
    // "&SLO" for SLO1.
    ChooseProfile(w.Inputs(), *p, "&" + std::string(p->caption), r.command());
    return w.Runs() - before;
}

// Gives one letter per marker in kAllMarkers order, for example "N H N N". Any colour other than
// the four named ones shows as "?", so a caption left in some other colour fails the comparison
// visibly.
QString AlertLetters(TMarkerWindowModel& w)
{
    QStringList letters;
    for (MarkerKind kind : kAllMarkers) {
        const TColorValue c = w.Caption(kind).Color;
        letters << (c == kCaptionColorHigh      ? "H"
                    : c == kCaptionColorLow     ? "L"
                    : c == kCaptionColorVeryLow ? "V"
                    : c == kCaptionColorNormal  ? "N"
                                                : "?");
    }
    return letters.join(' ');
}

QString AlertingCategories(TMarkerWindowModel& w)
{
    QStringList names;
    // The labels must stay in the order that Index gives the four categories, because they are
    // picked by Index(c).
    const char* labels[] = {"fauxpo", "chromo", "malfo", "patho"};
    for (FindingCategory c : kAllCategories)
        if (w.ResultLed(c).Active)
            names << labels[Index(c)];
    return names.join(' ');
}

// Joins the four edit texts in kAllMarkers order with " | ", the form of the texts columns, for
// example "700 | 2,5 | 1 | 1".
QString EditTexts(TMarkerWindowModel& w)
{
    QStringList texts;
    for (MarkerKind kind : kAllMarkers)
        texts << Q(w.Edit(kind).Text());
    return texts.join(" | ");
}

} // namespace

class TestExampleProfiles : public QObject
{
    Q_OBJECT

private slots:
    void fromStart_data();
    void fromStart();
    void inSequence_data();
    void inSequence();
    void menuOrderAndLookup();
};

// Each row chooses one profile on a fresh model. Four runs means one per changed value, because
// the start state differs from every profile in all four.
void TestExampleProfiles::fromStart_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("texts");    // the four edits afterwards, French
    QTest::addColumn<QString>("alerts");   // caption states: Normal, High, Low, VeryLow
    QTest::addColumn<QString>("chromo");   // the chromosomal finding
    QTest::addColumn<QString>("alerting"); // result panels whose LED blinks
    QTest::addColumn<int>("runs");

    // From the start state every value changes; 0.14 runs twice, the slider moving it to 0.1.
    // clang-format off
    QTest::newRow("Spina1") << "Spina1" << "DFTN, Rein, Paroi Abdo" << "700 | 2,5 | 1 | 1" << "N H N N" << ""
                            << "fauxpo malfo" << 4;
    // clang-format off
    QTest::newRow("T21") << "T21" << "T21" << "100 | 0,5 | 2 | 1" << "L L H N" << "T21"
                         << "fauxpo chromo malfo" << 4;
    QTest::newRow("RCIUT18T131") << "RCIUT18T131" << "RCIU, T18,T13" << "700 | 1 | 0,2 | 1" << "N N V N"
                                 << "T18,T13,Triploidie" << "chromo patho" << 4;
    QTest::newRow("HTARCIU1") << "HTARCIU1" << "HTA, TRIPLOIDIE" << "700 | 1 | 2,5 | 1" << "N N H N"
                              << "Triploidie, Turner (45 X0), Placenta (T16)" << "fauxpo chromo malfo patho" << 4;
    QTest::newRow("MFIURCIUMAPTRIPLOIDIEGG1") << "MFIURCIUMAPTRIPLOIDIEGG1" << "MFIU, RCIU, MAP, TRIPLOIDIE, GG"
                                              << "700 | 2,5 | 2 | 1" << "N H H N" << "Triploidie, T13"
                                              << "fauxpo chromo patho" << 4;
    QTest::newRow("MFIU1") << "MFIU1" << "MFIU" << "700 | 2,5 | 0,5 | 1" << "N H L N" << "" << "patho" << 4;
    QTest::newRow("RCIUT18T13TRIPLOIDIE1") << "RCIUT18T13TRIPLOIDIE1" << "RCIU,T18,T13, TRIPLOIDIE"
                                           << "700 | 0,5 | 0,5 | 1" << "N L L N" << "*T18* T13, Triploidie"
                                           << "chromo patho" << 4;
    // SLO1 ends at 0,1 instead of 0,14. The fifth run comes from the slider, because 0.14 at scale
    // 10 gives position 1, as the sliderPosition test shows, and position 1 writes back 0.1.
    QTest::newRow("SLO1") << "SLO1" << "SLO" << "700 | 1 | 1 | 0,1" << "N N N L" << "Ichtyose X" << "chromo malfo"
                          << 5;
    // clang-format on
    // clang-format on
}

void TestExampleProfiles::fromStart()
{
    QFETCH(QString, entry);
    QFETCH(QString, caption);
    QFETCH(QString, texts);
    QFETCH(QString, alerts);
    QFETCH(QString, chromo);
    QFETCH(QString, alerting);
    QFETCH(int, runs);

    // The French settings give decimal commas, which is why the expected texts read "2,5".
    TMarkerWindowModel w(NumberText::FrenchFormatSettings());
    Recorder r;
    QCOMPARE(Choose(w, r, entry), runs);
    QCOMPARE(Q(w.WindowCaption().Text), caption);
    QCOMPARE(EditTexts(w), texts);
    QCOMPARE(AlertLetters(w), alerts);
    QCOMPARE(Q(w.Finding(FindingCategory::chromo).Text), chromo);
    QCOMPARE(AlertingCategories(w), alerting);
    for (MarkerKind kind : kAllMarkers)
        CheckShowsCurrentValues(w, kind);
    // Only SLO1 issues a menu command. Every other profile is expected to leave the recorder
    // empty.
    QCOMPARE(r.commands, entry == "SLO1" ? QStringList{"mnu_SLO"} : QStringList{});
}

// Rows choose several profiles on one model. Only values that differ from what the edits already
// show add runs.
void TestExampleProfiles::inSequence_data()
{
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QList<int>>("runs"); // per choice
    QTest::addColumn<QString>("texts");   // the four edits at the end

    // The first SLO1 leaves 0,1 with the slider at 1. The second assigns 0.14 again, which now
    // maps to the slider's current position and so is kept; that single change is the one run.
    QTest::newRow("SLO twice: 0.14 kept once the slider stands at 1")
        << QStringList{"SLO1", "SLO1"} << QList<int>{5, 1} << "700 | 1 | 1 | 0,14";
    // By the third SLO1 the edit already shows 0,14, so no value changes.
    QTest::newRow("SLO three times: the third changes nothing")
        << QStringList{"SLO1", "SLO1", "SLO1"} << QList<int>{5, 1, 0} << "700 | 1 | 1 | 0,14";
    // The second T21 finds all four values already shown.
    QTest::newRow("the same profile twice runs nothing the second time")
        << QStringList{"T21", "T21"} << QList<int>{4, 0} << "100 | 0,5 | 2 | 1";
    QTest::newRow("T21 after SLO") << QStringList{"SLO1", "T21"} << QList<int>{5, 4} << "100 | 0,5 | 2 | 1";
    QTest::newRow("T21 after SLO twice") << QStringList{"SLO1", "SLO1", "T21"} << QList<int>{5, 1, 4}
                                         << "100 | 0,5 | 2 | 1";
    // Each count is the number of values that differ from the previous profile. For example,
    // Spina1 (700, 2,5, 1, 1) to T21 (100, 0,5, 2, 1) changes three values. For the final SLO1,
    // three values change and the slider write-back of 0.1 adds a fourth run.
    QTest::newRow("every profile in menu order") << QStringList{"Spina1",
                                                                "T21",
                                                                "RCIUT18T131",
                                                                "HTARCIU1",
                                                                "MFIURCIUMAPTRIPLOIDIEGG1",
                                                                "MFIU1",
                                                                "RCIUT18T13TRIPLOIDIE1",
                                                                "SLO1"}
                                                 << QList<int>{4, 3, 3, 1, 2, 1, 1, 4} << "700 | 1 | 1 | 0,1";
}

void TestExampleProfiles::inSequence()
{
    QFETCH(QStringList, entries);
    QFETCH(QList<int>, runs);
    QFETCH(QString, texts);

    TMarkerWindowModel w(NumberText::FrenchFormatSettings());
    Recorder r;
    QList<int> ran;
    for (const QString& entry : entries)
        ran << Choose(w, r, entry);
    QCOMPARE(ran, runs);
    QCOMPARE(EditTexts(w), texts);
    // The caption is set by every choice, even one that changes no value.
    QCOMPARE(w.WindowCaption().Writes, int(entries.size()));
    // The caption left at the end belongs to the last profile chosen.
    QCOMPARE(Q(w.WindowCaption().Text), Q(std::string(FindProfileByMenuEntry(entries.last().toStdString())->caption)));
    // One command is recorded per SLO1 choice, including repeats that ran nothing; the third SLO1
    // in a row still adds one.
    QCOMPARE(r.commands.size(), entries.count("SLO1"));
    // The last run saw all four values as they are now.
    for (MarkerKind kind : kAllMarkers)
        CheckShowsCurrentValues(w, kind);
}

void TestExampleProfiles::menuOrderAndLookup()
{
    QStringList captions;
    for (const PresetProfile& p : ExampleProfiles())
        captions << Q(std::string(p.caption));
    QCOMPARE(captions, (QStringList{"DFTN, Rein, Paroi Abdo", "T21", "RCIU, T18,T13", "HTA, TRIPLOIDIE",
                                    "MFIU, RCIU, MAP, TRIPLOIDIE, GG", "MFIU", "RCIU,T18,T13, TRIPLOIDIE", "SLO"}));
    // Lookup by caption gives the profile's handler name.
    QCOMPARE(FindProfileByCaption("SLO")->handler, std::string_view("SLO1Click"));
    // A menu command name such as "mnu_SLO" is not a menu entry, so this lookup gives null.
    QVERIFY(!FindProfileByMenuEntry("mnu_SLO"));
    // A single "&" is dropped, and "&&" leaves nothing as well. That is why "R&CIU && co" becomes
    // "RCIU  co" with two spaces.
    QCOMPARE(WithoutAccelerators("&MFIU, R&CIU && co"), std::string("MFIU, RCIU  co"));
}

QTEST_GUILESS_MAIN(TestExampleProfiles)
#include "tst_exampleprofiles.moc"
