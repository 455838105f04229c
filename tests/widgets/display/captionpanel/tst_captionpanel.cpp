/*
 * Exercises TCaptionPanel: its defaults; the bar, child area and caption-button rectangles for
 * each bar position and look; its frames; how it paints the bar, icon and caption; and when it
 * repaints. It also covers how a caption button reports clicks, dragging by the bar, odd caption
 * heights and line breaks. Geometry read from the panel's accessors is checked against pixels of
 * grabbed images, often in client coordinates, which are panel coordinates less ClientOrigin.
 * TPanelWindow rebuilds a nested window so the repaint tests can count each widget's paints with
 * RepaintProbe and compare what is shown with a full repaint.
 */
#include "CaptionPanel.h"
#include "LED.h"
#include "LinkLabel.h"
#include "RepaintProbe.h"
#include "TrackBar.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QtTest>
#include <climits>

Q_DECLARE_METATYPE(TRect)
Q_DECLARE_METATYPE(TCapBtnStyles)
Q_DECLARE_METATYPE(std::vector<TRect>)

namespace QTest {
// Lets QCOMPARE print a failing TRect as its four edges.
template <>
char* toString(const TRect& r)
{
    return qstrdup(QString("(%1, %2, %3, %4)").arg(r.Left).arg(r.Top).arg(r.Right).arg(r.Bottom).toUtf8());
}
} // namespace QTest

namespace {

// This order, close, max, min, restore, help, is also the order of the buttonRects column in
// geometry_data.
constexpr std::array<TCapBtnStyle, 5> kAllKinds{capClose, capMax, capMin, capRestore, capHelp};

// Counts paint events of each object it is installed on; returning false lets every event through,
// so counting never changes what is painted.
class TPaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// The event is sent synchronously, so its effect can be checked as soon as this returns. The
// button argument is the one that changed, and held is the set of buttons down after the event.
void SendMouse(QWidget* widget, QEvent::Type type, Qt::MouseButton button, QPoint at, Qt::MouseButtons held)
{
    QMouseEvent event(type, QPointF(at), widget->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// An input panel of the main window: bar on top, slim look, flat close and help buttons.
void MakeInputPanel(TCaptionPanel& panel)
{
    // Not resizable, so the frame is the 3-pixel dialog frame and the 236 x 88 panel has a 230 x
    // 82 client area, as in the first row of geometry_data. The blue caption colour is what
    // paintsBarIconAndText expects and what sameCaptionColourDoesNotRepaint sets a second time.
    panel.SetCaptionPosition(dpTop);
    panel.SetOutlookLook(true);
    panel.SetFlatButtons(true);
    panel.SetResizable(false);
    panel.SetButtons({capClose, capHelp});
    panel.SetCaptionColor(clBlue);
    panel.resize(236, 88);
}

QIcon SolidIcon(int size, const QColor& colour)
{
    QPixmap pixmap(size, size);
    pixmap.fill(colour);
    return QIcon(pixmap);
}

// Client-area picture of a panel.
QImage ClientShot(TCaptionPanel& panel)
{
    // Converted to RGB32 so pixelColor yields opaque colours that compare with QColor constants.
    // The copy starts at ClientOrigin, so its pixels share the client coordinates of CaptionRect
    // and ButtonRect. Grabbing also paints the panel, which records the bar.
    const QImage shot = panel.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const TRect client = panel.ClientRect();
    return shot.copy(QRect(panel.ClientOrigin(), QSize(client.Width(), client.Height())));
}

} // namespace

class TestCaptionPanel : public QObject
{
    Q_OBJECT

private slots:
    void newPanel();
    void geometry_data();
    void geometry();
    void frames_data();
    void frames();
    void paintsBarIconAndText_data();
    void paintsBarIconAndText();
    void sameCaptionColourDoesNotRepaint();
    void buttonReports_data();
    void buttonReports();
    void drawsEveryButtonKind();
    void dragByTheBar_data();
    void dragByTheBar();
    void childrenOnTheBarKeepTheirPresses_data();
    void childrenOnTheBarKeepTheirPresses();
    void buttonsLieUnderEveryOtherChild();
    void oddCaptionHeights_data();
    void oddCaptionHeights();
    void lineBreaksStartNewLines_data();
    void lineBreaksStartNewLines();
    void childChangesPaintTheChildAlone_data();
    void childChangesPaintTheChildAlone();
    void whatLiesBesideOrBehindIsPaintedToo_data();
    void whatLiesBesideOrBehindIsPaintedToo();
};

namespace {

// A window as the program's: a panel filled with a colour, holding a panel that shows it through
// (as the columns over the gradient), holding a result panel with its two labels and its lamp over
// the bar, and an input panel with its slider.
struct TPanelWindow {
    // Window is declared first because members are initialised in declaration order, so each child
    // below is made after its parent exists; QObject parenting then deletes them with Window.
    TExPanel Window;
    TExPanel* Column = new TExPanel(&Window);
    TCaptionPanel* Result = new TCaptionPanel(Column);
    TLinkLabel* Finding = new TLinkLabel(Result);
    TLinkLabel* Action = new TLinkLabel(Result);
    TLED* Lamp = new TLED(Result);
    TCaptionPanel* Input = new TCaptionPanel(Column);
    TTrackBar* Slider = new TTrackBar(Input);

    // The lamp lies at the right end of the result panel's bar and is raised over the labels. The
    // labels are transparent, the finding aligned to the top and the action to the bottom.
    TPanelWindow()
    {
        Window.SetColor(clNavy);
        Window.resize(560, 120);
        Column->SetBevelOuter(bvNone);
        Column->SetParentBackground(true);
        Column->setGeometry(10, 10, 540, 100);
        Result->SetCaptionPosition(dpTop);
        Result->SetOutlookLook(true);
        Result->SetResizable(false);
        Result->SetColor(clInfoBk);
        Result->SetCaption(QStringLiteral("Faux positifs"));
        Result->setGeometry(0, 0, 267, 88);
        for (TLinkLabel* label : {Finding, Action}) {
            label->SetTransparent(true);
            label->resize(259, label->height());
        }
        Finding->SetCaption(QStringLiteral("Dgic"));
        Action->SetCaption(QStringLiteral("CAT"));
        SetAlign(Finding, alTop);
        SetAlign(Action, alBottom);
        Lamp->SetAutoSize(true);
        Lamp->SetBounds(243, 4, 17, 17);
        Lamp->raise();
        MakeInputPanel(*Input);
        Input->move(270, 0);
        Slider->setGeometry(8, 30, 220, 28);
    }
};

} // namespace

void TestCaptionPanel::childChangesPaintTheChildAlone_data()
{
    QTest::addColumn<int>("change");
    QTest::newRow("a label's caption") << 0;
    QTest::newRow("a lamp's colour") << 1;
    QTest::newRow("a slider's position") << 2;
}

// A change of a child that draws no background of its own paints that child alone, the panel
// drawing what lies behind it into the child's paint; the window then shows what a repaint of
// all of it draws.
void TestCaptionPanel::childChangesPaintTheChildAlone()
{
    QFETCH(int, change);
    TPanelWindow w;
    w.Window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w.Window));
    // Lets the paints of showing finish first, so the counter sees only the paints the change
    // causes.
    RepaintProbe::Settle();
    RepaintProbe::TPaintCounter paints{&w.Window, w.Column, w.Result, w.Finding, w.Action, w.Lamp, w.Input, w.Slider};
    QWidget* changed = nullptr;
    switch (change) {
    // Each case makes its change and names the widget expected to repaint.
    case 0: w.Action->SetCaption(QStringLiteral("Caryotype")), changed = w.Action; break;
    case 1: w.Lamp->SetStatus(false), changed = w.Lamp; break;
    default: w.Slider->SetPosition(7), changed = w.Slider; break;
    }
    const QImage shown = RepaintProbe::Shown(&w.Window);
    // Exactly one paint for the changed child and none for any other widget, including the window
    // and the panels holding the child.
    for (QWidget* widget :
         std::initializer_list<QWidget*>{&w.Window, w.Column, w.Result, w.Finding, w.Action, w.Lamp, w.Input, w.Slider})
        QCOMPARE(paints.Of(widget), widget == changed ? 1 : 0);
    QCOMPARE(shown, RepaintProbe::Repainted(&w.Window));
}

void TestCaptionPanel::whatLiesBesideOrBehindIsPaintedToo_data()
{
    QTest::addColumn<int>("change");
    QTest::newRow("a label over another label") << 0;
    QTest::newRow("a change of the bar under a lamp") << 1;
    QTest::newRow("a label on a panel that shows what lies behind it") << 2;
}

// Where the panel cannot draw what lies behind a child (another child beneath it, a panel that
// fills nothing) or the panel itself changes, the child is painted over a repaint of what lies
// behind it, and the window shows what a repaint of all of it draws.
void TestCaptionPanel::whatLiesBesideOrBehindIsPaintedToo()
{
    QFETCH(int, change);
    TPanelWindow w;
    // A long action caption, set before showing, lets the bottom-aligned action label reach up
    // over the finding label; the check after settling confirms that the overlap this case depends
    // on is there.
    if (change == 0)
        w.Action->SetCaption(QStringLiteral("Echographie morphologique, caryotype, bilan infectieux et "
                                            "vasculaire: une action sur assez de lignes pour remonter "
                                            "jusque sur la ligne du constat"));
    // Case 2 makes the result panel show its parent through, so what lies behind a label there is
    // drawn by the window.
    if (change == 2)
        w.Result->SetParentBackground(true);
    w.Window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w.Window));
    RepaintProbe::Settle();
    if (change == 0)
        QVERIFY(w.Action->geometry().intersects(w.Finding->geometry()));
    // Only the widgets whose paints are checked below are counted.
    RepaintProbe::TPaintCounter paints{&w.Window, w.Result, w.Finding, w.Action, w.Lamp};
    switch (change) {
    case 0:
        w.Action->SetCaption(QStringLiteral("Echographie morphologique, caryotype, bilan infectieux et "
                                            "vasculaire: une autre action, qui remonte elle aussi "
                                            "jusque sur la ligne du constat"));
        break;
    case 1: w.Result->SetCaptionColor(clRed); break;
    default: w.Action->SetCaption(QStringLiteral("Caryotype")); break;
    }
    const QImage shown = RepaintProbe::Shown(&w.Window);
    // Each case checks only that the widget beneath or beside was painted too: the result panel
    // with the action label, the lamp over the recoloured bar, or the window behind the
    // see-through panel. The counts may exceed one.
    switch (change) {
    case 0: QVERIFY(paints.Of(w.Result) > 0 && paints.Of(w.Action) > 0); break;
    case 1: QVERIFY(paints.Of(w.Lamp) > 0); break;
    default: QVERIFY(paints.Of(&w.Window) > 0); break;
    }
    QCOMPARE(shown, RepaintProbe::Repainted(&w.Window));
}

void TestCaptionPanel::newPanel()
{
    TCaptionPanel panel;
    QCOMPARE(panel.CaptionPosition(), dpLeft);
    QVERIFY(panel.Buttons().Empty());
    QCOMPARE(panel.CaptionColor(), clActiveCaption);
    QVERIFY(panel.CaptionFont().bold());
    QCOMPARE(panel.CaptionFont().pointSize(), 10);
    QCOMPARE(panel.CaptionFontColor(), clWhite);
    QVERIFY(panel.Resizable());
    QCOMPARE(panel.BorderStyle(), bsSingle);
    // A resizable panel with a single border has a 4-pixel sizing frame, hence the client origin
    // of (4, 4).
    QCOMPARE(panel.ClientOrigin(), QPoint(4, 4));
    QVERIFY(panel.AutoDrag());
    QVERIFY(!panel.FlatButtons());
    QVERIFY(!panel.OutlookLook());
    // A caption height of 0 leaves the bar at its automatic size, 23 pixels in the plain look.
    QCOMPARE(panel.CaptionHeight(), 0);
    QCOMPARE(panel.CaptionHeightPx(), 23);
    QCOMPARE(panel.size(), QSize(185, 41));
    QCOMPARE(panel.Color(), clBtnFace);
    // CaptionRect stays empty until a paint records the bar.
    QVERIFY(panel.CaptionRect() == TRect{});
    for (TCapBtnStyle kind : kAllKinds) {
        QVERIFY(panel.Button(kind)->isHidden());
        QCOMPARE(panel.Button(kind)->Style(), kind);
        QCOMPARE(panel.Button(kind)->size(), QSize(20, 18));
    }
    // One bit per kind: two kinds, two bits set, 0x01 and 0x10.
    QCOMPARE(TCapBtnStyles({capClose, capHelp}).Bits(), 0x11);
}

void TestCaptionPanel::geometry_data()
{
    QTest::addColumn<TDrawPosition>("position");
    QTest::addColumn<bool>("outlook");
    QTest::addColumn<bool>("flat");
    QTest::addColumn<TCapBtnStyles>("buttons");
    QTest::addColumn<int>("captionHeight");
    QTest::addColumn<QSize>("size"); // outer size; a 3-pixel dialog frame on every side
    QTest::addColumn<TRect>("bar");
    QTest::addColumn<TRect>("childArea");
    QTest::addColumn<std::vector<TRect>>(
        "buttonRects"); // in the order close, max, min, restore, help; empty when hidden

    const TRect none{};
    // A 236 x 88 panel with a 3-pixel frame has a 230 x 82 client area. The slim bar spans 0..230
    // by 0..19, and the 20-wide flat buttons sit at its top: close at the right end, 209..229, and
    // help one pixel to its left, 188..208. The child area is inset one pixel at the sides and
    // bottom and starts at 24.
    QTest::newRow("input panel of the window")
        << dpTop << true << true << TCapBtnStyles{capClose, capHelp} << 0 << QSize(236, 88) << TRect{0, 0, 230, 19}
        << TRect{1, 24, 229, 81} << std::vector<TRect>{{209, 0, 229, 18}, none, none, none, {188, 0, 208, 18}};
    // Without flat buttons the slim bar is 18 high instead of 19, but the child area still starts
    // at 24.
    QTest::newRow("result panel of the window")
        << dpTop << true << false << TCapBtnStyles{} << 0 << QSize(267, 88) << TRect{0, 0, 261, 18}
        << TRect{1, 24, 260, 81} << std::vector<TRect>{none, none, none, none, none};
    QTest::newRow("last input panel, 83 high")
        << dpTop << true << true << TCapBtnStyles{capClose, capHelp} << 0 << QSize(236, 83) << TRect{0, 0, 230, 19}
        << TRect{1, 24, 229, 76} << std::vector<TRect>{{209, 0, 229, 18}, none, none, none, {188, 0, 208, 18}};
    // The plain bar is inset 2 on each side and is 23 high. Buttons are inset 3 from its top and 2
    // from its right, so close is 206..226 and help sits 20 + 2 further left, 184..204. The child
    // area starts one pixel below the bar, at 26.
    QTest::newRow("plain bar: inset 2, help sw + 2 left of close")
        << dpTop << false << false << TCapBtnStyles{capClose, capHelp} << 0 << QSize(236, 88) << TRect{2, 2, 228, 25}
        << TRect{1, 26, 229, 81} << std::vector<TRect>{{206, 5, 226, 23}, none, none, none, {184, 5, 204, 23}};
    QTest::newRow("help alone takes the first place")
        << dpTop << true << true << TCapBtnStyles{capHelp} << 0 << QSize(236, 88) << TRect{0, 0, 230, 19}
        << TRect{1, 24, 229, 81} << std::vector<TRect>{none, none, none, none, {209, 0, 229, 18}};
    // The first shown button in the order close, max, restore, min, help takes the right end, so
    // restore gets it rather than minimise.
    QTest::newRow("restore before minimise")
        << dpTop << true << true << TCapBtnStyles{capMin, capRestore} << 0 << QSize(236, 88) << TRect{0, 0, 230, 19}
        << TRect{1, 24, 229, 81} << std::vector<TRect>{none, none, {188, 0, 208, 18}, {209, 0, 229, 18}, none};
    // After the 2-pixel gap beside close, the rest are packed with no gap: max 184..204, restore
    // 164..184, min 144..164, help 124..144.
    QTest::newRow("all five, plain") << dpTop << false << false
                                     << TCapBtnStyles{capClose, capMax, capMin, capRestore, capHelp} << 0
                                     << QSize(236, 88) << TRect{2, 2, 228, 25} << TRect{1, 26, 229, 81}
                                     << std::vector<TRect>{{206, 5, 226, 23},
                                                           {184, 5, 204, 23},
                                                           {144, 5, 164, 23},
                                                           {164, 5, 184, 23},
                                                           {124, 5, 144, 23}};
    // A caption height of 30 makes the bar 2..32 but leaves the buttons at 5..23.
    QTest::newRow("caption height 30: taller bar, same buttons")
        << dpTop << false << false << TCapBtnStyles{capClose} << 30 << QSize(236, 88) << TRect{2, 2, 228, 32}
        << TRect{1, 33, 229, 81} << std::vector<TRect>{{206, 5, 226, 23}, none, none, none, none};
    // On a left bar the buttons run downward from 4, each 18 high with a 2-pixel gap: 4..22, then
    // 24..42.
    QTest::newRow("left bar, buttons downward")
        << dpLeft << false << false << TCapBtnStyles{capClose, capMin} << 0 << QSize(200, 100) << TRect{2, 2, 25, 92}
        << TRect{26, 1, 193, 93} << std::vector<TRect>{{4, 4, 24, 22}, none, {4, 24, 24, 42}, none, none};
    // On a right bar they run upward from the bottom: close at 76..94 and help just above it at
    // 58..76.
    QTest::newRow("right bar, slim, buttons upward")
        << dpRight << true << false << TCapBtnStyles{capClose, capHelp} << 0 << QSize(200, 100)
        << TRect{175, 0, 194, 94} << TRect{1, 1, 170, 93}
        << std::vector<TRect>{{175, 76, 195, 94}, none, none, none, {175, 58, 195, 76}};
    QTest::newRow("bottom bar, slim and flat")
        << dpBottom << true << true << TCapBtnStyles{capClose} << 0 << QSize(200, 100) << TRect{0, 75, 194, 94}
        << TRect{1, 1, 193, 70} << std::vector<TRect>{{173, 75, 193, 93}, none, none, none, none};
}

void TestCaptionPanel::geometry()
{
    QFETCH(TDrawPosition, position);
    QFETCH(bool, outlook);
    QFETCH(bool, flat);
    QFETCH(TCapBtnStyles, buttons);
    QFETCH(int, captionHeight);
    QFETCH(QSize, size);
    QFETCH(TRect, bar);
    QFETCH(TRect, childArea);
    QFETCH(std::vector<TRect>, buttonRects);

    TCaptionPanel panel;
    // Not resizable, so every row gets the 3-pixel dialog frame its sizes assume.
    panel.SetResizable(false);
    panel.resize(size);
    panel.SetCaptionPosition(position);
    panel.SetOutlookLook(outlook);
    panel.SetFlatButtons(flat);
    panel.SetButtons(buttons);
    panel.SetCaptionHeight(captionHeight);
    QWidget child(&panel);
    SetAlign(&child, alClient);

    QCOMPARE(panel.CaptionBarRect(), bar);
    QCOMPARE(panel.AlignRect(), childArea);
    // The child's geometry is in panel coordinates; shifting it by the 3-pixel client origin
    // brings it into the client coordinates of AlignRect.
    QCOMPARE(TRect::FromQRect(child.geometry()).Translated(-3, -3), childArea);
    for (std::size_t i = 0; i < kAllKinds.size(); ++i) {
        const TCapBtnStyle kind = kAllKinds[i];
        // A kind is hidden exactly when its expected rectangle is empty, and only shown buttons
        // have their rectangle checked.
        QCOMPARE(panel.Button(kind)->isHidden(), buttonRects[i] == TRect{});
        if (!(buttonRects[i] == TRect{}))
            QCOMPARE(panel.ButtonRect(kind), buttonRects[i]);
    }
    ClientShot(panel); // the paint records the bar
    QCOMPARE(panel.CaptionRect(), bar);
}

void TestCaptionPanel::frames_data()
{
    QTest::addColumn<bool>("resizable");
    QTest::addColumn<TBorderStyle>("border");
    QTest::addColumn<int>("frame");
    QTest::newRow("sizing frame") << true << bsSingle << 4;
    QTest::newRow("fixed dialog frame") << false << bsSingle << 3;
    QTest::newRow("no frame") << false << bsNone << 0;
    QTest::newRow("no frame, resizable") << true << bsNone << 0;
}

void TestCaptionPanel::frames()
{
    QFETCH(bool, resizable);
    QFETCH(TBorderStyle, border);
    QFETCH(int, frame);
    TCaptionPanel panel;
    panel.resize(236, 88);
    panel.SetResizable(resizable);
    panel.SetBorderStyle(border);
    QCOMPARE(panel.ClientOrigin(), QPoint(frame, frame));
    QCOMPARE(panel.ClientRect(), (TRect{0, 0, 236 - 2 * frame, 88 - 2 * frame}));
    // The frame's outer ring is drawn; the client area starts with the bar.
    const QImage shot = panel.grab().toImage();
    // Turning the bar red shows where it starts: frame + 2 is the first pixel inside the plain
    // bar's 2-pixel inset, while the outer corner pixel of a frame must not be red.
    panel.SetCaptionColor(clRed);
    const QImage red = panel.grab().toImage();
    QCOMPARE(red.pixelColor(frame + 2, frame + 2), QColor(255, 0, 0));
    if (frame > 0)
        QVERIFY(red.pixelColor(0, 0) != QColor(255, 0, 0));
    QVERIFY(!shot.isNull());

    // Pulling the bottom-right corner of a sizing frame resizes the panel.
    panel.show();
    // The corner is pulled 10 right and 5 down from the last pixel; only a sizing frame
    // (resizable, with a frame wider than 0) turns that into 246 x 93.
    const QPoint corner(panel.width() - 1, panel.height() - 1);
    SendMouse(&panel, QEvent::MouseButtonPress, Qt::LeftButton, corner, Qt::LeftButton);
    SendMouse(&panel, QEvent::MouseMove, Qt::NoButton, corner + QPoint(10, 5), Qt::LeftButton);
    SendMouse(&panel, QEvent::MouseButtonRelease, Qt::LeftButton, corner + QPoint(10, 5), Qt::NoButton);
    QCOMPARE(panel.size(), resizable && frame > 0 ? QSize(246, 93) : QSize(236, 88));
}

void TestCaptionPanel::paintsBarIconAndText_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("icon");
    QTest::addColumn<int>("textFrom"); // no caption text left of this column
    // Caption text starts 8 pixels into the bar, or after the 16-pixel icon plus a 2-pixel gap.
    // With no caption the column never matters, since any non-blue pixel outside the icon fails.
    QTest::newRow("caption") << "AFP" << false << 8;
    QTest::newRow("caption after an icon") << "AFP" << true << 8 + 16 + 2;
    QTest::newRow("empty caption, empty icon") << "" << false << 0;
    QTest::newRow("icon only") << "" << true << 0;
}

// The window's input panel: the bar in its colour, the panel's colour below, the icon at the
// bar's left and the text after it.
void TestCaptionPanel::paintsBarIconAndText()
{
    QFETCH(QString, caption);
    QFETCH(bool, icon);
    QFETCH(int, textFrom);
    TCaptionPanel panel;
    MakeInputPanel(panel);
    // No buttons, so the whole 230 x 19 bar is scanned.
    panel.SetButtons({});
    panel.SetCaption(caption);
    if (icon) {
        QIcon picture = SolidIcon(16, Qt::red);
        // The 32-pixel size does not fit the 19-high bar, so the 16-pixel red one is expected.
        picture.addPixmap(QPixmap(32, 32)); // a larger size that does not fit the bar
        panel.SetIcon(picture);
    }
    const QImage shot = ClientShot(panel);
    const QColor blue(0, 0, 255), white(255, 255, 255), red(255, 0, 0);
    const QColor face = QApplication::palette().color(QPalette::Button);
    int whiteFound = 0;
    for (int y = 0; y < 19; ++y)
        for (int x = 0; x < 230; ++x) {
            const QColor c = shot.pixelColor(x, y);
            const bool inIcon = icon && x >= 1 && x < 17 && y >= 1 && y < 17; // (1, (19 - 16) div 2)
            if (inIcon) {
                QCOMPARE(c, red);
                continue;
            }
            // Outside the icon every pixel is the blue bar, except caption pixels from textFrom
            // on; a caption must also leave at least one pure white pixel from its white font.
            if (c != blue) {
                QVERIFY2(!caption.isEmpty() && x >= textFrom, qPrintable(QString("(%1, %2)").arg(x).arg(y)));
                whiteFound += c == white;
            }
        }
    QCOMPARE(whiteFound > 0, !caption.isEmpty());
    // Row 19, just under the bar, is the panel's own button-face colour across the whole width.
    for (int x = 0; x < 230; ++x)
        QCOMPARE(shot.pixelColor(x, 19), face);
}

void TestCaptionPanel::sameCaptionColourDoesNotRepaint()
{
    TCaptionPanel panel;
    MakeInputPanel(panel);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    // Lets the paints of showing finish before the counter is installed.
    QCoreApplication::processEvents();
    TPaintCounter counter;
    panel.installEventFilter(&counter);
    // MakeInputPanel already set blue, so this must not cause a paint. Red must, and QTRY_VERIFY
    // waits for it because paints arrive through the event loop.
    panel.SetCaptionColor(clBlue);
    QCoreApplication::processEvents();
    QCOMPARE(counter.paints, 0);
    panel.SetCaptionColor(clRed);
    QTRY_VERIFY(counter.paints > 0);
}

void TestCaptionPanel::buttonReports_data()
{
    // A script of pointer steps on the close button: p/P press left/right, i/o move inside or
    // outside (while held), r/R release left/right where the pointer is.
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("clicks");
    // A click is reported only for a left release over the button. A right press shows the pressed
    // look but reports nothing, and it does not stop a left click while it is held.
    QTest::newRow("click") << "pr" << 1;
    QTest::newRow("press, release outside") << "por" << 0;
    QTest::newRow("press, leave, re-enter, release") << "poir" << 1;
    QTest::newRow("right button: pressed look, no report") << "PR" << 0;
    QTest::newRow("right press held, left click") << "PprR" << 1;
}

void TestCaptionPanel::buttonReports()
{
    QFETCH(QString, script);
    QFETCH(int, clicks);
    TCaptionPanel panel;
    MakeInputPanel(panel);
    panel.show();
    TCapBtn* close = panel.Button(capClose);
    int reported = 0;
    panel.OnButtonClick = [&](TObject* sender, TCapBtnStyle kind) {
        QCOMPARE(sender, &panel);
        QCOMPARE(kind, capClose);
        QVERIFY(close->Down()); // reported before the raised look returns
        ++reported;
    };
    // outside lies 10 pixels left of the button, in the button's coordinates.
    const QPoint inside(5, 5), outside(-10, 5);
    QPoint at = inside;
    // Starts with no buttons held; each step adds or removes its button, so the events carry the
    // true button state.
    Qt::MouseButtons held;
    for (QChar step : script) {
        switch (step.unicode()) {
        case 'p':
        case 'P': {
            const Qt::MouseButton b = step == u'p' ? Qt::LeftButton : Qt::RightButton;
            held |= b;
            SendMouse(close, QEvent::MouseButtonPress, b, at, held);
            QVERIFY(close->Down());
            break;
        }
        case 'i':
        case 'o':
            at = step == u'i' ? inside : outside;
            SendMouse(close, QEvent::MouseMove, Qt::NoButton, at, held);
            // Leaving the button while it is held drops both the pressed look and the hover;
            // re-entering brings both back.
            QCOMPARE(close->Down(), step == u'i');
            QCOMPARE(close->Over(), step == u'i');
            break;
        case 'r':
        case 'R': {
            const Qt::MouseButton b = step == u'r' ? Qt::LeftButton : Qt::RightButton;
            held &= ~b;
            SendMouse(close, QEvent::MouseButtonRelease, b, at, held);
            // Any release restores the raised look, whichever button is released and wherever the
            // pointer is.
            QVERIFY(!close->Down());
            break;
        }
        }
    }
    QCOMPARE(reported, clicks);
}

// Five distinct faces, and each look (greyed, pushed, flat) differs from the plain one.
void TestCaptionPanel::drawsEveryButtonKind()
{
    auto face = [](TCapBtnStyle kind, bool enabled, bool pushed, bool flat) {
        // Faces are drawn by the static DrawFace into an image of a button's 20 x 18 size, with no
        // widget involved.
        QImage image(20, 18, QImage::Format_RGB32);
        QPainter painter(&image);
        TCapBtn::DrawFace(painter, image.rect(), kind, enabled, pushed, flat);
        return image;
    };
    std::vector<QImage> plain;
    for (TCapBtnStyle kind : kAllKinds) {
        const QImage normal = face(kind, true, false, false);
        // Each kind's plain face is compared with the face of every kind before it, so all five
        // differ pairwise.
        for (const QImage& other : plain)
            QVERIFY(normal != other);
        QVERIFY(face(kind, false, false, false) != normal);
        QVERIFY(face(kind, true, true, false) != normal);
        QVERIFY(face(kind, true, false, true) != normal);
        plain.push_back(normal);
    }
}

void TestCaptionPanel::dragByTheBar_data()
{
    QTest::addColumn<TAlign>("align");
    QTest::addColumn<bool>("autoDrag");
    QTest::addColumn<bool>("allowAligned");
    QTest::addColumn<QPoint>("pressAt"); // client coordinates
    QTest::addColumn<bool>("drags");
    // (50, 5) lies in the 19-high slim bar, (50, 40) below it.
    QTest::newRow("free panel") << alNone << true << false << QPoint(50, 5) << true;
    QTest::newRow("press below the bar") << alNone << true << false << QPoint(50, 40) << false;
    QTest::newRow("dragging switched off") << alNone << false << false << QPoint(50, 5) << false;
    QTest::newRow("top-aligned panel") << alTop << true << false << QPoint(50, 5) << false;
    QTest::newRow("top-aligned panel, allowed by the owner") << alTop << true << true << QPoint(50, 5) << true;
}

void TestCaptionPanel::dragByTheBar()
{
    QFETCH(TAlign, align);
    QFETCH(bool, autoDrag);
    QFETCH(bool, allowAligned);
    QFETCH(QPoint, pressAt);
    QFETCH(bool, drags);
    TExPanel parent;
    parent.resize(400, 300);
    TCaptionPanel panel(&parent);
    MakeInputPanel(panel);
    panel.move(20, 30);
    SetAlign(&panel, align);
    panel.SetAutoDrag(autoDrag);
    // OnStartAutoDrag is set only in the allowed row, so asked stays 0 elsewhere. It arrives with
    // allow false for the aligned panel and turns it on.
    int asked = 0, ended = 0;
    if (allowAligned)
        panel.OnStartAutoDrag = [&](TObject*, bool& allow) {
            QVERIFY(!allow);
            allow = true;
            ++asked;
        };
    panel.OnEndAutoDrag = [&](TObject* sender) {
        QCOMPARE(sender, &panel);
        ++ended;
    };
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    const QPoint start = panel.pos();
    // pressAt is in client coordinates; the events need panel coordinates, so the 3-pixel client
    // origin is added.
    const QPoint press = pressAt + panel.ClientOrigin();
    SendMouse(&panel, QEvent::MouseButtonPress, Qt::LeftButton, press, Qt::LeftButton);
    // Dragging starts on the press itself, before any move.
    QCOMPARE(panel.Dragging(), drags);
    SendMouse(&panel, QEvent::MouseMove, Qt::NoButton, press + QPoint(10, 7), Qt::LeftButton);
    if (align == alNone)
        QCOMPARE(panel.pos(), drags ? start + QPoint(10, 7) : start);
    else
        QCOMPARE(panel.pos(), start); // the alignment keeps it in its place
    SendMouse(&panel, QEvent::MouseButtonRelease, Qt::LeftButton, press, Qt::NoButton);
    QVERIFY(!panel.Dragging());
    // OnEndAutoDrag fires once on release, and only when a drag was started.
    QCOMPARE(ended, drags ? 1 : 0);
    QCOMPARE(asked, allowAligned ? 1 : 0);
}

void TestCaptionPanel::childrenOnTheBarKeepTheirPresses_data()
{
    QTest::addColumn<QString>("child");
    QTest::newRow("caption button") << "button";
    QTest::newRow("lamp lying on the bar") << "lamp";
    QTest::newRow("link label lying on the bar") << "label";
}

// A press on a windowless child that lies over the bar belongs to the child: a free panel does
// not start moving under it.
void TestCaptionPanel::childrenOnTheBarKeepTheirPresses()
{
    QFETCH(QString, child);
    TExPanel parent;
    parent.resize(400, 300);
    TCaptionPanel panel(&parent);
    MakeInputPanel(panel);
    panel.move(20, 30);
    int clicks = 0;
    panel.OnButtonClick = [&](TObject*, TCapBtnStyle) { ++clicks; };
    QWidget* target = panel.Button(capClose);
    // The lamp and the label are placed inside the bar, at client (100, 1) and (60, 2); the
    // label's text is a link.
    if (child == "lamp") {
        target = new TLED(&panel);
        target->move(panel.ClientOrigin() + QPoint(100, 1));
    } else if (child == "label") {
        auto* label = new TLinkLabel(&panel);
        QFont font = label->font();
        font.setPixelSize(10);
        label->setFont(font);
        label->setGeometry(QRect(panel.ClientOrigin() + QPoint(60, 2), QSize(80, 14)));
        label->SetCaption(QStringLiteral("<link=x>lien</link>"));
        target = label;
    }
    // Raised so the target is the topmost child at the point pressed.
    target->raise();
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    QCoreApplication::processEvents();
    const QPoint at = target->rect().center();
    const QPoint onClient = target->mapTo(&panel, at) - panel.ClientOrigin();
    // The press point, converted to client coordinates, must lie in the bar, or the test would not
    // be pressing over it.
    QVERIFY(panel.CaptionRect().Contains(onClient.x(), onClient.y()));

    const QPoint start = panel.pos();
    // QTest delivers these events to the target itself. The panel must neither start dragging nor
    // move, and only the caption button reports a click.
    QTest::mousePress(target, Qt::LeftButton, {}, at);
    QVERIFY(!panel.Dragging());
    QTest::mouseMove(target, at + QPoint(6, 4));
    QCOMPARE(panel.pos(), start);
    QTest::mouseRelease(target, Qt::LeftButton, {}, at);
    QVERIFY(!panel.Dragging());
    QCOMPARE(clicks, child == "button" ? 1 : 0);
}

// The caption buttons belong to the panel from its making: any child given to it later lies over
// them, whenever a button is first shown.
void TestCaptionPanel::buttonsLieUnderEveryOtherChild()
{
    TCaptionPanel panel;
    // The lamp is made before the buttons are set and shown, and is placed over the close button.
    auto* lamp = new TLED(&panel);
    MakeInputPanel(panel);
    lamp->setGeometry(panel.Button(capClose)->geometry());
    panel.SetButtons({capClose, capMax, capHelp});
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    // The lamp is found at the shared point, so it lies over the button even though the button was
    // shown later.
    QCOMPARE(panel.childAt(lamp->geometry().center()), lamp);
    // The TCapBtn children listed must be close, max and help in that order, and the very first
    // child must be a button.
    QList<TCapBtnStyle> order;
    for (QObject* child : panel.children())
        if (auto* button = qobject_cast<TCapBtn*>(child))
            order << button->Style();
    QCOMPARE(order, (QList<TCapBtnStyle>{capClose, capMax, capHelp}));
    QVERIFY(qobject_cast<TCapBtn*>(panel.children().front()));
}

void TestCaptionPanel::oddCaptionHeights_data()
{
    QTest::addColumn<int>("captionHeight");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("childTop"); // client coordinates, slim look on top
    QTest::newRow("negative") << -50 << QSize(236, 88) << -49;
    // INT_MAX is clamped to kCoordLimit and INT_MIN to -kCoordLimit + 1, one past the negative
    // height just as -50 gives -49. A panel of size 0, or one smaller than its frame, still puts
    // the child area's top at 24.
    QTest::newRow("huge") << INT_MAX << QSize(236, 88) << kCoordLimit;
    QTest::newRow("most negative") << INT_MIN << QSize(236, 88) << -kCoordLimit + 1;
    QTest::newRow("panel of size 0") << 0 << QSize(0, 0) << 24;
    QTest::newRow("panel smaller than its frame") << 0 << QSize(4, 5) << 24;
}

// Odd values give odd geometry, never a crash or an overflow.
void TestCaptionPanel::oddCaptionHeights()
{
    QFETCH(int, captionHeight);
    QFETCH(QSize, size);
    QFETCH(int, childTop);
    // Every bar position is built with a caption, an icon and all five buttons, then painted in
    // both looks. Only the top position's child area is checked, after the slim look is restored.
    for (TDrawPosition position : {dpLeft, dpTop, dpRight, dpBottom}) {
        TCaptionPanel panel;
        MakeInputPanel(panel);
        panel.SetCaption("AFP");
        panel.SetIcon(SolidIcon(16, Qt::red));
        panel.SetButtons({capClose, capMax, capMin, capRestore, capHelp});
        panel.SetCaptionPosition(position);
        panel.SetCaptionHeight(captionHeight);
        panel.resize(size);
        QWidget child(&panel);
        SetAlign(&child, alClient);
        panel.grab();
        panel.SetOutlookLook(false);
        panel.grab();
        panel.SetOutlookLook(true);
        if (position == dpTop)
            QCOMPARE(panel.AlignRect().Top, childTop);
    }
}

void TestCaptionPanel::lineBreaksStartNewLines_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QList<int>>("lines"); // the lines that hold text, counted from 0
    QTest::newRow("no break") << QStringLiteral("HH HH") << QList<int>{0};
    QTest::newRow("carriage return") << QStringLiteral("HH\rHH") << QList<int>{0, 1};
    QTest::newRow("carriage return and line feed") << QStringLiteral("HH\r\nHH") << QList<int>{0, 1};
    QTest::newRow("line feed") << QStringLiteral("HH\nHH") << QList<int>{0, 1};
    QTest::newRow("two carriage returns: an empty line") << QStringLiteral("HH\r\rHH") << QList<int>{0, 2};
}

// White text on a black bar tall enough for three lines: the rows with ink form one band per
// line of text, each band starting at the same left edge, a line spacing (or two) apart.
void TestCaptionPanel::lineBreaksStartNewLines()
{
    QFETCH(QString, caption);
    QFETCH(QList<int>, lines);
    TCaptionPanel panel;
    panel.SetCaptionPosition(dpTop);
    panel.SetBorderStyle(bsNone);
    panel.SetCaptionHeight(90);
    panel.SetCaptionColor(clBlack);
    QFont font = panel.CaptionFont();
    font.setPixelSize(13);
    panel.SetCaptionFont(font, clWhite);
    panel.SetCaption(caption);
    panel.resize(200, 160);
    const QImage image = panel.grab().toImage();
    const QRect bar = panel.CaptionRect().ToQRect().translated(panel.ClientOrigin());

    // Top is the first row of a band; Left starts at INT_MAX so the minimum over the band's rows
    // replaces it.
    struct TBand {
        int Top = 0;
        int Left = INT_MAX;
    };
    QList<TBand> bands;
    bool inBand = false;
    // For each bar row, left is the first column whose red channel is above 128 (white ink on
    // black), or INT_MAX when the row has none; a band begins at an inked row that follows a blank
    // one.
    for (int y = bar.top(); y <= bar.bottom(); ++y) {
        int left = INT_MAX;
        for (int x = bar.left(); x <= bar.right(); ++x)
            if (image.pixelColor(x, y).red() > 128) {
                left = x;
                break;
            }
        if (left != INT_MAX && !inBand)
            bands.append({y, left});
        if (left != INT_MAX)
            bands.last().Left = std::min(bands.last().Left, left);
        inBand = left != INT_MAX;
    }
    QCOMPARE(bands.size(), lines.size());
    const int spacing = QFontMetrics(font).lineSpacing();
    for (qsizetype i = 1; i < bands.size(); ++i) {
        // Line i should start lines[i] line spacings below the first, within lines[i] pixels, so
        // the position may drift by up to one pixel per line spanned.
        QVERIFY2(qAbs(bands[i].Top - bands[0].Top - lines[i] * spacing) <= lines[i],
                 qPrintable(QStringLiteral("line %1 starts %2 px below the first, expected %3")
                                .arg(i)
                                .arg(bands[i].Top - bands[0].Top)
                                .arg(lines[i] * spacing)));
        QCOMPARE(bands[i].Left, bands[0].Left);
    }
}

QTEST_MAIN(TestCaptionPanel)
#include "tst_captionpanel.moc"
