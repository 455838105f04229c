// What the clinician enters is what the window judges, in the real window: the entries a user
// makes (typed key by key, pasted, taken from the calculator) each read as the number they show,
// and the panel's caption and lamps and the four result panels describe that number.
//
// A table of single entries, and a random property run: clinical values (thresholds and their
// neighbours more often than the rest) typed key by key over the selected text of a random edit,
// from random slider states, then Tab; checked after every key and after Tab.
//
// Replay one seed:   SEROLIS_TYPING_SEED=7 test_typing
// Values per locale: SEROLIS_TYPING_VALUES=5000

#include "Application.h"
#include "Calc.h"
#include "FormatSettings.h"
#include "ProfileRules.h"
#include "SerolisApplication.h"
#include "WindowProbe.h"

#include <QAction>
#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <random>

Q_DECLARE_METATYPE(MarkerKind)

namespace {

constexpr unsigned kDefaultSeed = 20261210;
constexpr int kDefaultValuesPerLocale = 1500;

constexpr TColor kNormal = 0xFF000002u;
constexpr TColor kHigh = 0x0000FFu;
constexpr TColor kLow = 0x0080FFu;

int EnvInt(const char* name, int fallback)
{
    const QByteArray value = qgetenv(name);
    bool ok = false;
    const int parsed = value.toInt(&ok);
    return ok ? parsed : fallback;
}

// One marker's widgets in the window.
struct TMarker {
    MarkerKind Kind;
    TCalcEdit* Edit;
    TTrackBar* Slider;
    TCaptionPanel* Panel;
    TLED* Low;
    TLED* High; // nullptr for the denominator
};

std::array<TMarker, kMarkerCount> MarkersOf(TForm1& f)
{
    return {{{MarkerKind::triplo, f.edit_triplo, f.Track_triplo, f.panel_triplo, f.led_triplo, nullptr},
             {MarkerKind::afp, f.edit_afp, f.Track_afp, f.panel_afp, f.led_afp1, f.led_afp},
             {MarkerKind::hcg, f.edit_hcg, f.Track_hcg, f.panel_hcg, f.led_hcg1, f.led_hcg},
             {MarkerKind::e3, f.edit_E3, f.Track_E3, f.panel_E3, f.led_e31, f.led_e3}}};
}

// The number a text shows to its reader, read without the program's conversion: blanks at both
// ends, digit groups of the locale, one decimal separator, an optional leading sign. A text
// without digits (empty, a lone sign or separator on the way to a number) shows 0. False when the
// text shows anything else.
bool ShownNumber(const QString& text, const NumberText::TFormatSettings& s, long double& value)
{
    const QString group = Locale::ToQString(s.ThousandSeparator);
    const QString decimal = Locale::ToQString(s.DecimalSeparator);
    QString t = text.trimmed();
    t.remove(group);
    std::string c;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar ch = t[i];
        if (ch >= u'0' && ch <= u'9')
            c += static_cast<char>(ch.unicode());
        else if (QStringView(t).mid(i).startsWith(decimal) && c.find('.') == std::string::npos)
            c += '.';
        else if ((ch == u'-' || ch == u'+') && i == 0)
            c += static_cast<char>(ch.unicode());
        else
            return false;
    }
    if (c.empty() || c == "-" || c == "+" || c == "." || c == "-.") {
        value = 0;
        return true;
    }
    if (c.find_first_of("0123456789") == std::string::npos)
        return false;
    value = std::strtold(c.c_str(), nullptr);
    return true;
}

// How the edit writes a value of at most two decimals once it formats it: digit groups of three,
// no trailing zeros, empty for 0.
QString Formatted(long long hundredths, const NumberText::TFormatSettings& s)
{
    if (hundredths == 0)
        return QString();
    QString integer = QString::number(hundredths / 100);
    for (qsizetype at = integer.size() - 3; at > 0; at -= 3)
        integer.insert(at, Locale::ToQString(s.ThousandSeparator));
    QString fraction = QStringLiteral("%1").arg(hundredths % 100, 2, 10, QLatin1Char('0'));
    while (fraction.endsWith(u'0'))
        fraction.chop(1);
    return fraction.isEmpty() ? integer : integer + Locale::ToQString(s.DecimalSeparator) + fraction;
}

QString Number(long double v)
{
    return QString::number(static_cast<double>(v), 'g', 17);
}

QString CodePoints(const QString& text)
{
    QStringList points;
    for (const QChar c : text)
        points << (c.unicode() >= 0x20 && c.unicode() < 0x7F
                       ? QString(c)
                       : QStringLiteral("U+%1").arg(c.unicode(), 4, 16, QLatin1Char('0')));
    return points.join(u' ');
}

// Each character as one key press and release carrying it, as a keyboard sends it.
void TypeKeys(QWidget* widget, const QString& keys)
{
    for (const QChar c : keys) {
        Qt::Key key = Qt::Key_unknown;
        if (c == u'\b')
            key = Qt::Key_Backspace;
        else if (c.unicode() >= 0x20 && c.unicode() < 0x7F)
            key = static_cast<Qt::Key>(c.toUpper().unicode());
        QTest::sendKeyEvent(QTest::Press, widget, key, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, widget, key, QString(c), Qt::NoModifier);
    }
}

// What the window shows against what the rules give for these four values; empty when they
// agree. The markers never handled keep their start state and are left out.
QString Disagreement(TForm1& f, const ProfileInputs& values, const std::array<bool, kMarkerCount>& handled)
{
    QStringList problems;
    for (const TMarker& m : MarkersOf(f)) {
        const long double v = values[m.Kind];
        if (m.Edit->Value() != v)
            problems << QStringLiteral("%1 reads %2, expected %3")
                            .arg(m.Edit->objectName(), Number(m.Edit->Value()), Number(v));
        if (!handled[Index(m.Kind)])
            continue;
        const MarkerAssessment a = AssessMarker(m.Kind, v);
        if (m.Panel->CaptionColor() != CaptionColor(a.alert))
            problems << QStringLiteral("%1 caption %2 for %3")
                            .arg(m.Panel->objectName())
                            .arg(m.Panel->CaptionColor(), 0, 16)
                            .arg(Number(v));
        if (m.Low->Active() != a.lowLedBlinks || (m.High && m.High->Active() != a.highLedBlinks))
            problems << QStringLiteral("%1 lamps wrong for %2").arg(m.Panel->objectName(), Number(v));
        const int scale = Describe(m.Kind).scale;
        const int position = std::clamp(SliderPositionFor(v, scale), m.Slider->Min(), m.Slider->Max());
        if (m.Slider->value() != position)
            problems << QStringLiteral("%1 at %2, expected %3")
                            .arg(m.Slider->objectName())
                            .arg(m.Slider->value())
                            .arg(position);
    }
    if (std::find(handled.begin(), handled.end(), true) != handled.end()) {
        const ProfileFindings expected = AnalyserProfil(values);
        const std::array<std::tuple<FindingCategory, QString, QString, TLED*>, kCategoryCount> shown = {{
            {FindingCategory::fauxpo, f.label_fauxpo->Caption(), f.cat_fauxpo->Caption(), f.led_fauxpo},
            {FindingCategory::chromo, f.label_chromo->Caption(), f.cat_chromo->Caption(), f.led_chromo},
            {FindingCategory::malfo, f.label_malfo->Caption(), f.cat_malfo->Caption(), f.led_malfo},
            {FindingCategory::patho, f.label_patho->Caption(), f.cat_patho->Caption(), f.led_patho},
        }};
        for (const auto& [category, finding, action, led] : shown) {
            const CategoryFinding& e = expected[category];
            if (finding != QString::fromStdString(e.finding) || action != QString::fromStdString(e.action)
                || led->Active() != e.alert)
                problems << QStringLiteral("result panel %1 shows \"%2\" / \"%3\", expected \"%4\" / \"%5\"")
                                .arg(static_cast<int>(Index(category)))
                                .arg(finding, action, QString::fromStdString(e.finding),
                                     QString::fromStdString(e.action));
        }
    }
    return problems.join(QStringLiteral("; "));
}

// ---- The random values --------------------------------------------------------------------------

struct TValue {
    long long Hundredths; // the value times 100
    QString Keys;         // as typed, key by key
};

class TValues
{
public:
    TValues(unsigned seed, const NumberText::TFormatSettings& settings)
        : FRandom(seed)
        , FSettings(settings)
    {
    }

    int Pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(FRandom); }
    bool Chance(int percent) { return Pick(100) < percent; }

    TValue For(MarkerKind kind) { return kind == MarkerKind::triplo ? Denominator() : MoM(kind); }

private:
    // N from 1 to 99 999; the threshold 250, the slider's ends and their neighbours often.
    TValue Denominator()
    {
        static const int special[] = {249, 250, 251, 1, 2, 999, 1000, 1001, 4999, 5000, 5001, 99999, 700};
        int n = 0;
        if (Chance(40))
            n = special[Pick(std::size(special))];
        else if (Chance(50))
            n = 1 + Pick(5000);
        else
            n = 1 + Pick(99999);
        QString keys = QString::number(n);
        if (n >= 1000 && Chance(30)) // with its digit groups
            keys.insert(keys.size() - 3, Locale::ToQString(FSettings.ThousandSeparator));
        return {n * 100LL, keys};
    }

    // MoM from 0 to 9.99 with 0, 1 or 2 decimals; the marker's thresholds, their neighbours and
    // the halves between two slider positions often.
    TValue MoM(MarkerKind kind)
    {
        std::vector<int> special = {0, 1, 5, 9, 10, 14, 15, 16, 100, 125, 126, 135, 349, 350, 351, 999};
        const std::vector<int> thresholds = kind == MarkerKind::afp   ? std::vector<int>{50, 250}
                                            : kind == MarkerKind::hcg ? std::vector<int>{20, 50, 200}
                                                                      : std::vector<int>{20, 200};
        for (int t : thresholds)
            for (int d : {-10, -1, 0, 1, 10})
                special.push_back(t + d);
        int cents = 0;
        if (Chance(45)) {
            cents = special[static_cast<std::size_t>(Pick(static_cast<int>(special.size())))];
        } else {
            const int decimals = Pick(3);
            cents = Pick(1000);
            if (decimals == 0)
                cents -= cents % 100;
            else if (decimals == 1)
                cents -= cents % 10;
        }
        // The shortest text, sometimes with a trailing zero; the decimal key as "," or ".".
        QString keys = QString::number(cents / 100);
        QString fraction = QStringLiteral("%1").arg(cents % 100, 2, 10, QLatin1Char('0'));
        while (fraction.endsWith(u'0') && !(fraction.size() == 2 && Chance(15)))
            fraction.chop(1);
        if (!fraction.isEmpty() || Chance(5)) {
            QString decimal = Locale::ToQString(FSettings.DecimalSeparator);
            if (FSettings.ThousandSeparator != u"," && FSettings.ThousandSeparator != u"." && Chance(50))
                decimal = Chance(50) ? QStringLiteral(",") : QStringLiteral(".");
            if (keys == u"0" && !fraction.isEmpty() && Chance(10))
                keys.clear(); // ",5"
            keys += decimal + fraction;
        }
        return {cents, keys};
    }

    std::mt19937 FRandom;
    const NumberText::TFormatSettings FSettings;
};

struct TLocaleCase {
    const char* Name;
    NumberText::TFormatSettings Settings;
    QLocale Locale;
};

TLocaleCase LocaleNamed(const QString& name)
{
    if (name == u"fr")
        return {"fr", NumberText::FrenchFormatSettings(), QLocale(QLocale::French, QLocale::France)};
    return {"C", NumberText::CFormatSettings(), QLocale::c()};
}

} // namespace

class TestTyping : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void entriesAreJudgedAsShown_data();
    void entriesAreJudgedAsShown();
    void typedValuesAreJudgedAsTyped_data();
    void typedValuesAreJudgedAsTyped();

private:
    void Open(const TLocaleCase& locale);
    // "Initialiser les curseurs", its box closed.
    void Reset();

    std::unique_ptr<TForm1> F;
    QStringList FReports;
    Application::TErrorDisplay FPreviousDisplay;
};

void TestTyping::init()
{
    FReports.clear();
    FPreviousDisplay = Application::SetErrorDisplay([this](const QString& text) { FReports << text; });
}

void TestTyping::cleanup()
{
    F.reset();
    Application::SetErrorDisplay(FPreviousDisplay);
    QGuiApplication::clipboard()->clear();
}

void TestTyping::Open(const TLocaleCase& locale)
{
    QLocale::setDefault(locale.Locale);
    Locale::SetFormatSettings(locale.Settings);
    F = CreateMainWindow();
    F->show();
    F->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(F.get()));
}

void TestTyping::Reset()
{
    TBoxCloser closer;
    F->MenuEntries.value(QStringLiteral("InitialiserlesMoM1"))->trigger();
    QCOMPARE(closer.Boxes.size(), 1);
    // The desktop gives the keyboard back to the window once the box has closed.
    F->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(F.get()));
}

// Single entries after "Initialiser les curseurs" (700, 1, 1, 1), French locale. An entry
// is made into the edit (keys, a paste or the calculator), then Tab: the text shown then, the
// caption of the panel, and what the result panels find.
void TestTyping::entriesAreJudgedAsShown_data()
{
    QTest::addColumn<MarkerKind>("kind");
    QTest::addColumn<QString>("setup"); // keys typed first (then Tab), or empty
    QTest::addColumn<QString>("entry"); // "k:keys", "p:pasted", "c:calculator keys", "o:" open and cancel
    QTest::addColumn<QString>("shown"); // after Tab
    QTest::addColumn<TColor>("caption");
    QTest::addColumn<QString>("finding"); // of the first result panel with a finding, or "..."

    const QString arabicIndic = QString::fromUtf16(u"\u0661\u0662");
    using K = MarkerKind;
    // clang-format off
    QTest::newRow("0,14 typed into Estriol") << K::e3 << "" << "k:0,14" << "0,14" << kLow << "Ichtyose X";
    // clang-format off
    QTest::newRow("0,5 typed into AFP") << K::afp << "" << "k:0,5" << "0,5" << kLow << "Déficit congénital en AFP";
    QTest::newRow("2,46 typed into AFP") << K::afp << "" << "k:2,46" << "2,46" << kNormal << "...";
    QTest::newRow("2.46 typed into AFP") << K::afp << "" << "k:2.46" << "2,46" << kNormal << "...";
    QTest::newRow("1.2.3 pasted into AFP holding 2,5") << K::afp << "2,5" << "p:1.2.3" << "2,5" << kHigh
                                                        << "Métrorragies";
    QTest::newRow("2.46 pasted into AFP holding 2,5") << K::afp << "2,5" << "p:2.46" << "2,46" << kNormal << "...";
    QTest::newRow("2,495 pasted into AFP holding 1") << K::afp << "" << "p:2,495" << "1" << kNormal << "...";
    QTest::newRow("1E3 typed into the denominator: the mark refused") << K::triplo << "" << "k:1E3" << "13" << kLow
                                                                       << "Erreur de calcul";
    QTest::newRow("1E3 typed, then the calculator opened and cancelled") << K::triplo << "1E3" << "o:" << "13"
                                                                          << kLow << "Erreur de calcul";
    QTest::newRow("0 typed into the denominator") << K::triplo << "" << "k:0" << "" << kLow
                                                   << "Erreur de calcul";
    QTest::newRow("12000 typed into the denominator") << K::triplo << "" << "k:12000" << QString::fromUtf16(u"12\u202F000")
                                                       << kNormal << "...";
    QTest::newRow("Arabic-Indic digits typed into B-HCG") << K::hcg << "" << "k:" + arabicIndic << "1" << kNormal << "...";
    QTest::newRow("a value accepted from the calculator") << K::afp << "" << "c:*3\r" << "3" << kHigh << "Métrorragies";
    QTest::newRow("1/3 accepted from the calculator") << K::e3 << "" << "c:/3\r" << "0,33" << kNormal << "...";
    QTest::newRow("0,14 accepted from the calculator") << K::e3 << "" << "c:0,14\r" << "0,14" << kLow << "Ichtyose X";
    QTest::newRow("the calculator opened and cancelled on 2,46") << K::afp << "2,46" << "o:" << "2,46" << kNormal << "...";
    // clang-format on
    // clang-format on
}

void TestTyping::entriesAreJudgedAsShown()
{
    QFETCH(MarkerKind, kind);
    QFETCH(QString, setup);
    QFETCH(QString, entry);
    QFETCH(QString, shown);
    QFETCH(TColor, caption);
    QFETCH(QString, finding);

    const TLocaleCase locale = LocaleNamed(QStringLiteral("fr"));
    Open(locale);
    Reset();
    ProfileInputs values;
    values.N = 700;
    values.A = values.H = values.E = 1;
    const TMarker m = MarkersOf(*F)[Index(kind)];
    m.Edit->setFocus(Qt::TabFocusReason);
    if (!setup.isEmpty()) {
        TypeKeys(m.Edit, setup);
        QTest::keyClick(m.Edit, Qt::Key_Tab);
        m.Edit->setFocus(Qt::TabFocusReason);
    }
    QVERIFY(m.Edit->hasFocus());
    m.Edit->selectAll();
    m.Edit->Calculator()->CalcPanel()->SetKeyPressPauseMs(0);
    const QString what = entry.mid(2);
    if (entry.startsWith(u"k:")) {
        TypeKeys(m.Edit, what);
    } else if (entry.startsWith(u"p:")) {
        QGuiApplication::clipboard()->setText(what);
        QTest::keyClick(m.Edit, Qt::Key_V, Qt::ControlModifier);
    } else if (entry.startsWith(u"c:")) {
        QTest::keyClick(m.Edit, Qt::Key_Down, Qt::AltModifier);
        QVERIFY(m.Edit->PopupVisible());
        TypeKeys(m.Edit, what);
        QVERIFY(!m.Edit->PopupVisible());
    } else {
        QTest::keyClick(m.Edit, Qt::Key_Down, Qt::AltModifier);
        QVERIFY(m.Edit->PopupVisible());
        QTest::keyClick(m.Edit, Qt::Key_Escape);
        QVERIFY(!m.Edit->PopupVisible());
    }
    // Before and after Tab alike, the edit reads as the number it shows, and that number is the
    // one the panel and the result panels judge.
    for (const bool left : {false, true}) {
        if (left)
            QTest::keyClick(m.Edit, Qt::Key_Tab);
        long double v = 0;
        QVERIFY2(ShownNumber(m.Edit->text(), locale.Settings, v), qPrintable(CodePoints(m.Edit->text())));
        values[kind] = v;
        std::array<bool, kMarkerCount> handled;
        handled.fill(true);
        const QString problems = Disagreement(*F, values, handled);
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
    }
    QCOMPARE(m.Edit->text(), shown);
    QCOMPARE(m.Panel->CaptionColor(), caption);
    QString first = QStringLiteral("...");
    for (const QString& f :
         {F->label_fauxpo->Caption(), F->label_chromo->Caption(), F->label_malfo->Caption(), F->label_patho->Caption()})
        if (first == u"..." && !f.isEmpty() && f != u"...")
            first = f;
    QCOMPARE(first, finding);
    QCOMPARE(FReports, QStringList());
}

void TestTyping::typedValuesAreJudgedAsTyped_data()
{
    QTest::addColumn<QString>("locale");
    QTest::newRow("fr") << "fr";
    QTest::newRow("C") << "C";
}

void TestTyping::typedValuesAreJudgedAsTyped()
{
    QFETCH(QString, locale);
    const TLocaleCase l = LocaleNamed(locale);
    Open(l);
    const unsigned seed = static_cast<unsigned>(EnvInt("SEROLIS_TYPING_SEED", static_cast<int>(kDefaultSeed)))
                          + (locale == u"C" ? 1u : 0u);
    const int count = EnvInt("SEROLIS_TYPING_VALUES", kDefaultValuesPerLocale);
    TValues random(seed, l.Settings);
    const auto markers = MarkersOf(*F);
    for (const TMarker& m : markers)
        m.Edit->Calculator()->CalcPanel()->SetKeyPressPauseMs(0);

    // What the test put into each marker, and whether its panel has been handled yet.
    ProfileInputs values; // the edits hold 0 at start
    std::array<bool, kMarkerCount> handled{};
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < count; ++i) {
        // A random slider state: some sliders moved, as a user drags them.
        for (const TMarker& m : markers) {
            if (!random.Chance(30))
                continue;
            const int p = m.Slider->Min() + random.Pick(m.Slider->Max() - m.Slider->Min() + 1);
            if (p != m.Slider->value()) {
                const QString before = m.Edit->text();
                m.Slider->setValue(p);
                values[m.Kind] = static_cast<long double>(p) / Describe(m.Kind).scale;
                // The value the edit already shows changes nothing (0 MoM over the empty start).
                if (m.Edit->text() != before)
                    handled[Index(m.Kind)] = true;
            }
        }
        const TMarker& m = markers[static_cast<std::size_t>(random.Pick(kMarkerCount))];
        const TValue value = random.For(m.Kind);
        QString keys = value.Keys;
        if (random.Chance(10)) // a slip corrected, before the last key
            keys.insert(random.Pick(static_cast<int>(keys.size())), QStringLiteral("7\b"));
        const QString context = QStringLiteral("seed %1 (%2), value #%3: keys \"%4\" typed into %5 from sliders "
                                               "%6/%7/%8/%9")
                                    .arg(seed)
                                    .arg(locale)
                                    .arg(i)
                                    .arg(CodePoints(keys), m.Edit->objectName())
                                    .arg(F->Track_triplo->value())
                                    .arg(F->Track_afp->value())
                                    .arg(F->Track_hcg->value())
                                    .arg(F->Track_E3->value());

        m.Edit->setFocus(Qt::TabFocusReason);
        m.Edit->selectAll();
        for (qsizetype k = 0; k < keys.size(); ++k) {
            TypeKeys(m.Edit, keys.mid(k, 1));
            // After every key: the text shows a number, and that number is judged.
            long double shown = 0;
            if (!ShownNumber(m.Edit->text(), l.Settings, shown))
                QFAIL(qPrintable(QStringLiteral("%1: after key %2 the edit shows \"%3\", no number")
                                     .arg(context)
                                     .arg(k)
                                     .arg(CodePoints(m.Edit->text()))));
            values[m.Kind] = shown;
            handled[Index(m.Kind)] = true;
            const QString problems = Disagreement(*F, values, handled);
            if (!problems.isEmpty())
                QFAIL(qPrintable(QStringLiteral("%1: after key %2 (\"%3\"): %4")
                                     .arg(context)
                                     .arg(k)
                                     .arg(CodePoints(m.Edit->text()), problems)));
        }
        const long double typed = static_cast<long double>(value.Hundredths) / 100;
        if (values[m.Kind] != typed)
            QFAIL(qPrintable(QStringLiteral("%1: the edit shows \"%2\" (%3), not the typed %4")
                                 .arg(context, CodePoints(m.Edit->text()), Number(values[m.Kind]), Number(typed))));

        QTest::keyClick(m.Edit, Qt::Key_Tab);
        const QString formatted = Formatted(value.Hundredths, l.Settings);
        if (m.Edit->text() != formatted)
            QFAIL(qPrintable(QStringLiteral("%1: after Tab the edit shows \"%2\", expected \"%3\"")
                                 .arg(context, CodePoints(m.Edit->text()), CodePoints(formatted))));
        const QString problems = Disagreement(*F, values, handled);
        if (!problems.isEmpty())
            QFAIL(qPrintable(QStringLiteral("%1: after Tab: %2").arg(context, problems)));
    }
    QVERIFY2(FReports.isEmpty(), qPrintable(FReports.join(u'\n')));
    qInfo("%d values typed in %lld ms", count, static_cast<long long>(clock.elapsed()));
}

int main(int argc, char* argv[])
{
    TSerolisApplication application(argc, argv);
    TestTyping test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_typing.moc"
