/*
 * Checks how TMarkerInputs ties each marker's edit, slider, caption colour and LEDs together,
 * working through a TMarkerWindowModel that counts interpretation runs. Data-driven slots cover
 * the rounding and saturation of SliderPositionFor, the colour and lamp state at each threshold,
 * and scripted steps in both French and C formats: drags, program assignments, typing, pasting and
 * panel buttons. Other slots check the help message layout, resetting to defaults, the first
 * change after start, blink restarts and refusal of incomplete views. Row texts are written with
 * decimal commas and passed through Localised for the locale under test.
 */
#include "AnalysisTestHelpers.h"

#include <QtTest>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>

using namespace AnalysisTest;

namespace {

// Short aliases for the four marker kinds, used to keep the rows short.
constexpr auto triplo = MarkerKind::triplo;
constexpr auto afp = MarkerKind::afp;
constexpr auto hcg = MarkerKind::hcg;
constexpr auto e3 = MarkerKind::e3;

// One step of a row's script:
//   "@p"      the user drags the slider to position p
//   "=v"      the value v (C notation) is assigned to the edit from elsewhere
//   "x"       the panel's close button, "?" its help button
//   "k:keys"  the user types these keys over the selected text, one by one
//   "p:text"  the user pastes this text over the selected text (as written, not localised)
//   else      the user replaces the text by this one (placeholders as in Localised)
void Perform(TMarkerWindowModel& w, MarkerKind kind, const QString& step, const NumberText::TFormatSettings& s)
{
    // The prefixes are tested before the plain-text fallback. Any step matching none of them
    // replaces the text, so an empty step "" empties the edit.
    if (step.startsWith('@'))
        w.Slider(kind).SetPosition(step.mid(1).toInt());
    else if (step.startsWith('='))
        w.Inputs().SetValue(kind, std::strtold(step.mid(1).toLatin1().constData(), nullptr));
    else if (step == "x")
        w.Inputs().PanelButtonClick(kind, kCaptionButtonClose);
    else if (step == "?")
        w.Inputs().PanelButtonClick(kind, kCaptionButtonHelp);
    else if (step.startsWith("k:"))
        w.Edit(kind).TypeKeys(Localised(step.mid(2), s));
    else if (step.startsWith("p:"))
        w.Edit(kind).Paste(step.mid(2).toStdU16String());
    else
        w.Edit(kind).TypeText(Localised(step, s));
}

} // namespace

class TestMarkerInputs : public QObject
{
    Q_OBJECT

private slots:
    void sliderPosition_data();
    void sliderPosition();
    void alertState_data();
    void alertState();
    void coupling_data();
    void coupling();
    void helpButton_data();
    void helpButton();
    void resetToDefaults();
    void firstChangeLeavesOtherPanelsAlone();
    void everyRunRestartsBlinkingFromLit();
    void missingViewIsRefused();
};

// The rows show how SliderPositionFor behaves. It scales the value, rounds halves to even and
// clamps to the int range, and NaN gives 0. For example, 1.25 at scale 10 is 12.5, which goes to
// 12, while 1.26 gives 12.6, which goes to 13.
void TestMarkerInputs::sliderPosition_data()
{
    QTest::addColumn<QByteArray>("value"); // read with strtold: "inf", "nan" and 1e999 included
    QTest::addColumn<int>("scale");
    QTest::addColumn<int>("position");

    QTest::newRow("12.5 goes to the even 12") << QByteArray("12.5") << 1 << 12;
    QTest::newRow("13.5 goes to the even 14") << QByteArray("13.5") << 1 << 14;
    QTest::newRow("1.25 MoM is 12") << QByteArray("1.25") << 10 << 12;
    QTest::newRow("1.26 MoM is 13") << QByteArray("1.26") << 10 << 13;
    QTest::newRow("0.14 MoM is 1") << QByteArray("0.14") << 10 << 1;
    QTest::newRow("-0.5 goes to 0") << QByteArray("-0.5") << 1 << 0;
    QTest::newRow("-1.5 goes to -2") << QByteArray("-1.5") << 1 << -2;
    QTest::newRow("-0 is 0") << QByteArray("-0") << 10 << 0;
    // 2147483646.5 lies halfway between two ints and goes to the even one, 2147483646, which is
    // INT_MAX - 1.
    QTest::newRow("just below the int limit rounds down") << QByteArray("2147483646.5") << 1 << INT_MAX - 1;
    QTest::newRow("the int limit itself") << QByteArray("2147483647") << 1 << INT_MAX;
    QTest::newRow("just past the int limit saturates") << QByteArray("2147483647.6") << 1 << INT_MAX;
    QTest::newRow("forty digits saturate") << QByteArray("1234567890123456789012345678901234567890") << 10 << INT_MAX;
    QTest::newRow("1e999 saturates") << QByteArray("1e999") << 1 << INT_MAX;
    QTest::newRow("-1e999 saturates") << QByteArray("-1e999") << 10 << INT_MIN;
    QTest::newRow("the largest long double times 10 saturates") << QByteArray("1.18e4932") << 10 << INT_MAX;
    QTest::newRow("infinity saturates") << QByteArray("inf") << 1 << INT_MAX;
    QTest::newRow("minus infinity saturates") << QByteArray("-inf") << 1 << INT_MIN;
    QTest::newRow("NaN is 0") << QByteArray("nan") << 10 << 0;
}

void TestMarkerInputs::sliderPosition()
{
    QFETCH(QByteArray, value);
    QFETCH(int, scale);
    QFETCH(int, position);
    // strtold returns HUGE_VALL on overflow. This is how "1e999" and the forty-digit value reach
    // the saturating cases as infinity or a huge value.
    QCOMPARE(SliderPositionFor(std::strtold(value.constData(), nullptr), scale), position);
}

// The rows fix these bounds. The denominator is low below 250. AFP is low at 0.5 or less and high
// at 2.5 or more. hCG is high at 2 or more, low at 0.5 or less, and very low at 0.2 or less or
// when empty. uE3 is low at 0.2 or less and high at 2 or more.
void TestMarkerInputs::alertState_data()
{
    QTest::addColumn<MarkerKind>("kind");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<uint>("color");
    QTest::addColumn<bool>("highBlinks");
    QTest::addColumn<bool>("lowBlinks");

    // Colours other than normal are written as the literal values the caption is expected to hold.
    const uint normal = kCaptionColorNormal, red = 0x0000FF, orange = 33023, black = 0;
    QTest::newRow("N 249 is low") << triplo << "249" << orange << false << true;
    QTest::newRow("N 250 is normal") << triplo << "250" << normal << false << false;
    QTest::newRow("N 5000 is normal") << triplo << "5000" << normal << false << false;
    QTest::newRow("A 0.5 is low") << afp << "0,5" << orange << false << true;
    QTest::newRow("A 0.51 is normal") << afp << "0,51" << normal << false << false;
    QTest::newRow("A 2.49 is normal") << afp << "2,49" << normal << false << false;
    QTest::newRow("A 2.5 is high") << afp << "2,5" << red << true << false;
    QTest::newRow("H 2.0 is high") << hcg << "2" << red << true << false;
    QTest::newRow("H 1.99 is normal") << hcg << "1,99" << normal << false << false;
    QTest::newRow("H 0.5 is low") << hcg << "0,5" << orange << false << true;
    QTest::newRow("H 0.21 is low") << hcg << "0,21" << orange << false << true;
    QTest::newRow("H 0.2 is very low, low lamp blinking") << hcg << "0,2" << black << false << true;
    QTest::newRow("H empty is very low") << hcg << "" << black << false << true;
    QTest::newRow("E 0.2 is low") << e3 << "0,2" << orange << false << true;
    QTest::newRow("E 0.21 is normal") << e3 << "0,21" << normal << false << false;
    QTest::newRow("E 2.0 is high") << e3 << "2" << red << true << false;
    QTest::newRow("E 2.5 is high") << e3 << "2,5" << red << true << false;
}

void TestMarkerInputs::alertState()
{
    QFETCH(MarkerKind, kind);
    QFETCH(QString, typed);
    QFETCH(uint, color);
    QFETCH(bool, highBlinks);
    QFETCH(bool, lowBlinks);

    // Each row runs on a fresh model once with French settings and once with C settings.
    for (const char* locale : {"fr", "C"}) {
        const auto s = Settings(locale);
        TMarkerWindowModel w(s);
        // The typed value is judged as typed, wherever it puts the slider.
        w.Edit(kind).TypeText(u"1");
        // TypeText must accept the row's text, because a refused text would leave "1" and the
        // colour would not reflect the row.
        QVERIFY(w.Edit(kind).TypeText(Localised(typed, s)));
        QCOMPARE(Q(w.Edit(kind).Text()), Q(Localised(typed, s)));
        QCOMPARE(uint(w.Caption(kind).Color), color);
        CheckLamp(w.LowLed(kind), lowBlinks, "low LED");
        // Only markers described with a high LED are checked for it.
        if (Describe(kind).hasHighLed)
            CheckLamp(w.HighLed(kind), highBlinks, "high LED");
    }
}

// Setup steps bring the panel to a starting state and are not counted. The runs column counts only
// the interpretations started by the actions.
void TestMarkerInputs::coupling_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<MarkerKind>("kind");
    QTest::addColumn<QStringList>("setup");   // not counted
    QTest::addColumn<QStringList>("actions"); // steps as in Perform
    QTest::addColumn<QString>("text");        // the edit's text afterwards
    QTest::addColumn<int>("position");        // the slider's position afterwards
    QTest::addColumn<int>("runs");            // interpretations run by the actions

    const QString fortyDigits = "1234567890123456789012345678901234567890";
    // This is ten to the power 5000, beyond the largest long double, which the sliderPosition rows
    // put near 1.18e4932.
    const QString beyondLongDouble = "1" + QString(5000, '0');

    for (const QString locale : {"fr", "C"}) {
        auto row = [&](const char* name, MarkerKind kind, QStringList setup, QStringList actions, QString text,
                       int position, int runs) {
            // The locale prefix keeps row names unique, because every row is added once per
            // locale.
            QTest::addRow("%s %s", qPrintable(locale), name)
                << locale << kind << setup << actions << text << position << runs;
        };
        // What the user enters stays as entered and is judged so; the slider follows it, rounded
        // and limited, without writing its own value back.
        row("uE3 0.14 typed with its slider at 10 stays 0.14", e3, {}, {"0,14"}, "0,14", 1, 1);
        row("uE3 0.14 typed with its slider at 1 stays 0.14", e3, {"@1"}, {"0,14"}, "0,14", 1, 1);
        // Each of the four keystrokes gives an accepted text and so one run.
        row("uE3 0,14 typed key by key stays 0,14", e3, {}, {"k:0,14"}, "0,14", 1, 4);
        // 4 at scale 10 would be 40, but the AFP slider stops at 35. The typed 4 still stays in
        // the edit.
        row("AFP 4 typed with its slider at 12 stays 4", afp, {"@12"}, {"4"}, "4", 35, 1);
        row("AFP 4 typed with its slider at 35 stays 4", afp, {"@35"}, {"4"}, "4", 35, 1);
        // The denominator slider stops at 5000, while the four typed texts each run once and the
        // last stays 6000.
        row("denominator typed past 5000 stays as typed", triplo, {}, {"6", "60", "600", "6000"}, "6000", 5000, 4);
        row("denominator 1000 typed stays ungrouped", triplo, {}, {"1000"}, "1000", 1000, 1);
        row("denominator 1 000 typed grouped runs once", triplo, {}, {"1 000"}, "1 000", 1000, 1);
        // An emptied edit puts the denominator slider at its bottom of 1 and a MoM slider at 0.
        row("denominator emptied stays empty", triplo, {"@700"}, {""}, "", 1, 1);
        row("MoM emptied stays empty", afp, {"@12"}, {""}, "", 0, 1);
        row("MoM 0 typed first stays 0", hcg, {}, {"0"}, "0", 0, 1);
        row("MoM 0 typed with its slider at 0 stays", hcg, {"@0"}, {"0"}, "0", 0, 1);
        row("denominator 0 typed first stays 0", triplo, {}, {"0"}, "0", 1, 1);
        // 0.25 at scale 10 is 2.5, which rounds to even 2. The caption judges the typed 0.25,
        // which is above the very-low bound of 0.2.
        row("hCG 0.25 typed stays 0.25, low but not very low", hcg, {}, {"0,25"}, "0,25", 2, 1);
        row("AFP 2.46 typed stays 2.46, normal", afp, {}, {"2,46"}, "2,46", 25, 1);
        row("AFP 2,46 typed key by key over 2,5 stays 2,46", afp, {"=2.5"}, {"k:2,46"}, "2,46", 25, 4);
        row("AFP 1.2 then 1.25 stays 1.25", afp, {}, {"1,2", "1,25"}, "1,25", 12, 2);
        row("AFP 1.2 then 1.26 stays 1.26", afp, {}, {"1,2", "1,26"}, "1,26", 13, 2);
        // The "E" key is refused, so only "1" and "13" are accepted, giving two runs.
        row("a typed exponent mark is refused", triplo, {"=700"}, {"k:1E3"}, "13", 13, 2);
        // "2", "2,", "2,4" and "2,49" are accepted, giving four runs. The final "5" would be a
        // third decimal and is refused.
        row("a third decimal typed is refused", afp, {}, {"k:2,495"}, "2,49", 25, 4);
        row("forty digits are refused", afp, {"=2.5"}, {fortyDigits}, "2,5", 25, 0);
        row("a number beyond the long double range is refused", triplo, {"@700"}, {beyondLongDouble}, "700", 700, 0);
        // A paste is one entry, cleaned up and judged as a whole.
        row("a pasted 2.46 shows the decimal separator", afp, {"=2.5"}, {"p:2.46"}, "2,46", 25, 1);
        row("a pasted 0.14 is kept", e3, {"=1"}, {"p:0.14"}, "0,14", 1, 1);
        // A paste is judged as a whole, so a malformed one changes neither the text nor the slider
        // and runs nothing.
        row("a pasted 1.2.3 is refused", afp, {"=2.5"}, {"p:1.2.3"}, "2,5", 25, 0);
        row("a pasted third decimal is refused", afp, {"=2.5"}, {"p:2.495"}, "2,5", 25, 0);
        row("a pasted exponent is refused", triplo, {"=700"}, {"p:1E3"}, "700", 700, 0);

        // What the program assigns lands on the slider's grid and inside its range when it moves
        // the slider.
        row("uE3 0.14 assigned off the grid becomes 0.1 and runs twice", e3, {}, {"=0.14"}, "0,1", 1, 2);
        // The slider is already at 1, so it does not move and the assigned 0.14 is kept with one
        // run.
        row("uE3 0.14 assigned with its slider at 1 stays", e3, {"@1"}, {"=0.14"}, "0,14", 1, 1);
        row("uE3 2.5 assigned on the grid runs once", e3, {}, {"=2.5"}, "2,5", 25, 1);
        // 4 clamps the slider to 35, which writes back 3,5, giving two runs.
        row("AFP 4 assigned with its slider at 12 becomes 3.5", afp, {"@12"}, {"=4"}, "3,5", 35, 2);
        // 2.46 at scale 10 is 24.6, which goes to 25 and writes back 2,5, in the high range.
        row("AFP 2.46 assigned lands on 2.5 and is high", afp, {}, {"=2.46"}, "2,5", 25, 2);
        row("hCG 0.25 assigned lands on the even 0.2", hcg, {}, {"=0.25"}, "0,2", 2, 2);
        row("denominator 1000 assigned is grouped and runs once", triplo, {}, {"=1000"}, "1 000", 1000, 1);
        // 0 takes the slider to its bottom of 1, which writes back "1". The setup at 700 makes the
        // assignment a change.
        row("denominator 0 assigned becomes 1", triplo, {"@700"}, {"=0"}, "1", 1, 2);
        // Assigning the value already shown changes nothing, so no run starts.
        row("assigning the shown value runs nothing", afp, {"=2.5"}, {"=2.5"}, "2,5", 25, 0);
        row("dragging a slider runs once", hcg, {}, {"@7"}, "0,7", 7, 1);
        row("dragging the denominator to 1000 shows it grouped at once", triplo, {}, {"@1000"}, "1 000", 1000, 1);
        // A drag writes its own position even after a typed off-grid value: 20 at scale 10 shows
        // "2".
        row("dragging after a typed value writes the position", afp, {"2,46"}, {"@20"}, "2", 20, 1);
        // Close restores the marker's default, 700 or 1. When the value is already the default, as
        // in the row below the next, nothing runs.
        row("close gives 700 whatever the slider", triplo, {"@42"}, {"x"}, "700", 700, 1);
        row("close gives 1.0", e3, {"@3"}, {"x"}, "1", 10, 1);
        row("close after a typed value off the grid gives 1.0", e3, {"0,14"}, {"x"}, "1", 10, 1);
        row("close on the default does nothing", afp, {"=1"}, {"x"}, "1", 10, 0);
        // Help only shows a message. The value set up by the drag stays and no run starts.
        row("help changes nothing", afp, {"@3"}, {"?"}, "0,3", 3, 0);
        // Infinity clamps the slider to 5000, which writes back "5 000", giving two runs.
        row("1e999 assigned becomes 5000", triplo, {}, {"=1e999"}, "5 000", 5000, 2);
    }
}

void TestMarkerInputs::coupling()
{
    QFETCH(QString, locale);
    QFETCH(MarkerKind, kind);
    QFETCH(QStringList, setup);
    QFETCH(QStringList, actions);
    QFETCH(QString, text);
    QFETCH(int, position);
    QFETCH(int, runs);

    const auto s = Settings(locale);
    TMarkerWindowModel w(s);
    for (const QString& step : setup)
        Perform(w, kind, step, s);
    // Counting from here leaves setup runs out of the comparison.
    const int before = w.Runs();
    for (const QString& step : actions)
        Perform(w, kind, step, s);

    QCOMPARE(Q(w.Edit(kind).Text()), Q(Localised(text, s)));
    QCOMPARE(w.Slider(kind).Position(), position);
    QCOMPARE(w.Runs() - before, runs);
    // Only checked when something ran at all, setup included, since before any run there is
    // nothing to compare with.
    if (w.Runs() > 0)
        CheckShowsCurrentValues(w, kind);
}

void TestMarkerInputs::helpButton_data()
{
    QTest::addColumn<MarkerKind>("kind");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("lines"); // lines 2, 5, 7 and 9

    QTest::newRow("triplo") << triplo << "Triplo test"
                            << QStringList{"NOM: Triplo-Test des Marqueurs sériques",
                                           "MEDLINE: Triple-Marker Test, Maternal Serum Screening",
                                           "ORIGINE: Algorithme Bayésien protégé par l'industrie",
                                           "NORMES: Seuil d'intervention au delà de 1/250"};
    QTest::newRow("afp") << afp << "AFP"
                         << QStringList{"NOM: Alfpha Foeto Protéine",
                                        "MEDLINE: Alpha-Fetoproteins, Fetuin, Fetoprotein,", "ORIGINE: Foetus",
                                        "NORMES: 0,5 -> 2,5 MoM"};
    QTest::newRow("hcg") << hcg << "Bêta-HCG"
                         << QStringList{"NOM: Fraction bêta de l'Hormone Gonadotrophine Chorionique",
                                        "MESH: Chorionic Gonadotropin, beta Subunit, Human",
                                        "ORIGINE: Trophoblaste, Placenta", "NORMES: 0,5 - 2 MoM"};
    QTest::newRow("e3") << e3 << "U-E3"
                        << QStringList{"NOM: Estriol non conjugué", "MESH: Unconjugated Estriol", "ORIGINE: Placenta",
                                       "NORMES: > 0,2 MoM"};
}

void TestMarkerInputs::helpButton()
{
    QFETCH(MarkerKind, kind);
    QFETCH(QString, title);
    QFETCH(QStringList, lines);

    TMarkerWindowModel w(NumberText::FrenchFormatSettings());
    w.Inputs().PanelButtonClick(kind, kCaptionButtonHelp);
    w.Inputs().PanelButtonClick(kind, 1); // a button the panel does not show: nothing
    // Help shows exactly one message. The button the panel does not show adds none.
    QCOMPARE(w.Messages().Shown.size(), std::size_t(1));
    const ShownMessage& m = w.Messages().Shown[0];
    QVERIFY(!m.information);
    QCOMPARE(m.flags, 64);
    QCOMPARE(Q(m.title), title);

    const QString text = Q(m.text);
    QVERIFY(!text.contains('\n'));
    const QString bar(46, '=');
    // Lines are separated by "\r" alone. The layout is a bar of 46 "=", the name line, another
    // bar, then the remaining lines with a blank line before each.
    QCOMPARE(text.split('\r'), (QStringList{bar, lines[0], bar, "", lines[1], "", lines[2], "", lines[3]}));
    // Help starts no interpretation and leaves the edit as empty as at start.
    QCOMPARE(w.Runs(), 0);
    QCOMPARE(Q(w.Edit(kind).Text()), QString());
}

void TestMarkerInputs::resetToDefaults()
{
    TMarkerWindowModel w(NumberText::FrenchFormatSettings());
    int runsWhenCaptionSet = -1;
    // Recording the run count when the caption is written shows that the caption is set before any
    // interpretation runs.
    w.WindowCaption().OnWrite = [&] { runsWhenCaptionSet = w.Runs(); };
    QStringList textsBehindMessage;
    // Taking the edit texts when the message appears shows that all four values are already in
    // place by then.
    w.Messages().OnShow = [&](const ShownMessage&) {
        for (MarkerKind kind : kAllMarkers)
            textsBehindMessage << Q(w.Edit(kind).Text());
    };

    // From the start state every value changes: the edits holding 0 become 700, 1, 1 and 1.
    w.Inputs().ResetToDefaults();
    QCOMPARE(Q(w.WindowCaption().Text), QString("MoM"));
    QCOMPARE(runsWhenCaptionSet, 0);
    QCOMPARE(textsBehindMessage, (QStringList{"700", "1", "1", "1"}));
    QCOMPARE(w.Messages().Shown.size(), std::size_t(1));
    QVERIFY(w.Messages().Shown[0].information);
    QCOMPARE(Q(w.Messages().Shown[0].text), QString("Curseurs placés à leurs valeurs par défaut!"));
    // Four runs, one per value changed from the start state.
    QCOMPARE(w.Runs(), 4);
    // 700 for the denominator, and 10 for each MoM marker because 1.0 at scale 10 is 10. The order
    // follows Index(kind).
    const int positions[] = {700, 10, 10, 10};
    for (MarkerKind kind : kAllMarkers) {
        QCOMPARE(w.Slider(kind).Position(), positions[Index(kind)]);
        QCOMPARE(w.Caption(kind).Color, kCaptionColorNormal);
        CheckShowsCurrentValues(w, kind);
    }
    // At the defaults the false-positive panel still shows "..." and alerts, the same result the
    // profile rules give for all defaults.
    QCOMPARE(Q(w.Finding(FindingCategory::fauxpo).Text), QString("..."));
    QVERIFY(w.ResultLed(FindingCategory::fauxpo).Active);

    // Again: no value changes, but the caption and the message come again.
    w.WindowCaption().Text = "T21";
    w.Inputs().ResetToDefaults();
    // Still four runs: a reset that changes no value starts none.
    QCOMPARE(w.Runs(), 4);
    QCOMPARE(Q(w.WindowCaption().Text), QString("MoM"));
    QCOMPARE(w.Messages().Shown.size(), std::size_t(2));
}

void TestMarkerInputs::firstChangeLeavesOtherPanelsAlone()
{
    // The user's first act after start: the AFP slider to 1.1, the other edits still empty.
    TMarkerWindowModel w(NumberText::FrenchFormatSettings());
    QCOMPARE(Q(w.Finding(FindingCategory::chromo).Text), QString("Dgic"));
    // Position 11 at scale 10 is 1.1, shown as "1,1" in French.
    w.Slider(afp).SetPosition(11);

    QCOMPARE(w.Runs(), 1);
    QCOMPARE(Q(w.Edit(afp).Text()), QString("1,1"));
    QCOMPARE(w.Caption(afp).Color, kCaptionColorNormal);
    // (0, 1.1, 0, 0): rules 1, 10 and 11, rule 11 showing.
    QCOMPARE(Q(w.Finding(FindingCategory::chromo).Text), QString("Ichtyose X"));
    QCOMPARE(Q(w.Finding(FindingCategory::malfo).Text), QString("Syndrome de Smith-Lemli-Opitz (SLO)"));
    QCOMPARE(Q(w.Finding(FindingCategory::fauxpo).Text), QString());
    QVERIFY(!w.ResultLed(FindingCategory::fauxpo).Active);
    QVERIFY(w.ResultLed(FindingCategory::malfo).Active);
    // The panels whose value was not touched keep their designed colour, an unlit low lamp and
    // their described starting position.
    for (MarkerKind other : {triplo, hcg, e3}) {
        QCOMPARE(w.Caption(other).Color, kCaptionColorDesigned);
        QVERIFY(!w.LowLed(other).Active);
        QCOMPARE(w.Slider(other).Position(), Describe(other).slider.Position);
    }
}

void TestMarkerInputs::everyRunRestartsBlinkingFromLit()
{
    TMarkerWindowModel w(NumberText::FrenchFormatSettings());
    w.Edit(afp).TypeText(u"3");
    // A blinking lamp that happens to be dark when the next run starts.
    w.HighLed(afp).Status = false;
    w.ResultLed(FindingCategory::patho).Status = false;
    w.Edit(afp).TypeText(u"3,2");

    QCOMPARE(w.Runs(), 2);
    // Each run restarts the blinking, so there are two starts, and the last one begins lit
    // although the lamp was dark.
    QCOMPARE(w.HighLed(afp).BlinkStarts, 2);
    QVERIFY(w.HighLed(afp).LastStartLit);
    // (0, 3.2, 0, 0): rule 5, the obstetric panel alerting.
    QCOMPARE(Q(w.Finding(FindingCategory::patho).Text), QString("Mort Foetale in Utéro (MFIU)"));
    QCOMPARE(w.ResultLed(FindingCategory::patho).BlinkStarts, 2);
    QVERIFY(w.ResultLed(FindingCategory::patho).LastStartLit);

    // A value that leaves the text as it was restarts nothing.
    w.Inputs().SetValue(afp, 3.2L);
    QCOMPARE(w.HighLed(afp).BlinkStarts, 2);
}

void TestMarkerInputs::missingViewIsRefused()
{
    MarkerWindowViews views;
    // A default-constructed MarkerWindowViews is refused when TMarkerInputs is built, with
    // std::invalid_argument.
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, TMarkerInputs{views});
}

QTEST_GUILESS_MAIN(TestMarkerInputs)
#include "tst_markerinputs.moc"
