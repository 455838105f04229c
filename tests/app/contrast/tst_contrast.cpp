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

enum TState { kStart, kNormalValues, kT21 };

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
        // The alert bars (red, orange, black) and the designed blue are the window's own colours
        // with its own caption texts: no desktop colour takes part there.
        if (!IsSystemColor(panel->CaptionColor()))
            continue;
        // The caption text runs from after the icon for its own advance, within the bar.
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

private:
    void AddPaletteRows(bool withStates);
    std::unique_ptr<TForm1> WindowIn(const QString& palette);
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

void TestContrast::AddPaletteRows(bool withStates)
{
    QTest::addColumn<QString>("palette");
    QTest::addColumn<int>("state");
    const QStringList palettes = FDesktop.isEmpty()
                                     ? QStringList{QStringLiteral("Qt default"), QStringLiteral("dark"),
                                                   QStringLiteral("high contrast")}
                                     : QStringList{FDesktop};
    const std::pair<TState, const char*> states[] = {{kStart, "start"}, {kNormalValues, "normal values"},
                                                     {kT21, "T21"}};
    for (const QString& palette : palettes) {
        if (!withStates) {
            QTest::newRow(qPrintable(palette)) << palette << int(kStart);
            continue;
        }
        for (const auto& [state, name] : states)
            QTest::newRow(qPrintable(palette + QStringLiteral(", ") + QLatin1String(name))) << palette << int(state);
    }
}

std::unique_ptr<TForm1> TestContrast::WindowIn(const QString& palette)
{
    if (palette == QLatin1String("dark"))
        QApplication::setPalette(kDark);
    else if (palette == QLatin1String("high contrast"))
        QApplication::setPalette(kHighContrast);
    else
        QApplication::setPalette(FPlatformPalette);
    auto form = CreateMainWindow();
    form->show();
    return form;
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
    if (state == kNormalValues) {
        f->edit_triplo->SetValue(700);
        for (TCalcEdit* edit : {f->edit_afp, f->edit_hcg, f->edit_E3})
            edit->SetValue(1);
        QCOMPARE(f->panel_afp->CaptionColor(), clActiveCaption);
    } else if (state == kT21) {
        f->MenuEntries.value(QStringLiteral("T21"))->trigger();
        QCOMPARE(f->label_chromo->Caption(), QStringLiteral("T21"));
    }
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

int main(int argc, char* argv[])
{
    TSerolisApplication application(argc, argv);
    TestContrast test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_contrast.moc"
