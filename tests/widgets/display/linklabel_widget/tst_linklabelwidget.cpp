/*
 * Tests a link label widget on screen: a caption with link tags is parsed into a node tree, laid
 * out to the label's width and painted over a parent. The TLabelOnBackdrop fixture puts a
 * transparent label with hot links on a plain-coloured parent, shows it, and waits for exposure
 * and for the resize that follows painting. The tests then read pixels from grabs, the rectangles
 * of link nodes, and paint regions caught by an event filter. Mouse events move links between
 * normal, hot and clicked states, and clicks are reported through a callback. Other tests cover
 * wrapping and growth, placement inside margins, dynamic parts filled by a handler, and word
 * widths measured by font and link style.
 */
#include "Align.h"
#include "ExPanel.h"
#include "LinkLabel.h"

#include <QApplication>
#include <QPainter>
#include <QScreen>
#include <QtTest>

namespace {

// The parent's fill. FirstInkColumn treats this colour as blank, so any other pixel in the label's
// area counts as drawn text.
const QColor kBackdropColor(0x33, 0x66, 0x99);
// Used for the fixture's label and for the panel in wrapsAndGrows. That test checks that
// kLongestFinding measures exactly this many pixels in LabelFont, so changing either value breaks
// it.
constexpr int kLabelWidthPx = 259;
// Its advance in LabelFont equals kLabelWidthPx, so it fills one line exactly and the layout must
// still wrap its last word.
const QString kLongestFinding = QStringLiteral("Echographie, Biométrie, Dopplers Art.U, Biologie");
// pointerStates expects the first link to report number 0, text "page un" and parameter p1, and
// the second to report 1, "deux" and P2.
const QString kTwoLinks = QStringLiteral("Voir <link=p1>page un</link> ou <link=P2>deux</link>");

QFont LabelFont()
{
    // A fixed family and pixel size, so that QFontMetrics of this font predicts the widths and
    // heights the label lays out.
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(12);
    return font;
}

int LineHeight()
{
    // An auto-height label holding one line is expected to be exactly this tall, and one holding
    // two wrapped lines twice this.
    return QFontMetrics(LabelFont()).height();
}

// A parent with a plain colour of its own, so that what shows through the label is known.
class TBackdrop : public QWidget
{
protected:
    // Repaints the whole parent in one known colour, so transparent parts of the label show it.
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), kBackdropColor); }
};

// Records the regions of the paints a widget receives.
class TPaintRecorder : public QObject
{
public:
    // One entry per paint event, in arrival order. Tests check whether it is empty, how many
    // entries it holds, and the first entry's bounding rectangle.
    QList<QRegion> Regions;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Returning false lets the widget still handle the paint, so recording does not change
        // what is drawn.
        if (event->type() == QEvent::Paint)
            Regions << static_cast<QPaintEvent*>(event)->region();
        return false;
    }
};

// The label is created as a child of Backdrop, so the backdrop's lifetime bounds the label's.
// Backdrop is mutable so that const helpers such as Shown and Screen can grab it.
struct TLabelOnBackdrop {
    mutable TBackdrop Backdrop;
    TLinkLabel* Label;

    explicit TLabelOnBackdrop(const QString& caption = {})
        : Label(new TLinkLabel(&Backdrop))
    {
        Backdrop.resize(300, 120);
        // Starts at the class's default height. Once the label has painted, its height follows the
        // text, which Settle waits for.
        Label->setGeometry(10, 10, kLabelWidthPx, TCustomLinkLabel::kDefaultHeightPx);
        Label->setFont(LabelFont());
        Label->SetTransparent(true);
        Label->SetHotLinks(true);
        Label->SetCaption(caption);
        Backdrop.show();
    }
    bool Settle()
    {
        // False if the window is never exposed. Callers wrap this in QVERIFY, so the test stops
        // rather than reading pixels that were never painted.
        if (!QTest::qWaitForWindowExposed(&Backdrop))
            return false;
        // Painting may resize the label once (its height follows the text); let that settle.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        return true;
    }
    TLinkNode* Link(int index) const
    {
        // Walks only top-level link nodes, in caption order. Calling GetNext index + 1 times
        // leaves the wanted one: index 1 takes two calls and gives the second link.
        TTopLevelNodeEnumerator links(Label->NodeTree().Root(), ntLinkNode);
        TNode* node = nullptr;
        for (int i = 0; i <= index; ++i)
            node = links.GetNext();
        return static_cast<TLinkNode*>(node);
    }
    // The link's text rectangles in label coordinates.
    QRect LinkBox(int index) const
    {
        QRegion region;
        // Text rectangles are relative to the text origin, so each is shifted by Origin. The
        // union's bounding box spans every line of a link that wraps.
        for (const TRect& r : Link(index)->TextRects())
            region += r.ToQRect().translated(Label->Origin());
        return region.boundingRect();
    }
    // What the window shows now, as the backing store holds it.
    QImage Screen() const
    {
        // Reads what the window system holds instead of rendering the widget again, so it shows
        // only what real repaints changed. RGB32 makes pixels compare by value.
        return Backdrop.screen()->grabWindow(Backdrop.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    }
    // Screen's image is in backdrop coordinates, because the backdrop is the top-level window.
    QRect OnBackdrop(const QRect& labelRect) const { return labelRect.translated(Label->pos()); }
    // The label's area as drawn over the backdrop.
    QImage Shown() const { return Backdrop.grab(Label->geometry()).toImage(); }
};

// QRect's right and bottom are inclusive, so both edges are scanned. The match is an exact colour
// match, and the scan stops at the first one.
bool HasColor(const QImage& image, const QRect& area, const QColor& color)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixelColor(x, y) == color)
                return true;
    return false;
}

// The first column of `image` that holds anything but `background`, or -1.
int FirstInkColumn(const QImage& image, const QColor& background)
{
    // Scans whole columns from the left, so the result is the leftmost column holding any other
    // colour in any row.
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (image.pixelColor(x, y) != background)
                return x;
    return -1;
}

} // namespace

// Each private slot is a test case. A slot ending in _data supplies rows to the slot of the same
// name without that suffix.
class TestLinkLabelWidget : public QObject
{
    Q_OBJECT

private slots:
    // The same word with and without a leading space. The spaced one must start its ink exactly
    // one space advance further right, so the space is laid out, and the label must stay one line
    // high.
    void leadingSpaceIsDrawn()
    {
        TLabelOnBackdrop plain(QStringLiteral("Caryotype"));
        TLabelOnBackdrop spaced(QStringLiteral(" Caryotype"));
        QVERIFY(plain.Settle() && spaced.Settle());
        const QImage a = plain.Shown();
        const QImage b = spaced.Shown();
        const int inkA = FirstInkColumn(a, kBackdropColor);
        QVERIFY(inkA >= 0);
        QCOMPARE(FirstInkColumn(b, kBackdropColor) - inkA, QFontMetrics(LabelFont()).horizontalAdvance(u' '));
        QCOMPARE(spaced.Label->height(), LineHeight());
    }

    void wrapsAndGrows_data()
    {
        QTest::addColumn<int>("align");
        // Rows hold the alignment as an int, and the test casts it back to TAlign.
        QTest::newRow("aligned to the bottom grows upward") << int(alBottom);
        QTest::newRow("aligned to the top grows downward") << int(alTop);
    }
    // A label aligned inside an 88-pixel panel starts at one line and full width. It grows to two
    // lines when its caption wraps, keeping its bottom edge when aligned to the bottom and its top
    // edge when aligned to the top.
    void wrapsAndGrows()
    {
        QFETCH(int, align);
        TExPanel panel;
        panel.SetBevelOuter(bvNone);
        panel.resize(kLabelWidthPx, 88);
        auto* label = new TLinkLabel(&panel);
        label->setFont(LabelFont());
        label->SetTransparent(true);
        SetAlign(label, static_cast<TAlign>(align));
        label->SetCaption(QStringLiteral("CAT"));
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        // Polls while events run, because the height only follows the text after layout and
        // painting.
        QTRY_COMPARE(label->height(), LineHeight());
        QCOMPARE(label->width(), kLabelWidthPx);
        const QRect before = label->geometry();

        label->SetCaption(kLongestFinding);
        QTRY_COMPARE(label->height(), 2 * LineHeight());
        if (align == alBottom)
            QCOMPARE(label->geometry().bottom(), before.bottom());
        else
            QCOMPARE(label->geometry().top(), before.top());

        // The whole caption measures exactly the label's width, so its last word must wrap.
        const QFontMetrics metrics(LabelFont());
        // Precondition for the wrap check below. If the font measured differently, the caption
        // might fit on one line or break elsewhere.
        QCOMPARE(metrics.horizontalAdvance(kLongestFinding), kLabelWidthPx);
        // The caption has no tags, so a single string node is expected to hold both wrapped lines.
        const auto* text = dynamic_cast<const TStringNode*>(label->NodeTree().Root().Children().at(0));
        QVERIFY(text);
        const QString firstLine = QStringLiteral("Echographie, Biométrie, Dopplers Art.U, ");
        // Each rectangle reads left, top, right, bottom, as the second line's last value of 2 *
        // LineHeight shows. The first line runs to the end of its trailing space, and the second
        // restarts at x 0 one line down.
        QCOMPARE(text->Rects(),
                 (std::vector<TRect>{{0, 0, metrics.horizontalAdvance(firstLine), LineHeight()},
                                     {0, LineHeight(), metrics.horizontalAdvance(QStringLiteral("Biologie")),
                                      2 * LineHeight()}}));

        // A short caption brings the label back to one line.
        label->SetCaption(QStringLiteral("Caryotype"));
        // On shrinking, the bottom edge is checked only for bottom alignment.
        QTRY_COMPARE(label->height(), LineHeight());
        if (align == alBottom)
            QCOMPARE(label->geometry().bottom(), before.bottom());
    }

    // At a fixed width of 120 the long caption wraps. Clearing it must return the label to one
    // line rather than zero, and nothing may be drawn.
    void emptyCaptionIsOneLineHigh()
    {
        TLabelOnBackdrop fixture(kLongestFinding);
        fixture.Label->setFixedWidth(120);
        QVERIFY(fixture.Settle());
        QTRY_VERIFY(fixture.Label->height() > LineHeight());
        fixture.Label->SetCaption(QString());
        QTRY_COMPARE(fixture.Label->height(), LineHeight());
        const QImage shown = fixture.Shown();
        // -1 means every pixel of the label's area shows the parent's colour.
        QCOMPARE(FirstInkColumn(shown, kBackdropColor), -1);
    }

    // Runs on a label that is never shown. SetText joins the lines with CRLF after each one,
    // including the last, and Text gives back the whole caption as a single entry.
    void captionAndText()
    {
        TCustomLinkLabel label;
        QVERIFY(label.Text().isEmpty());
        int changes = 0;
        QString seen;
        label.OnCaptionChanged = [&](TObject* sender) {
            QCOMPARE(sender, &label);
            ++changes;
            // Read inside the callback, which shows the tree is already rebuilt when the change is
            // reported.
            seen = label.NodeTree().Root().GetText();
        };
        label.SetText({"Echo", "graphie"});
        QCOMPARE(label.Caption(), QStringLiteral("Echo\r\ngraphie\r\n"));
        QCOMPARE(label.Text(), QStringList{label.Caption()});
        QCOMPARE(changes, 1);
        // The lines run together, without a space.
        QCOMPARE(seen, QStringLiteral("Echographie"));
        // The line breaks do not split the text into separate nodes.
        QCOMPARE(label.NodeTree().Root().Children().size(), std::size_t(1));

        // Link numbers start again with every caption.
        label.SetCaption("<link=a>a</link><link=b>b</link>");
        // If numbers carried over, this caption's only link would be numbered 2.
        label.SetCaption("x<link=c>c</link>");
        TTopLevelNodeEnumerator links(label.NodeTree().Root(), ntLinkNode);
        QCOMPARE(static_cast<TLinkNode*>(links.GetNext())->Number(), 0);
        // One change from SetText and one from each SetCaption.
        QCOMPARE(changes, 3);
    }

    // Setting the caption it already has must keep the same tree object, report no change and
    // schedule no paint. processEvents gives any queued repaint the chance to arrive before the
    // check.
    void sameCaptionDoesNothing()
    {
        TLabelOnBackdrop fixture(QStringLiteral("Caryotype"));
        QVERIFY(fixture.Settle());
        int changes = 0;
        fixture.Label->OnCaptionChanged = [&](TObject*) { ++changes; };
        TPaintRecorder paints;
        fixture.Label->installEventFilter(&paints);
        const TNodeTree* tree = &fixture.Label->NodeTree();
        fixture.Label->SetCaption(QStringLiteral("Caryotype"));
        QCoreApplication::processEvents();
        QCOMPARE(&fixture.Label->NodeTree(), tree);
        QCOMPARE(changes, 0);
        QVERIFY(paints.Regions.isEmpty());
        // A different caption does repaint, which shows the recorder works.
        fixture.Label->SetCaption(QStringLiteral("Echographie"));
        QTRY_VERIFY(!paints.Regions.isEmpty());
        QCOMPARE(changes, 1);
    }

    void pointerStates()
    {
        TLabelOnBackdrop fixture(kTwoLinks);
        QVERIFY(fixture.Settle());
        TLinkLabel& label = *fixture.Label;
        QList<QStringList> clicks;
        label.OnLinkClick = [&](TObject* sender, int number, const QString& text, const QString& param) {
            QCOMPARE(sender, &label);
            clicks << QStringList{QString::number(number), text, param};
        };
        const QRect first = fixture.LinkBox(0);
        const QRect second = fixture.LinkBox(1);
        // Non-empty, disjoint boxes make each centre hit exactly one link.
        QVERIFY(!first.isEmpty() && !second.isEmpty() && !first.intersects(second));

        // A point on the plain text before the links: arrow cursor and no active link.
        QTest::mouseMove(&label, QPoint(1, 1));
        QCOMPARE(label.cursor().shape(), Qt::ArrowCursor);
        QVERIFY(!label.ActiveLinkNode());

        // Hovering: a hand cursor, and link 0 becomes hot and active. It is drawn in purple while
        // link 1 stays blue.
        QTest::mouseMove(&label, first.center());
        QCOMPARE(label.cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(label.ActiveLinkNode(), fixture.Link(0));
        QCOMPARE(fixture.Link(0)->State(), lsHot);
        QImage shown = fixture.Shown();
        QVERIFY(HasColor(shown, first, ToQColor(clPurple)));
        QVERIFY(!HasColor(shown, first, ToQColor(clBlue)));
        QVERIFY(HasColor(shown, second, ToQColor(clBlue)));

        // A press turns the hot link clicked and red.
        QTest::mousePress(&label, Qt::LeftButton, {}, first.center());
        QCOMPARE(fixture.Link(0)->State(), lsClicked);
        QVERIFY(HasColor(fixture.Shown(), first, ToQColor(clRed)));

        QTest::mouseRelease(&label, Qt::LeftButton, {}, first.center());
        // The release over the same link reports number, text and parameter once. The link then
        // returns to normal, with no active link.
        QCOMPARE(clicks, (QList<QStringList>{{"0", "page un", "p1"}}));
        QCOMPARE(fixture.Link(0)->State(), lsNormal);
        QVERIFY(!label.ActiveLinkNode());
        QVERIFY(HasColor(fixture.Shown(), first, ToQColor(clBlue)));

        // Pressed on one link and released over the other: the other is reported, and moving
        // while a link is clicked changes no state.
        QTest::mousePress(&label, Qt::RightButton, {}, first.center());
        // Moving with a link clicked neither cools it nor heats the link under the pointer.
        QTest::mouseMove(&label, second.center());
        QCOMPARE(fixture.Link(0)->State(), lsClicked);
        QCOMPARE(fixture.Link(1)->State(), lsNormal);
        QTest::mouseRelease(&label, Qt::RightButton, {}, second.center());
        QCOMPARE(clicks.last(), (QStringList{"1", "deux", "P2"}));
        QCOMPARE(fixture.Link(0)->State(), lsNormal);

        // Released off the links: no report.
        QTest::mousePress(&label, Qt::LeftButton, {}, first.center());
        // A release away from every link reports nothing, leaves two clicks in total and clears
        // the active link.
        QTest::mouseRelease(&label, Qt::LeftButton, {}, QPoint(1, 1));
        QCOMPARE(clicks.size(), 2);
        QVERIFY(!label.ActiveLinkNode());

        // Leaving the label cools a hot link.
        QTest::mouseMove(&label, second.center());
        QCOMPARE(fixture.Link(1)->State(), lsHot);
        // A Leave event sent directly, with no real pointer movement.
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(&label, &leave);
        QCOMPARE(fixture.Link(1)->State(), lsNormal);

        // Without HotLinks the pointer shows the hand but nothing turns hot.
        label.SetHotLinks(false);
        QTest::mouseMove(&label, first.center());
        QCOMPARE(label.cursor().shape(), Qt::PointingHandCursor);
        // The cursor still follows links, but nothing becomes active.
        QVERIFY(!label.ActiveLinkNode());
    }

    void hotLinkRedrawsOnlyItself_data()
    {
        QTest::addColumn<bool>("transparent");
        QTest::newRow("transparent: the parent shows again behind the link") << true;
        QTest::newRow("opaque: the label's colour behind the link") << false;
    }
    // Turning a link hot must repaint only the link's box. On screen, the only pixels that change
    // are inside that box, and between the glyphs the colour shown is what lay behind before.
    void hotLinkRedrawsOnlyItself()
    {
        QFETCH(bool, transparent);
        TLabelOnBackdrop fixture(kTwoLinks);
        fixture.Label->SetTransparent(transparent);
        fixture.Label->SetColor(clWhite);
        // The parent's colour when transparent, and the label's own white when opaque.
        const QColor behind = transparent ? kBackdropColor : QColor(Qt::white);
        QVERIFY(fixture.Settle());
        const QRect first = fixture.LinkBox(0);
        // Taken before the pointer moves, to compare pixel by pixel later.
        const QImage before = fixture.Screen();
        QVERIFY(HasColor(before, fixture.OnBackdrop(first), ToQColor(clBlue)));

        TPaintRecorder paints;
        fixture.Label->installEventFilter(&paints);
        // Qt drops a move to where the pointer already is: come from elsewhere.
        QTest::mouseMove(fixture.Label, QPoint(2, 2));
        QTest::mouseMove(fixture.Label, first.center());
        QTRY_VERIFY(!paints.Regions.isEmpty());
        // Exactly one paint, whose region is bounded by the link's box.
        QCOMPARE(paints.Regions.size(), 1);
        QCOMPARE(paints.Regions.first().boundingRect(), first);

        const QImage after = fixture.Screen();
        const QRect onScreen = fixture.OnBackdrop(first);
        QVERIFY(HasColor(after, onScreen, ToQColor(clPurple)));
        QVERIFY(!HasColor(after, onScreen, ToQColor(clBlue)));
        // Between the glyphs the link's background is what lay behind it before.
        QVERIFY(HasColor(after, onScreen, behind));
        // Everything outside the link is untouched.
        for (int y = 0; y < before.height(); ++y)
            for (int x = 0; x < before.width(); ++x)
                if (!onScreen.contains(x, y) && before.pixel(x, y) != after.pixel(x, y))
                    QFAIL(qPrintable(QStringLiteral("pixel %1,%2 changed").arg(x).arg(y)));

        // Back to normal when the pointer leaves the link.
        QTest::mouseMove(fixture.Label, QPoint(1, 1));
        // Polls because the repaint back to normal arrives through the event loop.
        QTRY_VERIFY(!HasColor(fixture.Screen(), onScreen, ToQColor(clPurple)));
        QVERIFY(HasColor(fixture.Screen(), onScreen, ToQColor(clBlue)));
    }

    void placement_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("top");
        // The inner height is 60 - 2 * 3 = 54. For a line height of 15, centring gives 3 + (54 -
        // 15) / 2 = 22 with integer division, and bottom gives 57 - 15 = 42.
        const int lh = LineHeight();
        // A 60-pixel label with margins of 4 (left, right) and 3 (top, bottom).
        QTest::newRow("top") << int(tlTop) << "CAT" << 3;
        QTest::newRow("centre") << int(tlCenter) << "CAT" << 3 + (54 - lh) / 2;
        QTest::newRow("bottom") << int(tlBottom) << "CAT" << 57 - lh;
        QTest::newRow("bottom, text taller than the label, stays below the margin")
            << int(tlBottom) << "a<p>b<p>c<p>d" << 3;
    }
    // AutoHeight is off, so the height stays 60 after painting. Origin is where the text block
    // starts, and in every row x is the left margin of 4.
    void placement()
    {
        QFETCH(int, layout);
        QFETCH(QString, caption);
        QFETCH(int, top);
        TLabelOnBackdrop fixture(caption);
        TLinkLabel& label = *fixture.Label;
        label.SetAutoHeight(false);
        label.resize(200, 60);
        label.SetMarginWidth(4);
        label.SetMarginHeight(3);
        label.SetLayout(static_cast<TTextLayout>(layout));
        QVERIFY(fixture.Settle());
        QTRY_COMPARE(label.Origin(), QPoint(4, top));
        QCOMPARE(label.height(), 60);
    }

    void background()
    {
        TLabelOnBackdrop fixture(QStringLiteral("CAT"));
        QVERIFY(fixture.Settle());
        // A point inside the 259-pixel label but to the right of the short caption, so it shows
        // background only.
        const QPoint blank(200, 5);
        QCOMPARE(fixture.Backdrop.grab().toImage().pixelColor(fixture.Label->pos() + blank), kBackdropColor);
        // grab renders the widget again, so the new colour shows without waiting for events.
        fixture.Label->SetTransparent(false);
        fixture.Label->SetColor(clInfoBk);
        QCOMPARE(fixture.Backdrop.grab().toImage().pixelColor(fixture.Label->pos() + blank), ToQColor(clInfoBk));
        // The text itself is drawn in the font colour.
        fixture.Label->SetFontColor(clRed);
        fixture.Label->SetLinkStyle(TFontStyles{});
        // Red somewhere in the first 40 pixels of the first line, where "CAT" is drawn.
        QVERIFY(HasColor(fixture.Shown(), QRect(0, 0, 40, LineHeight()), ToQColor(clRed)));
    }

    void dynamicParts()
    {
        TLabelOnBackdrop fixture;
        TLinkLabel& label = *fixture.Label;
        QList<int> asked;
        // Called once per dynamic tag, in order and numbered from 0, with an empty source. What it
        // writes is parsed as that part's content.
        label.OnDynamicTagInit = [&](TObject*, QString& source, int number) {
            QVERIFY(source.isEmpty());
            asked << number;
            source = number == 0 ? QStringLiteral("<b>n=0</b>") : QStringLiteral("<link=q>n=%1</link>").arg(number);
        };
        label.SetCaption("a<dynamic>b<dynamic>");
        QCOMPARE(asked, (QList<int>{0, 1}));
        // Contents come back as text without tags: "<b>n=0</b>" gives "n=0".
        QCOMPARE(label.GetDynamicTagContents(0), QStringLiteral("n=0"));
        QCOMPARE(label.GetDynamicTagContents(1), QStringLiteral("n=1"));
        QVERIFY(fixture.Settle());

        // Replacing a part while the pointer holds a link inside it.
        QTest::mouseMove(&label, QPoint(2, 2));
        // Link 0 is the link inside part 1, since part 0 holds none.
        QTest::mouseMove(&label, fixture.LinkBox(0).center());
        QCOMPARE(fixture.Link(0)->State(), lsHot);
        // Replacing the part that holds the hot link must clear the active link. It does not ask
        // the handler again, so asked stays at two entries.
        label.UpdateDynamicTag(1, QStringLiteral("<i>neuf</i>"));
        QVERIFY(!label.ActiveLinkNode());
        QCOMPARE(label.GetDynamicTagContents(1), QStringLiteral("neuf"));
        QCOMPARE(asked.size(), 2);
        QTest::mouseMove(&label, QPoint(1, 1));

        // Runs the call and expects ELinkLabelError with exactly this message.
        auto expectError = [](auto call, const char* message) {
            try {
                call();
                QFAIL("no error");
            } catch (const ELinkLabelError& e) {
                QCOMPARE(QString::fromUtf8(e.what()), QString::fromUtf8(message));
            }
        };
        // There is no part 7.
        expectError([&] { label.UpdateDynamicTag(7, "x"); }, "TCustomLinkLabel.UpdateDynamicTag: Tag not found");
        // Only parts 0 and 1 exist, so 2 and -1 are both outside.
        expectError([&] { label.GetDynamicTagContents(2); }, "Unable to locate specified node");
        expectError([&] { label.GetDynamicTagContents(-1); }, "Unable to locate specified node");

        // Without a handler a part stays empty.
        label.OnDynamicTagInit = nullptr;
        label.SetCaption("x<dynamic>y");
        QCOMPARE(label.GetDynamicTagContents(0), QString());

        // A handler that fails lets its error through and leaves an empty label that still paints.
        label.OnDynamicTagInit = [](TObject*, QString&, int) { throw std::runtime_error("handler failed"); };
        // The handler's exception comes out of SetCaption unchanged. The tree is left with no
        // children, and the label shrinks to one line and draws nothing.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, label.SetCaption("a<dynamic>b"));
        QVERIFY(label.NodeTree().Root().Children().empty());
        QTRY_COMPARE(label.height(), LineHeight());
        QCOMPARE(FirstInkColumn(fixture.Shown(), kBackdropColor), -1);
    }

    // A handler of the dynamic parts may let events run while the caption is parsed (a message
    // box does): the label paints, takes the pointer and answers questions meanwhile.
    void handlerLettingEventsRun()
    {
        TLabelOnBackdrop fixture(QStringLiteral("<link=a>avant</link>"));
        QVERIFY(fixture.Settle());
        TLinkLabel& label = *fixture.Label;
        TPaintRecorder paints;
        label.installEventFilter(&paints);
        // Starts at -1, so a handler that never ran would show.
        int children = -1;
        // Repaints, moves the pointer and runs events from inside the parse. A paint is recorded,
        // and the tree seen meanwhile has no children.
        label.OnDynamicTagInit = [&](TObject*, QString& source, int) {
            label.update();
            QTest::mouseMove(&label, QPoint(3, 3));
            QCoreApplication::processEvents();
            children = static_cast<int>(label.NodeTree().Root().Children().size());
            source = QStringLiteral("<b>milieu</b>");
        };
        label.SetCaption(QStringLiteral("a<dynamic>b"));
        QVERIFY(!paints.Regions.isEmpty());
        QCOMPARE(children, 0); // the old tree is gone, the new one not there yet
        // Parsing still finishes after the handler has run events, with the part's text between
        // "a" and "b".
        QCOMPARE(label.NodeTree().Root().GetText(), QStringLiteral("amilieub"));
        QCOMPARE(label.GetDynamicTagContents(0), QStringLiteral("milieu"));
    }

    void widthsFollowTheFontAndLinkStyle()
    {
        TLabelOnBackdrop fixture(QStringLiteral("Caryotype <link=x>Echographie</link>"));
        QVERIFY(fixture.Settle());
        TLinkLabel& label = *fixture.Label;
        const TRootNode& root = label.NodeTree().Root();
        // For a link, measures the string node inside it. A word's width includes its trailing
        // space, as "Caryotype " shows.
        auto wordWidth = [&](int child) {
            const TNode* node = root.Children().at(child);
            if (auto* link = dynamic_cast<const TLinkNode*>(node))
                node = link->Children().at(0);
            const auto* text = static_cast<const TStringNode*>(node);
            // Nothing is measured between a change and the next paint.
            return text->WordInfoCount() > 0 ? text->GetWordInfo(0).Width : -1;
        };
        QFont bold = LabelFont();
        bold.setBold(true);
        QFont underlinedBold = bold;
        underlinedBold.setUnderline(true);
        QCOMPARE(wordWidth(0), QFontMetrics(LabelFont()).horizontalAdvance("Caryotype "));

        // The root's styles follow the widget's font. The new widths only appear once the next
        // paint measures them, hence QTRY_COMPARE.
        label.setFont(bold);
        QVERIFY(root.Styles().Contains(fsBold));
        QTRY_COMPARE(wordWidth(0), QFontMetrics(bold).horizontalAdvance("Caryotype "));
        // The link word is expected at the width of the widget font plus underline.
        QCOMPARE(wordWidth(1), QFontMetrics(underlinedBold).horizontalAdvance("Echographie"));

        label.SetLinkStyle(TFontStyles{fsItalic});
        QFont italicBold = bold;
        italicBold.setItalic(true);
        // After SetLinkStyle, the link word is expected at the width of the widget font plus
        // italic.
        QTRY_COMPARE(wordWidth(1), QFontMetrics(italicBold).horizontalAdvance("Echographie"));
    }
};

// Creates the application object the widgets need and runs every slot in turn.
QTEST_MAIN(TestLinkLabelWidget)
#include "tst_linklabelwidget.moc"
