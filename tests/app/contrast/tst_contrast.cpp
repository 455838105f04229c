// Every text of the main window against what it is drawn on, measured in the window's own
// pixels, under palettes light, dark and high-contrast: each must reach 4.5:1. The same binary
// also runs under the desktop's GTK 3 theme (SEROLIS_DESKTOP_PALETTE names the theme it expects),
// where the palette is the one the platform gives. SEROLIS_CONTRAST_SHOTS=<folder> keeps the
// pictures measured.

#include "Calc.h"
#include "FormatSettings.h"
#include "SerolisApplication.h"
#include "Unit1.h"

#include <QAction>
#include <QDir>
#include <QFontMetrics>
#include <QHash>
#include <QPalette>
#include <QtTest>
#include <memory>

namespace {

struct TPaletteColors {
    QColor Window, WindowText, Base, Text, Button, ButtonText, Highlight, HighlightedText, ToolTipBase, ToolTipText;
};

QPalette MakePalette(const TPaletteColors& c)
{
    QPalette p(c.Button, c.Window);
    const std::pair<QPalette::ColorRole, QColor> roles[] = {
        {QPalette::Window, c.Window},       {QPalette::WindowText, c.WindowText},
        {QPalette::Base, c.Base},           {QPalette::Text, c.Text},
        {QPalette::Button, c.Button},       {QPalette::ButtonText, c.ButtonText},
        {QPalette::Highlight, c.Highlight}, {QPalette::HighlightedText, c.HighlightedText},
        {QPalette::ToolTipBase, c.ToolTipBase}, {QPalette::ToolTipText, c.ToolTipText},
    };
    for (const auto& [role, color] : roles)
        p.setColor(role, color);
    return p;
}

// A dark palette in which the tooltip pair is dark too, so that the blue actions meet a dark info
// background; and a high-contrast palette, white on black with a cyan accent.
const QPalette kDark = MakePalette({QColor(0x35, 0x35, 0x35), QColor(0xf0, 0xf0, 0xf0), QColor(0x24, 0x24, 0x24),
                                    QColor(0xf0, 0xf0, 0xf0), QColor(0x35, 0x35, 0x35), QColor(0xf0, 0xf0, 0xf0),
                                    QColor(0x2a, 0x82, 0xda), QColor(0xff, 0xff, 0xff), QColor(0x2b, 0x2b, 0x2b),
                                    QColor(0xf0, 0xf0, 0xf0)});
const QPalette kHighContrast = MakePalette({Qt::black, Qt::white, Qt::black, Qt::white, Qt::black, Qt::white,
                                            QColor(0x1a, 0xeb, 0xff), Qt::black, Qt::black, QColor(0xff, 0xff, 0x00)});

// Accents as desktops let users pick them, on Qt's default palette or on the dark one: the warm and
// near-black ones that could pass for an alert, and the usual blues, greens, purples and greys.
struct TAccent {
    const char* Name;
    QColor Highlight;
    bool Dark;
};

const TAccent kAccents[] = {
    {"red accent", QColor(0xee, 0x00, 0x00), false},
    {"orange accent", QColor(0xba, 0x5d, 0x00), false},
    {"dark grey accent", QColor(0x20, 0x20, 0x20), false},
    {"pink accent", QColor(0xe9, 0x3d, 0x58), false},
    {"amber accent", QColor(0xf5, 0xc2, 0x11), false},
    {"navy accent", QColor(0x00, 0x00, 0x80), false},
    {"red accent, dark", QColor(0xc0, 0x1c, 0x28), true},
    {"Breeze blue accent", QColor(0x3d, 0xae, 0xe9), false},
    {"Adwaita blue accent", QColor(0x35, 0x84, 0xe4), false},
    {"Adwaita-dark blue accent, dark", QColor(0x15, 0x53, 0x9e), true},
    {"green accent", QColor(0x26, 0xa2, 0x69), false},
    {"purple accent", QColor(0x92, 0x6e, 0xe4), false},
    {"light grey accent", QColor(0xc0, 0xc0, 0xc0), false},
};

enum TState { kStart, kNormalValues, kT21, kHigh, kLow, kVeryLow };

// The values of each state, in the order triplo, AFP, hCG, estriol; the start state sets none.
struct TStateValues {
    TState State;
    const char* Name;
    double Values[4];
};

const TStateValues kStates[] = {
    {kStart, "start", {}},
    {kNormalValues, "normal values", {700, 1, 1, 1}},
    {kT21, "T21", {}},
    {kHigh, "high values", {5000, 3, 3, 3}},
    {kLow, "low values", {100, 0.4, 0.4, 0.1}},
    {kVeryLow, "very low hCG", {700, 1, 0.1, 1}},
};

struct TMeasured {
    QColor Ground;
    QColor Ink;
    double Ratio = 1;
};

// The ground is the commonest colour of the text's rectangle; the ink, its pixel that stands out
// most from the ground (glyph stems are drawn in the full text colour).
TMeasured Measure(const QImage& image, const QRect& rect)
{
    QHash<QRgb, int> counts;
    const QRect inside = rect & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            ++counts[image.pixel(x, y)];
    TMeasured m;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            m.Ground = QColor::fromRgb(it.key());
        }
    m.Ink = m.Ground;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        const double ratio = ContrastRatio(QColor::fromRgb(it.key()), m.Ground);
        if (ratio > m.Ratio) {
            m.Ratio = ratio;
            m.Ink = QColor::fromRgb(it.key());
        }
    }
    return m;
}

struct TText {
    QString Name;
    QString Shown;
    QRect Rect; // in the window
};

QRect In(const QWidget* widget, const QRect& rect, const QWidget* window)
{
    return rect.translated(widget->mapTo(window, QPoint(0, 0)));
}

QList<TText> TextsOf(const TForm1& f)
{
    QList<TText> texts;
    for (TCaptionPanel* panel : {f.panel_triplo, f.panel_afp, f.panel_hcg, f.panel_E3, f.panel_fauxpo,
                                 f.panel_chromo, f.panel_malfo, f.panel_patho}) {
        // Every bar: the desktop's caption colour and the window's own (the designed blue, the
        // alerts' red, orange and black) alike. The caption text runs from after the icon for its own advance, within the bar.
        const QRect bar = panel->CaptionBarRect().ToQRect().translated(panel->ClientOrigin());
        const int left = bar.left() + TCaptionPanel::kCaptionTextOffsetPx + panel->IconSize(bar.height()).width() + 2;
        const int width = QFontMetrics(panel->CaptionFont()).horizontalAdvance(panel->Caption());
        texts.append({panel->objectName() + QStringLiteral(" caption"), panel->Caption(),
                      In(panel, QRect(left, bar.top(), width, bar.height()), &f)});
    }
    const QList<std::pair<QWidget*, QString>> labels = {
        {f.label_fauxpo, f.label_fauxpo->Caption()}, {f.cat_fauxpo, f.cat_fauxpo->Caption()},
        {f.label_chromo, f.label_chromo->Caption()}, {f.cat_chromo, f.cat_chromo->Caption()},
        {f.label_malfo, f.label_malfo->Caption()},   {f.cat_malfo, f.cat_malfo->Caption()},
        {f.label_patho, f.label_patho->Caption()},   {f.cat_patho, f.cat_patho->Caption()},
    };
    for (const auto& [label, caption] : labels)
        texts.append({label->objectName(), caption, In(label, label->rect(), &f)});
    for (TCalcEdit* edit : {f.edit_triplo, f.edit_afp, f.edit_hcg, f.edit_E3})
        texts.append({edit->objectName(), edit->DisplayText(), In(edit, edit->FormattingRect(), &f)});
    return texts;
}

// The window as shown once every pending paint has run: the link labels take their height at
// their first paint and are drawn at the next.
QImage Shot(QWidget& window)
{
    window.grab();
    QCoreApplication::processEvents();
    return window.grab().toImage();
}

} // namespace

class TestContrast : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void windowTextsRead_data();
    void windowTextsRead();
    void calculatorKeysRead_data();
    void calculatorKeysRead();
    void normalNeverLooksLikeAnAlert_data();
    void normalNeverLooksLikeAnAlert();

private:
    void AddPaletteRows(bool withStates);
    QStringList Palettes() const;
    std::unique_ptr<TForm1> WindowIn(const QString& palette);
    static void Enter(TForm1& form, TState state);
    QString FDesktop;
    QPalette FPlatformPalette;
};

void TestContrast::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    Locale::SetFormatSettings(NumberText::FrenchFormatSettings());
    FDesktop = qEnvironmentVariable("SEROLIS_DESKTOP_PALETTE");
    FPlatformPalette = QApplication::palette();
    if (FDesktop.endsWith(QLatin1String(":dark"))) {
        // Where the fault was seen: a window text near white while the info background stays light.
        QVERIFY2(FPlatformPalette.color(QPalette::WindowText).lightnessF() > 0.8,
                 "the desktop's dark theme did not load: is the GTK 3 platform theme installed?");
    }
}

QStringList TestContrast::Palettes() const
{
    if (!FDesktop.isEmpty())
        return {FDesktop};
    QStringList palettes{QStringLiteral("Qt default"), QStringLiteral("dark"), QStringLiteral("high contrast")};
    for (const TAccent& accent : kAccents)
        palettes << QLatin1String(accent.Name);
    return palettes;
}

void TestContrast::AddPaletteRows(bool withStates)
{
    QTest::addColumn<QString>("palette");
    QTest::addColumn<int>("state");
    for (const QString& palette : Palettes()) {
        if (!withStates) {
            QTest::newRow(qPrintable(palette)) << palette << int(kStart);
            continue;
        }
        for (const TStateValues& state : kStates)
            QTest::newRow(qPrintable(palette + QStringLiteral(", ") + QLatin1String(state.Name)))
                << palette << int(state.State);
    }
}

std::unique_ptr<TForm1> TestContrast::WindowIn(const QString& palette)
{
    QPalette chosen = FPlatformPalette;
    if (palette == QLatin1String("dark"))
        chosen = kDark;
    else if (palette == QLatin1String("high contrast"))
        chosen = kHighContrast;
    for (const TAccent& accent : kAccents)
        if (palette == QLatin1String(accent.Name)) {
            // As a desktop sets an accent: its selection colour, in every colour group.
            chosen = accent.Dark ? kDark : FPlatformPalette;
            chosen.setColor(QPalette::Highlight, accent.Highlight);
        }
    QApplication::setPalette(chosen);
    auto form = CreateMainWindow();
    form->show();
    return form;
}

void TestContrast::Enter(TForm1& form, TState state)
{
    if (state == kT21) {
        form.MenuEntries.value(QStringLiteral("T21"))->trigger();
        QCOMPARE(form.label_chromo->Caption(), QStringLiteral("T21"));
        return;
    }
    for (const TStateValues& values : kStates)
        if (values.State == state && state != kStart) {
            TCalcEdit* edits[] = {form.edit_triplo, form.edit_afp, form.edit_hcg, form.edit_E3};
            for (int i = 0; i < 4; ++i)
                edits[i]->SetValue(values.Values[i]);
        }
}

void TestContrast::windowTextsRead_data()
{
    AddPaletteRows(true);
}

void TestContrast::windowTextsRead()
{
    QFETCH(QString, palette);
    QFETCH(int, state);
    const std::unique_ptr<TForm1> f = WindowIn(palette);
    Enter(*f, TState(state));
    if (state == kNormalValues)
        QCOMPARE(f->panel_afp->CaptionColor(), clActiveCaption);
    const QImage shot = Shot(*f);
    // SEROLIS_CONTRAST_SHOTS=<folder> keeps each picture, to be looked at.
    if (const QString folder = qEnvironmentVariable("SEROLIS_CONTRAST_SHOTS"); !folder.isEmpty())
        shot.save(QDir(folder).filePath(QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-') + ".png"));

    QStringList unreadable, report;
    for (const TText& text : TextsOf(*f)) {
        if (text.Shown.trimmed().isEmpty())
            continue;
        const TMeasured m = Measure(shot, text.Rect);
        const QString line = QStringLiteral("%1 \"%2\": %3 on %4, %5:1")
                                 .arg(text.Name, text.Shown, m.Ink.name(), m.Ground.name())
                                 .arg(m.Ratio, 0, 'f', 2);
        if (m.Ratio < kReadableContrast)
            unreadable << line;
        if (text.Name.startsWith(QLatin1String("label_")) || text.Name.startsWith(QLatin1String("cat_")))
            report << line;
    }
    if (state == kT21)
        qInfo().noquote() << palette << "findings and actions after T21:\n  " + report.join(QStringLiteral("\n  "));
    QApplication::setPalette(FPlatformPalette);
    QVERIFY2(unreadable.isEmpty(), qPrintable(unreadable.join(QStringLiteral("; "))));
}

void TestContrast::calculatorKeysRead_data()
{
    AddPaletteRows(false);
}

void TestContrast::calculatorKeysRead()
{
    QFETCH(QString, palette);
    const std::unique_ptr<TForm1> f = WindowIn(palette);
    QWidget* calculator = f->edit_afp->Calculator();
    calculator->ensurePolished();
    const QImage shot = calculator->grab().toImage();
    QStringList unreadable;
    int keys = 0;
    for (TSpeedButton* key : calculator->findChildren<TSpeedButton*>()) {
        if (key->Caption().isEmpty() || !key->isVisibleTo(calculator))
            continue;
        ++keys;
        const TMeasured m = Measure(shot, In(key, key->rect().adjusted(2, 2, -2, -2), calculator));
        if (m.Ratio < kReadableContrast)
            unreadable << QStringLiteral("\"%1\": %2 on %3, %4:1")
                              .arg(key->Caption(), m.Ink.name(), m.Ground.name())
                              .arg(m.Ratio, 0, 'f', 2);
    }
    QApplication::setPalette(FPlatformPalette);
    QVERIFY(keys >= 20);
    QVERIFY2(unreadable.isEmpty(), qPrintable(unreadable.join(QStringLiteral("; "))));
}

void TestContrast::normalNeverLooksLikeAnAlert_data()
{
    AddPaletteRows(false);
}

void TestContrast::normalNeverLooksLikeAnAlert()
{
    // Each bar in each of its states, measured as painted: the alerts in their own colours, and a
    // normal value in a colour that none of them can be taken for.
    QFETCH(QString, palette);
    struct TSeen {
        QString Panel;
        QString State;
        QColor Bar;
    };
    QList<TSeen> normal, alerts;
    const std::pair<TState, QList<std::pair<const char*, QColor>>> expected[] = {
        {kNormalValues, {}},
        {kHigh, {{"panel_afp", Qt::red}, {"panel_hcg", Qt::red}, {"panel_E3", Qt::red}}},
        {kLow, {{"panel_triplo", QColor(0xff, 0x80, 0x00)}, {"panel_afp", QColor(0xff, 0x80, 0x00)},
                {"panel_hcg", QColor(0xff, 0x80, 0x00)}, {"panel_E3", QColor(0xff, 0x80, 0x00)}}},
        {kVeryLow, {{"panel_hcg", Qt::black}}},
    };
    for (const auto& [state, alerting] : expected) {
        const std::unique_ptr<TForm1> f = WindowIn(palette);
        Enter(*f, state);
        const QImage shot = Shot(*f);
        for (TCaptionPanel* panel : {f->panel_triplo, f->panel_afp, f->panel_hcg, f->panel_E3}) {
            const QRect bar = In(panel, panel->CaptionBarRect().ToQRect().translated(panel->ClientOrigin()), f.get());
            const QColor shown = Measure(shot, bar).Ground;
            const auto alert = std::find_if(alerting.begin(), alerting.end(), [&](const auto& entry) {
                return panel->objectName() == QLatin1String(entry.first);
            });
            const QString name = QLatin1String(kStates[state].Name);
            if (alert == alerting.end()) {
                normal.append({panel->objectName(), name, shown});
                continue;
            }
            QVERIFY2(shown == alert->second, qPrintable(QStringLiteral("%1, %2: bar %3, not %4").arg(
                                                  panel->objectName(), name, shown.name(), alert->second.name())));
            alerts.append({panel->objectName(), name, shown});
        }
    }
    QApplication::setPalette(FPlatformPalette);
    QVERIFY(!normal.isEmpty() && !alerts.isEmpty());
    // Apart from the alert colours by more than ten times the least difference OKLab tells (0.02).
    constexpr double kApart = 0.2;
    for (const TSeen& seen : normal) {
        QVERIFY2(!MayPassForAlertColor(seen.Bar), qPrintable(QStringLiteral("%1, %2: normal in %3").arg(
                                                      seen.Panel, seen.State, seen.Bar.name())));
        for (const TSeen& alert : alerts) {
            const TOkLab a = ToOkLab(seen.Bar), b = ToOkLab(alert.Bar);
            const double apart = std::hypot(a.L - b.L, a.A - b.A, a.B - b.B);
            QVERIFY2(apart > kApart, qPrintable(QStringLiteral("%1 normal %2 and %3 %4 %5: %6 apart").arg(
                                         seen.Panel, seen.Bar.name(), alert.Panel, alert.State, alert.Bar.name())
                                                    .arg(apart, 0, 'f', 3)));
        }
    }
    qInfo().noquote() << palette << "normal bars:" << normal.front().Bar.name() << normal.back().Bar.name();
}

int main(int argc, char* argv[])
{
    TSerolisApplication application(argc, argv);
    TestContrast test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_contrast.moc"
