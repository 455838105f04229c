// The rules that keep texts readable where desktop colours meet the window's own: contrast as
// WCAG 2.1 measures it, the least move of a colour's lightness, text roles paired with their
// backgrounds.

#include "Colors.h"

#include <QApplication>
#include <QPalette>
#include <QtTest>

namespace {

double Worst(const QColor& color, const QList<QColor>& others)
{
    double worst = 21;
    for (const QColor& other : others)
        worst = std::min(worst, ContrastRatio(color, other));
    return worst;
}

QColor Lightness(const QColor& color, double lightness)
{
    QColor hsl = color.toHsl();
    return QColor::fromHslF(hsl.hslHueF(), hsl.hslSaturationF(), static_cast<float>(lightness)).toRgb();
}

} // namespace

class TestColors : public QObject
{
    Q_OBJECT

private slots:
    void contrastRatioFollowsWcag_data();
    void contrastRatioFollowsWcag();
    void readableAgainstMovesLightnessLeast_data();
    void readableAgainstMovesLightnessLeast();
    void desktopTextsTakeTheirBackgroundsPair();
    void fixedColoursNeverMove();
    void fixedTextOnFixedGroundReads_data();
    void fixedTextOnFixedGroundReads();
    void accentStandsForActiveCaptionUnlessItPassesForAnAlert_data();
    void accentStandsForActiveCaptionUnlessItPassesForAnAlert();
};

void TestColors::contrastRatioFollowsWcag_data()
{
    QTest::addColumn<QColor>("a");
    QTest::addColumn<QColor>("b");
    QTest::addColumn<double>("ratio");
    QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
    QTest::newRow("equal colours") << QColor(0x30, 0x8c, 0xc6) << QColor(0x30, 0x8c, 0xc6) << 1.0;
    QTest::newRow("#777 on white, just short of AA") << QColor(0x77, 0x77, 0x77) << QColor(Qt::white) << 4.478;
    QTest::newRow("white on pure red") << QColor(Qt::white) << QColor(Qt::red) << 3.998;
    QTest::newRow("blue on cream, either order") << QColor(0xff, 0xff, 0xdc) << QColor(Qt::blue) << 8.425;
}

void TestColors::contrastRatioFollowsWcag()
{
    QFETCH(QColor, a);
    QFETCH(QColor, b);
    QFETCH(double, ratio);
    QVERIFY2(std::abs(ContrastRatio(a, b) - ratio) < 0.01, qPrintable(QString::number(ContrastRatio(a, b))));
}

void TestColors::readableAgainstMovesLightnessLeast_data()
{
    QTest::addColumn<QColor>("color");
    QTest::addColumn<QList<QColor>>("others");
    QTest::addColumn<bool>("moves");
    QTest::addColumn<bool>("reachable");
    const QColor highlight(0x30, 0x8c, 0xc6);
    QTest::newRow("already reads: unchanged") << QColor(0xff, 0xff, 0xdc) << QList<QColor>{Qt::blue} << false << true;
    QTest::newRow("highlight under white text: darker") << highlight << QList<QColor>{Qt::white} << true << true;
    QTest::newRow("highlight under white and light yellow")
        << highlight << QList<QColor>{Qt::white, QColor(0xff, 0xff, 0x80)} << true << true;
    QTest::newRow("dark ground under blue text: lighter")
        << QColor(0x35, 0x35, 0x35) << QList<QColor>{Qt::blue} << true << true;
    QTest::newRow("white text on white ground: darker")
        << QColor(Qt::white) << QList<QColor>{Qt::white} << true << true;
    QTest::newRow("between black and white texts")
        << QColor(0x80, 0x80, 0x80) << QList<QColor>{Qt::black, Qt::white} << true << true;
    QTest::newRow("between black and light grey: no lightness reads")
        << QColor(0x80, 0x80, 0x80) << QList<QColor>{Qt::black, QColor(0xc0, 0xc0, 0xc0)} << true << false;
}

void TestColors::readableAgainstMovesLightnessLeast()
{
    QFETCH(QColor, color);
    QFETCH(QList<QColor>, others);
    QFETCH(bool, moves);
    QFETCH(bool, reachable);
    const QColor readable = ReadableAgainst(color, others);
    QCOMPARE(readable != color, moves);
    if (!moves)
        return;
    const double worst = Worst(readable, others);
    if (reachable) {
        QVERIFY2(worst >= kReadableContrast, qPrintable(QString::number(worst)));
    } else {
        // No lightness reads against both: the best worst ratio, within a step of any other.
        for (double l = 0; l <= 1.0; l += 1.0 / 64)
            QVERIFY(Worst(Lightness(color, l), others) <= worst + 0.05);
    }
    // Hue and saturation stay (a grey stays grey); only the lightness moves.
    const QColor from = color.toHsl(), to = readable.toHsl();
    if (from.hslSaturation() > 0) {
        QVERIFY(std::abs(from.hslHue() - to.hslHue()) <= 3);
        QVERIFY(std::abs(from.hslSaturation() - to.hslSaturation()) <= 8);
    } else {
        QCOMPARE(to.hslSaturation(), 0);
    }
    // The least move: one step of lightness back towards where it started no longer reads.
    if (reachable) {
        const double step = from.lightnessF() > to.lightnessF() ? 2.0 / 255 : -2.0 / 255;
        QVERIFY(Worst(Lightness(readable, to.lightnessF() + step), others) < kReadableContrast);
    }
}

void TestColors::desktopTextsTakeTheirBackgroundsPair()
{
    // A palette whose window text is white while the tooltip pair stays dark on light: window text
    // on the info background is drawn as info text; white on a white tooltip still moves.
    QPalette palette = QApplication::palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    palette.setColor(QPalette::Window, QColor(0x32, 0x32, 0x32));
    palette.setColor(QPalette::ToolTipBase, QColor(0xff, 0xff, 0xdc));
    palette.setColor(QPalette::ToolTipText, QColor(0x10, 0x10, 0x10));
    palette.setColor(QPalette::Button, QColor(0x32, 0x32, 0x32));
    palette.setColor(QPalette::ButtonText, QColor(0xf0, 0xf0, 0xf0));
    const QPalette before = QApplication::palette();
    QApplication::setPalette(palette);

    const QColor infoBk = ToQColor(clInfoBk);
    QCOMPARE(TextColorOn(clWindowText, {clInfoBk, infoBk}), QColor(0x10, 0x10, 0x10));
    QCOMPARE(TextColorOn(clWindowText, {clBtnFace, ToQColor(clBtnFace)}), QColor(0xf0, 0xf0, 0xf0));
    // On a ground that is no colour of the desktop the text keeps its role, made to read there.
    QCOMPARE(TextColorOn(clWindowText, {0xDCFFFFu, QColor(0xff, 0xff, 0xdc)}), QColor(Qt::black));

    palette.setColor(QPalette::ToolTipText, Qt::white);
    palette.setColor(QPalette::ToolTipBase, Qt::white);
    QApplication::setPalette(palette);
    // A desktop text that must move at all goes all the way: black on the white tooltip.
    QCOMPARE(TextColorOn(clWindowText, {clInfoBk, ToQColor(clInfoBk)}), QColor(Qt::black));
    QApplication::setPalette(before);
}

void TestColors::fixedColoursNeverMove()
{
    // The window's own colours are drawn as they are, whatever they meet; the desktop's give way.
    QCOMPARE(TextColorOn(clBlue, {clInfoBk, QColor(0x20, 0x20, 0x20)}), QColor(Qt::blue));
    QCOMPARE(BackgroundColorFor(clRed, {clWhite}), QColor(Qt::red));
    const QColor bar = BackgroundColorFor(clActiveCaption, {clWhite});
    QVERIFY(ContrastRatio(bar, Qt::white) >= kReadableContrast);
    // A desktop text on the bar adapts itself: the bar need not move for it.
    QCOMPARE(BackgroundColorFor(clActiveCaption, {clCaptionText}), ToQColor(clActiveCaption));
}

void TestColors::fixedTextOnFixedGroundReads_data()
{
    QTest::addColumn<TColor>("text");
    QTest::addColumn<TColor>("ground");
    QTest::addColumn<QColor>("drawn");
    // The caption texts on the bars of the alerts: the bar keeps its colour, the text reads on it.
    QTest::newRow("white on red: black (5.25:1 against 4.00:1)") << clWhite << clRed << QColor(Qt::black);
    QTest::newRow("white on orange: black") << clWhite << TColor(0x0080FF) << QColor(Qt::black);
    QTest::newRow("light yellow on orange: black") << TColor(0x80FFFF) << TColor(0x0080FF) << QColor(Qt::black);
    QTest::newRow("white on black: as it is") << clWhite << clBlack << QColor(Qt::white);
    QTest::newRow("white on blue: as it is") << clWhite << clBlue << QColor(Qt::white);
    QTest::newRow("light yellow on blue: as it is") << TColor(0x80FFFF) << clBlue << QColor(0xff, 0xff, 0x80);
    QTest::newRow("blue on black: white") << clBlue << clBlack << QColor(Qt::white);
}

void TestColors::fixedTextOnFixedGroundReads()
{
    QFETCH(TColor, text);
    QFETCH(TColor, ground);
    QFETCH(QColor, drawn);
    const QColor shown = TextColorOn(text, {ground, ToQColor(ground)});
    QCOMPARE(shown, drawn);
    QVERIFY(ContrastRatio(shown, ToQColor(ground)) >= kReadableContrast);
}

void TestColors::accentStandsForActiveCaptionUnlessItPassesForAnAlert_data()
{
    QTest::addColumn<QColor>("accent");
    QTest::addColumn<bool>("passesForAlert");
    // The alert colours themselves, and accents near them.
    QTest::newRow("red, as a high value's bar") << QColor(Qt::red) << true;
    QTest::newRow("orange, as a low value's bar") << QColor(0xff, 0x80, 0x00) << true;
    QTest::newRow("black, as a very low value's bar") << QColor(Qt::black) << true;
    QTest::newRow("red accent #ee0000") << QColor(0xee, 0x00, 0x00) << true;
    QTest::newRow("orange accent #ba5d00") << QColor(0xba, 0x5d, 0x00) << true;
    QTest::newRow("dark grey accent #202020") << QColor(0x20, 0x20, 0x20) << true;
    QTest::newRow("crimson") << QColor(0xdc, 0x14, 0x3c) << true;
    QTest::newRow("deep pink, leaning red") << QColor(0xff, 0x14, 0x93) << true;
    QTest::newRow("amber") << QColor(0xf5, 0xc2, 0x11) << true;
    QTest::newRow("yellow") << QColor(0xe8, 0xcb, 0x2d) << true;
    QTest::newRow("brown") << QColor(0x86, 0x5e, 0x3c) << true;
    QTest::newRow("navy, near black") << QColor(0x00, 0x00, 0x80) << true;
    QTest::newRow("dark grey #404040") << QColor(0x40, 0x40, 0x40) << true;
    // The usual accents: blues, greens, purples, greys.
    QTest::newRow("Qt's blue") << QColor(0x30, 0x8c, 0xc6) << false;
    QTest::newRow("Breeze blue") << QColor(0x3d, 0xae, 0xe9) << false;
    QTest::newRow("Adwaita blue") << QColor(0x35, 0x84, 0xe4) << false;
    QTest::newRow("Adwaita-dark selection blue") << QColor(0x15, 0x53, 0x9e) << false;
    QTest::newRow("pure blue") << QColor(Qt::blue) << false;
    QTest::newRow("high-contrast cyan") << QColor(0x1a, 0xeb, 0xff) << false;
    QTest::newRow("green") << QColor(0x26, 0xa2, 0x69) << false;
    QTest::newRow("teal") << QColor(0x00, 0x80, 0x80) << false;
    QTest::newRow("purple") << QColor(0x92, 0x6e, 0xe4) << false;
    QTest::newRow("fuchsia") << QColor(0xff, 0x00, 0xff) << false;
    QTest::newRow("light grey") << QColor(0xc0, 0xc0, 0xc0) << false;
    QTest::newRow("mid grey #646464") << QColor(0x64, 0x64, 0x64) << false;
}

void TestColors::accentStandsForActiveCaptionUnlessItPassesForAnAlert()
{
    QFETCH(QColor, accent);
    QFETCH(bool, passesForAlert);
    QCOMPARE(MayPassForAlertColor(accent), passesForAlert);

    // Set as a desktop sets it, the accent is the active caption colour, or gives way to Qt's blue.
    const QPalette before = QApplication::palette();
    QPalette palette = before;
    palette.setColor(QPalette::Highlight, accent);
    QApplication::setPalette(palette);
    const QColor caption = ToQColor(clActiveCaption);
    QApplication::setPalette(before);
    QCOMPARE(caption, passesForAlert ? QColor(0x30, 0x8c, 0xc6) : accent);
}

QTEST_MAIN(TestColors)
#include "tst_colors.moc"
