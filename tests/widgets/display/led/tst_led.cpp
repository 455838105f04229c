/*
 * Checks TLED with Qt Test: its defaults, the exact pixels it paints, how it centres in a
 * geometry, how auto-size and alignment settle its bounds, when it notifies and repaints, and how
 * it blinks. Pixel tests parent the lamp to a TStrip, grab the strip with Shot and let VerifyLamp
 * compare every pixel of the lamp's rectangle against the 17 x 17 map kLamp. Blink tests run a
 * second lamp on the same interval as a clock: once it has toggled enough, the lamp under test has
 * had time to toggle too, so a missing toggle means none happened.
 */
#include "ExPanel.h"
#include "LED.h"

#include <QApplication>
#include <QPainter>
#include <QtTest>
#include <array>

namespace {

// The lamp as it must look: '.' lets the background through, 'g' grey, 'L' the lamp's colour,
// 'W' white.
constexpr std::array<const char*, 17> kLamp{
    ".................", ".................", "......ggggg......", "....ggLLLLLgg....", "...gLLLLLLLLLg...",
    "...gLLWWWLLLLg...", "..gLLWWWLLLLLLg..", "..gLLWWLLLLLLLg..", "..gLLWLLLLLLLLg..", "..gLLLLLLLLLLLg..",
    "..gLLLLLLLLLLLg..", "...gLLLLLLLLLg...", "...gLLLLLLLLLg...", "....ggLLLLLgg....", "......gggggg.....",
    ".................", ".................",
};

// Painted by TStrip and expected wherever the map shows '.' or the pixel lies outside the map, so
// a see-through pixel can be told from a painted one.
const QColor kBackground(0x33, 0x66, 0x99);

// A parent that paints a plain background for the lamp to sit on.
class TStrip : public QWidget
{
public:
    // The strip has no parent of its own; the lamps under test are created as its children.
    explicit TStrip(QSize size) { resize(size); }

protected:
    // Painting a known colour lets VerifyLamp check that the lamp's transparent corners really
    // show the parent.
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), kBackground); }
};

// Counts paint events reaching the object it is installed on.
class TPaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        // Returning false passes every event on, so counting never stops the lamp from painting.
        return false;
    }
};

// Any character outside 'g', 'L' and 'W', including '.', maps to the background colour.
QColor Expected(char c, const QColor& lamp)
{
    switch (c) {
    case 'g': return QColor(0x80, 0x80, 0x80);
    case 'L': return lamp;
    case 'W': return Qt::white;
    default: return kBackground;
    }
}

// Compares every pixel of the lamp's rectangle in `shot` (the parent's picture) with the map
// drawn at `lampAt` (lamp coordinates, may be negative) in `colour`; everything else of the
// rectangle must show the background.
void VerifyLamp(const QImage& shot, const QRect& control, QPoint lampAt, const QColor& colour)
{
    // Both bounds are inclusive because QRect::bottom() and right() are the last pixel, not one
    // past it.
    for (int y = control.top(); y <= control.bottom(); ++y)
        for (int x = control.left(); x <= control.right(); ++x) {
            // Pixel to map coordinates; for example a control at (5, 6) with the lamp at (0, 3)
            // puts pixel (5, 9) at map cell (0, 0).
            const int mx = x - control.left() - lampAt.x();
            const int my = y - control.top() - lampAt.y();
            const bool inMap = mx >= 0 && mx < 17 && my >= 0 && my < 17;
            // Pixels outside the 17 x 17 map must show the background, which checks the clipping
            // cases too.
            const QColor want = inMap ? Expected(kLamp[static_cast<std::size_t>(my)][mx], colour) : kBackground;
            const QColor got = shot.pixelColor(x, y);
            // Comparing rgb() leaves alpha out of the comparison.
            if (got.rgb() != want.rgb())
                QFAIL(
                    qPrintable(QString("pixel (%1, %2): got %3, want %4").arg(x).arg(y).arg(got.name(), want.name())));
        }
}

QImage Shot(QWidget& widget)
{
    // Grabbing renders the widget with its children; converting to RGB32 gives opaque pixels for
    // the comparison.
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Steps that colours() applies to a fresh lamp, in order.
enum class TStep { StatusOn, StatusOff, ColorOn, ColorOff };
struct TOperation {
    TStep step;
    // Read only by the ColorOn and ColorOff steps.
    TColor color = 0;
};

} // namespace

// Lets the operation list be a column type in the data rows.
Q_DECLARE_METATYPE(std::vector<TOperation>)

class TestLED : public QObject
{
    Q_OBJECT

private slots:
    void newLamp();
    void colours_data();
    void colours();
    void systemColourKeptUntilRebuilt();
    void centring_data();
    void centring();
    void autoSize_data();
    void autoSize();
    void statusRepaintsOnlyOnChange();
    void blinks();
    void intervalZeroNeverToggles();
    void minimisedWindowSkipsTicks();
};

void TestLED::newLamp()
{
    TStrip strip({17, 17});
    TLED led(&strip);
    QVERIFY(led.Status());
    QVERIFY(!led.Active());
    QCOMPARE(led.Interval(), 1000u);
    QCOMPARE(led.ColorOn(), clLime);
    QCOMPARE(led.ColorOff(), clRed);
    QCOMPARE(led.Color(), clLime);
    QCOMPARE(led.size(), QSize(17, 17));
    QVERIFY(!led.AutoSize());
    QCOMPARE(led.Picture().size(), QSize(17, 17));
    // A new lamp is lit, so the map appears in lime at the control's origin.
    VerifyLamp(Shot(strip), led.geometry(), {0, 0}, QColor(0, 255, 0));
}

void TestLED::colours_data()
{
    QTest::addColumn<std::vector<TOperation>>("operations");
    QTest::addColumn<QColor>("shown");
    using S = TStep;
    QTest::newRow("unlit in red") << std::vector<TOperation>{{S::StatusOff}} << QColor(255, 0, 0);
    QTest::newRow("lit in purple at once") << std::vector<TOperation>{{S::ColorOn, clPurple}} << QColor(0x80, 0, 0x80);
    QTest::newRow("lime again after red")
        << std::vector<TOperation>{{S::StatusOff}, {S::StatusOn}} << QColor(0, 255, 0);
    // If the second colouring worked on the purple picture, lime would not come out as pure lime;
    // the expected colour shows it starts from the uncoloured picture.
    QTest::newRow("lime again after purple, from the pristine picture")
        << std::vector<TOperation>{{S::ColorOn, clPurple}, {S::ColorOn, clLime}} << QColor(0, 255, 0);
    // Changing the unlit colour of a lit lamp leaves its picture in the lit colour.
    QTest::newRow("unlit colour of a lit lamp shows only once unlit")
        << std::vector<TOperation>{{S::ColorOff, clNavy}} << QColor(0, 255, 0);
    QTest::newRow("unlit colour once unlit")
        << std::vector<TOperation>{{S::ColorOff, clNavy}, {S::StatusOff}} << QColor(0, 0, 0x80);
    // The expected value is read from the palette at the time the rows are built.
    QTest::newRow("a system colour resolved through the palette")
        << std::vector<TOperation>{{S::ColorOn, clInfoBk}} << QApplication::palette().color(QPalette::ToolTipBase);
    QTest::newRow("black body") << std::vector<TOperation>{{S::ColorOn, clBlack}} << QColor(0, 0, 0);
}

void TestLED::colours()
{
    QFETCH(std::vector<TOperation>, operations);
    QFETCH(QColor, shown);
    TStrip strip({17, 17});
    TLED led(&strip);
    // Each operation is applied in turn to a lamp that starts lit in lime.
    for (const auto& op : operations) {
        switch (op.step) {
        case TStep::StatusOn: led.SetStatus(true); break;
        case TStep::StatusOff: led.SetStatus(false); break;
        case TStep::ColorOn: led.SetColorOn(op.color); break;
        case TStep::ColorOff: led.SetColorOff(op.color); break;
        }
    }
    VerifyLamp(Shot(strip), led.geometry(), {0, 0}, shown);
}

// The picture keeps the value a system colour had when it was coloured.
void TestLED::systemColourKeptUntilRebuilt()
{
    const QPalette saved = QApplication::palette();
    TStrip strip({17, 17});
    TLED led(&strip);
    led.SetColorOn(clInfoBk);
    const QColor before = saved.color(QPalette::ToolTipBase);
    QPalette changed = saved;
    changed.setColor(QPalette::ToolTipBase, QColor(10, 20, 30));
    QApplication::setPalette(changed);
    // Still the old tool-tip colour: the palette change alone does not recolour the picture.
    VerifyLamp(Shot(strip), led.geometry(), {0, 0}, before);
    // Switching the lamp off and on rebuilds the lit picture, which then takes the palette's new
    // value.
    led.SetStatus(false);
    led.SetStatus(true);
    VerifyLamp(Shot(strip), led.geometry(), {0, 0}, QColor(10, 20, 30));
    QApplication::setPalette(saved);
}

void TestLED::centring_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("lampAt");
    // 23 - 17 = 6 spare rows, half of which is 3.
    QTest::newRow("23-pixel strip: 3 below the top") << QSize(17, 23) << QPoint(0, 3);
    // One spare row halves to 0 under integer division.
    QTest::newRow("18-pixel strip: at the top") << QSize(17, 18) << QPoint(0, 0);
    QTest::newRow("wider by 3: 1 to the right") << QSize(20, 17) << QPoint(1, 0);
    // 14 - 17 = -3, and -3 / 2 truncates toward zero to -1, so the map starts one pixel above and
    // left of the control.
    QTest::newRow("3 too small: -3 div 2 is -1, clipped") << QSize(14, 14) << QPoint(-1, -1);
    QTest::newRow("1 too small: 0, clipped at the right and bottom") << QSize(16, 16) << QPoint(0, 0);
}

void TestLED::centring()
{
    QFETCH(QSize, size);
    QFETCH(QPoint, lampAt);
    // A 40 x 40 strip leaves room for the control at (5, 6) in every row's size.
    TStrip strip({40, 40});
    TLED led(&strip);
    led.setGeometry(QRect(QPoint(5, 6), size));
    VerifyLamp(Shot(strip), led.geometry(), lampAt, QColor(0, 255, 0));
}

void TestLED::autoSize_data()
{
    QTest::addColumn<TAlign>("align");
    QTest::addColumn<bool>("autoSize");
    QTest::addColumn<QRect>("geometry");
    // Asked for (5, 6) 40 x 30; aligned lamps sit in a 228 x 29 strip with a raised bevel and
    // 2-pixel margins, as in the input panels.
    QTest::newRow("free, auto-sized: the picture's size") << alNone << true << QRect(5, 6, 17, 17);
    QTest::newRow("custom, auto-sized: the picture's size") << alCustom << true << QRect(5, 6, 17, 17);
    QTest::newRow("free, not auto-sized: as asked") << alNone << false << QRect(5, 6, 40, 30);
    // 29 - 23 = 6 leaves 3 pixels above and below: the 2-pixel margin plus 1 pixel of bevel.
    QTest::newRow("left in a strip: width kept, strip's height") << alLeft << true << QRect(3, 3, 17, 23);
    // 228 - 3 - 17 = 208 puts the lamp 3 pixels from the strip's right edge.
    QTest::newRow("right in a strip: width kept, strip's height") << alRight << true << QRect(208, 3, 17, 23);
}

void TestLED::autoSize()
{
    QFETCH(TAlign, align);
    QFETCH(bool, autoSize);
    QFETCH(QRect, geometry);
    TExPanel strip;
    strip.resize(228, 29);
    TLED led(&strip);
    SetAlignWithMargins(&led, true, {2, 2, 2, 2});
    SetAlign(&led, align);
    // For free and custom alignment the bounds are asked for before and after the switch, so the
    // second SetBounds checks that an auto-sized lamp keeps the picture's size against a new
    // request.
    if (align == alNone || align == alCustom) {
        led.SetBounds(5, 6, 40, 30);
        led.SetAutoSize(autoSize); // switching it on fixes the size at once
        led.SetBounds(5, 6, 40, 30);
    } else {
        led.SetAutoSize(autoSize);
    }
    QCOMPARE(led.geometry(), geometry);
}

void TestLED::statusRepaintsOnlyOnChange()
{
    TStrip strip({17, 17});
    TLED led(&strip);
    int changes = 0;
    // Checks that every notification names the lamp as its sender.
    led.OnChange = [&](TObject* sender) {
        QCOMPARE(sender, &led);
        ++changes;
    };
    strip.show();
    QVERIFY(QTest::qWaitForWindowExposed(&strip));
    // Showing and exposing the strip and flushing pending events keeps the first paints out of the
    // count.
    QCoreApplication::processEvents();
    TPaintCounter counter;
    led.installEventFilter(&counter);

    // The lamp is already lit: OnChange still fires once, but nothing is repainted.
    led.SetStatus(true);
    QCoreApplication::processEvents();
    QCOMPARE(changes, 1);
    QCOMPARE(counter.paints, 0);

    led.SetStatus(false); // a new colour repaints before the call returns
    // No events are processed first, so the count proves the paint happened inside SetStatus.
    QVERIFY(counter.paints >= 1);
    QCOMPARE(changes, 2);
}

void TestLED::blinks()
{
    constexpr std::uint32_t kIntervalMs = 40;
    // Twenty intervals, 800 ms, bound each wait.
    constexpr int kLimitMs = 20 * kIntervalMs;
    TLED led;
    int changes = 0;
    led.OnChange = [&](TObject*) { ++changes; };
    led.SetInterval(kIntervalMs);
    led.SetActive(true);
    // The first tick switches an active lamp off, showing its unlit colour.
    QTRY_COMPARE_WITH_TIMEOUT(led.Status(), false, kLimitMs);
    QCOMPARE(led.Color(), clRed);
    QTRY_COMPARE_WITH_TIMEOUT(led.Status(), true, kLimitMs);
    QTRY_COMPARE_WITH_TIMEOUT(led.Status(), false, kLimitMs);
    QVERIFY(changes >= 3);
    led.SetActive(false); // stops in the colour it shows
    const int stoppedAt = changes;
    // Started after the first lamp stopped; two of its toggles mean at least that much time passed
    // in which the stopped lamp could have toggled.
    TLED reference;
    int referenceChanges = 0;
    reference.OnChange = [&](TObject*) { ++referenceChanges; };
    reference.SetInterval(kIntervalMs);
    reference.SetActive(true);
    QTRY_VERIFY_WITH_TIMEOUT(referenceChanges >= 2, kLimitMs);
    QCOMPARE(changes, stoppedAt);
    QCOMPARE(led.Status(), false);
    QCOMPARE(led.Color(), clRed);
}

void TestLED::intervalZeroNeverToggles()
{
    constexpr std::uint32_t kIntervalMs = 20;
    constexpr int kLimitMs = 20 * kIntervalMs;
    TLED led, reference;
    int changes = 0, referenceChanges = 0;
    led.OnChange = [&](TObject*) { ++changes; };
    reference.OnChange = [&](TObject*) { ++referenceChanges; };
    // A zero interval keeps the lamp from toggling even when active.
    led.SetInterval(0);
    led.SetActive(true);
    reference.SetInterval(kIntervalMs);
    reference.SetActive(true);
    // Three reference toggles give the zero-interval lamp time to have toggled had it been able
    // to.
    QTRY_VERIFY_WITH_TIMEOUT(referenceChanges >= 3, kLimitMs);
    QCOMPARE(changes, 0);
    QCOMPARE(led.Interval(), 0u);
    led.SetInterval(kIntervalMs); // a period again: the lamp blinks
    QTRY_VERIFY_WITH_TIMEOUT(changes >= 1, kLimitMs);
}

void TestLED::minimisedWindowSkipsTicks()
{
    constexpr std::uint32_t kIntervalMs = 20;
    constexpr int kLimitMs = 20 * kIntervalMs;
    QWidget window;
    TLED led(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    TLED reference;
    int changes = 0, referenceChanges = 0;
    led.OnChange = [&](TObject*) { ++changes; };
    reference.OnChange = [&](TObject*) { ++referenceChanges; };
    led.SetInterval(kIntervalMs);
    reference.SetInterval(kIntervalMs);

    // Minimised before the lamps start, so every tick of the test lamp happens while its window is
    // minimised.
    window.showMinimized();
    QVERIFY(window.isMinimized());
    led.SetActive(true);
    reference.SetActive(true);
    QTRY_VERIFY_WITH_TIMEOUT(referenceChanges >= 3, kLimitMs);
    QCOMPARE(changes, 0);
    // No ticks were taken, so the lamp is still lit as it started.
    QVERIFY(led.Status());

    window.showNormal();
    QTRY_VERIFY_WITH_TIMEOUT(changes >= 1, kLimitMs);
    // Toggles alternate from lit, so an even number of changes leaves the lamp lit.
    QCOMPARE(led.Status(), changes % 2 == 0);
}

QTEST_MAIN(TestLED)
#include "tst_led.moc"
