// Every text of the main window and of the help window (the manual's lines and links) against
// what it is drawn on, measured in the windows' own pixels, under palettes light, dark and
// high-contrast: each must reach 4.5:1. The same binary
// also runs under the desktop's GTK 3 theme (SEROLIS_DESKTOP_PALETTE names the theme it expects),
// where the palette is the one the platform gives. SEROLIS_CONTRAST_SHOTS=<folder> keeps the
// pictures measured.

#include "Calc.h"
#include "FormatSettings.h"
#include "HelpWindow.h"
#include "SerolisApplication.h"
#include "Unit1.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QDir>
#include <QFontMetrics>
#include <QHash>
#include <QPalette>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextLayout>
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
        {QPalette::Window, c.Window},
        {QPalette::WindowText, c.WindowText},
        {QPalette::Base, c.Base},
        {QPalette::Text, c.Text},
        {QPalette::Button, c.Button},
        {QPalette::ButtonText, c.ButtonText},
        {QPalette::Highlight, c.Highlight},
        {QPalette::HighlightedText, c.HighlightedText},
        {QPalette::ToolTipBase, c.ToolTipBase},
        {QPalette::ToolTipText, c.ToolTipText},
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
    for (TCaptionPanel* panel : {f.panel_triplo, f.panel_afp, f.panel_hcg, f.panel_E3, f.panel_fauxpo, f.panel_chromo,
                                 f.panel_malfo, f.panel_patho}) {
        // Every bar: the desktop's caption colour and the window's own (the designed blue, the
        // alerts' red, orange and black) alike. The caption text runs from after the icon for its own advance, within
        // the bar.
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
    void helpWindowTextsRead_data();
    void helpWindowTextsRead();

private:
    void AddPaletteRows(bool withStates);
    QStringList Palettes() const;
    void UsePalette(const QString& palette);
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

void TestContrast::UsePalette(const QString& palette)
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
}

std::unique_ptr<TForm1> TestContrast::WindowIn(const QString& palette)
{
    UsePalette(palette);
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
        {kLow,
         {{"panel_triplo", QColor(0xff, 0x80, 0x00)},
          {"panel_afp", QColor(0xff, 0x80, 0x00)},
          {"panel_hcg", QColor(0xff, 0x80, 0x00)},
          {"panel_E3", QColor(0xff, 0x80, 0x00)}}},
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
            QVERIFY2(shown == alert->second,
                     qPrintable(QStringLiteral("%1, %2: bar %3, not %4")
                                    .arg(panel->objectName(), name, shown.name(), alert->second.name())));
            alerts.append({panel->objectName(), name, shown});
        }
    }
    QApplication::setPalette(FPlatformPalette);
    QVERIFY(!normal.isEmpty() && !alerts.isEmpty());
    // Apart from the alert colours by more than ten times the least difference OKLab tells (0.02).
    constexpr double kApart = 0.2;
    for (const TSeen& seen : normal) {
        QVERIFY2(!MayPassForAlertColor(seen.Bar),
                 qPrintable(QStringLiteral("%1, %2: normal in %3").arg(seen.Panel, seen.State, seen.Bar.name())));
        for (const TSeen& alert : alerts) {
            const TOkLab a = ToOkLab(seen.Bar), b = ToOkLab(alert.Bar);
            const double apart = std::hypot(a.L - b.L, a.A - b.A, a.B - b.B);
            QVERIFY2(apart > kApart,
                     qPrintable(QStringLiteral("%1 normal %2 and %3 %4 %5: %6 apart")
                                    .arg(seen.Panel, seen.Bar.name(), alert.Panel, alert.State, alert.Bar.name())
                                    .arg(apart, 0, 'f', 3)));
        }
    }
    qInfo().noquote() << palette << "normal bars:" << normal.front().Bar.name() << normal.back().Bar.name();
}

// ---- The help window --------------------------------------------------------------------------

namespace {

// A piece of the manual measured on its own: a line of text, or the part of a line that a link
// takes (a line holding a link is measured whole too, where its plain text sets the ink).
struct TManualPiece {
    QString Name;
    int Start = 0; // document positions, within one line
    int End = 0;
};

QList<TManualPiece> ManualPieces(const QTextDocument& document)
{
    QList<TManualPiece> pieces;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        for (int i = 0; layout && i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            const int start = block.position() + line.textStart();
            const int end = start + line.textLength();
            const QString text = block.text().mid(line.textStart(), line.textLength());
            if (text.trimmed().isEmpty())
                continue;
            pieces.append({QStringLiteral("\"%1\"").arg(text.trimmed()), start, end});
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment f = it.fragment();
                const int from = std::max(start, f.position());
                const int to = std::min(end, f.position() + f.length());
                if (f.charFormat().isAnchor() && from < to)
                    pieces.append(
                        {QStringLiteral("link \"%1\"").arg(document.toPlainText().mid(from, to - from)), from, to});
            }
        }
    }
    return pieces;
}

// Where a piece is shown in the browser's viewport now.
QRect PieceRect(const QTextBrowser& browser, const TManualPiece& piece)
{
    QTextCursor cursor(browser.document());
    cursor.setPosition(piece.Start);
    const QRect caret = browser.cursorRect(cursor);
    const QTextBlock block = cursor.block();
    const QTextLine line = block.layout()->lineForTextPosition(piece.Start - block.position());
    const qreal from = line.cursorToX(piece.Start - block.position());
    const qreal to = line.cursorToX(piece.End - block.position());
    return QRect(caret.left(), caret.top(), qRound(to - from), qRound(line.height()));
}

} // namespace

void TestContrast::helpWindowTextsRead_data()
{
    AddPaletteRows(false);
}

// Every line of the manual and every link in it against its ground, in the help window's own
// pixels, page by page; and the window's button.
void TestContrast::helpWindowTextsRead()
{
    QFETCH(QString, palette);
    // The manual opened on the desktop's palette follows a change of palette while it is open.
    const std::unique_ptr<TForm1> f = WindowIn(FDesktop.isEmpty() ? QStringLiteral("Qt default") : palette);
    f->MenuEntries.value(QStringLiteral("Aide1"))->trigger();
    THelpWindow* help = f->findChild<THelpWindow*>();
    QVERIFY(help && help->isVisible());
    UsePalette(palette);
    QTextBrowser* browser = help->Browser();
    QScrollBar* bar = browser->verticalScrollBar();
    // The browser lays the text out as far as it is shown; the pieces need all of it.
    browser->document()->documentLayout()->documentSize();
    bar->setValue(bar->maximum());
    const QList<TManualPiece> pieces = ManualPieces(*browser->document());
    QVector<bool> measured(pieces.size(), false);
    QStringList unreadable;
    double worstLink = 21;
    for (int value = 0;; value += bar->pageStep() / 2) {
        bar->setValue(value);
        const QImage shot = Shot(*browser->viewport());
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            const QRect rect = PieceRect(*browser, pieces[i]);
            if (measured[i] || !browser->viewport()->rect().contains(rect))
                continue;
            measured[i] = true;
            const TMeasured m = Measure(shot, rect);
            if (pieces[i].Name.startsWith(QLatin1String("link")))
                worstLink = std::min(worstLink, m.Ratio);
            if (m.Ratio < kReadableContrast)
                unreadable << QStringLiteral("%1: %2 on %3, %4:1")
                                  .arg(pieces[i].Name, m.Ink.name(), m.Ground.name())
                                  .arg(m.Ratio, 0, 'f', 2);
        }
        if (bar->value() >= bar->maximum())
            break;
    }
    QCOMPARE(measured.count(false), 0);
    // The page is the desktop's ground for text, as it is now.
    QCOMPARE(Measure(Shot(*browser->viewport()), browser->viewport()->rect()).Ground.name(),
             QApplication::palette().color(QPalette::Active, QPalette::Base).name());
    QVERIFY(worstLink < 21); // links were among what was measured
    qInfo().noquote() << palette
                      << QStringLiteral("help window: %1 pieces, the faintest link at %2:1")
                             .arg(pieces.size())
                             .arg(worstLink, 0, 'f', 2);
    QPushButton* close = help->CloseButton();
    const TMeasured button = Measure(Shot(*help), In(close, close->rect().adjusted(4, 4, -4, -4), help));
    if (button.Ratio < kReadableContrast)
        unreadable << QStringLiteral("button \"%1\": %2 on %3, %4:1")
                          .arg(close->text(), button.Ink.name(), button.Ground.name())
                          .arg(button.Ratio, 0, 'f', 2);
    if (const QString folder = qEnvironmentVariable("SEROLIS_CONTRAST_SHOTS"); !folder.isEmpty()) {
        bar->setValue(0);
        Shot(*help).save(
            QDir(folder).filePath(QStringLiteral("help-") + QString(palette).replace(u' ', u'-') + ".png"));
    }
    QApplication::setPalette(FPlatformPalette);
    QVERIFY2(unreadable.isEmpty(), qPrintable(unreadable.join(QStringLiteral("; "))));
}

int main(int argc, char* argv[])
{
    TSerolisApplication application(argc, argv);
    TestContrast test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_contrast.moc"
