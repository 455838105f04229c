/*
 * Builds a panel with a caption bar along one of its four edges, carrying an icon, a straight or
 * rotated caption and up to five windowless caption buttons, and lets the user drag it by the bar
 * and size it by its frame. Button makes each button on first need, PlaceButtons places them after
 * each realign or change of set or look, and a left click comes back through NotifyButtonClick to
 * OnButtonClick. Paint stores the bar in FCaptionRect, which the mouse press uses to start a drag.
 * Wherever a handler may free the panel or a button, a QPointer is checked before members are
 * touched again.
 */
#include "CaptionPanel.h"

#include "Accessibility.h"
#include "Frame3D.h"
#include "SystemMetrics.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <algorithm>

namespace {

// A caption button is sized from the desktop's caption height, never from CaptionHeight.
constexpr int kButtonWidthPx = SystemMetrics::kCaptionHeightPx - 3;
constexpr int kButtonHeightPx = SystemMetrics::kCaptionHeightPx - 5;

// The order of the buttons along the bar: restore comes before minimise.
constexpr std::array<TCapBtnStyle, 5> kPlacementOrder{capClose, capMax, capRestore, capMin, capHelp};

// A text without line breaks or tabs, which a plain drawing at a point shows exactly as the
// formatted drawing in a rectangle does.
bool IsOneLine(const QString& text)
{
    // Only decides whether the unrotated caption may use the cached static text in
    // DrawCaptionText.
    for (const QChar c : text)
        if (c == u'\n' || c == u'\r' || c == u'\t' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            return false;
    return true;
}

// The caption as the text drawing takes it: the program's line break, a carriage return (alone or
// followed by a line feed), becomes the line feed that starts a new line there.
QString WithLineFeeds(const QString& caption)
{
    QString text = caption;
    // The pair is replaced first. Replacing the lone carriage returns first would turn "\r\n" into
    // two line feeds and leave an empty line.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

void Line(QPainter& p, int x, int y, int w, int h, const QColor& c)
{
    // Small glyph boxes give zero or negative extents, and those are skipped rather than filled.
    if (w > 0 && h > 0)
        p.fillRect(x, y, w, h, c);
}

// A window outline with a thick title edge, as on the maximise and restore glyphs.
void WindowGlyph(QPainter& p, const QRect& r, const QColor& c)
{
    Line(p, r.x(), r.y(), r.width(), 2, c);
    Line(p, r.x(), r.y(), 1, r.height(), c);
    Line(p, r.x() + r.width() - 1, r.y(), 1, r.height(), c);
    Line(p, r.x(), r.y() + r.height() - 1, r.width(), 1, c);
}

void DrawGlyph(QPainter& p, const QRect& box, TCapBtnStyle style, const QColor& c)
{
    const int x = box.x(), y = box.y(), s = box.width();
    switch (style) {
    case capClose:
        // Two diagonals, each two pixels thick, cross the square. For s = 7, row i gets pixels at
        // x + i and x + 6 − i, each with its right neighbour.
        for (int i = 0; i < s; ++i) {
            Line(p, x + i, y + i, 2, 1, c);
            Line(p, x + s - 1 - i, y + i, 2, 1, c);
        }
        break;
    case capMax: WindowGlyph(p, QRect(x, y, s + 1, s), c); break;
    // A bar on the box's last two rows, indented one pixel and at least two pixels wide.
    case capMin: Line(p, x + 1, y + s - 2, std::max(2, s - 3), 2, c); break;
    case capRestore: {
        const int w = std::max(3, s - 3);
        WindowGlyph(p, QRect(x + 3, y, w, w - 1), c);
        // The back window is drawn first, up and to the right. This face-coloured fill then clears
        // the area the front window covers, so the back window's lines do not show through it.
        Line(p, x + 1, y + 4, w - 2, w - 3, ToQColor(clBtnFace));
        WindowGlyph(p, QRect(x, y + 3, w, w), c);
        break;
    }
    case capHelp: {
        QFont font(QStringLiteral("Liberation Sans"));
        font.setBold(true);
        // A question mark a little larger than the box, centred on a square grown by two pixels on
        // each side.
        font.setPixelSize(std::max(6, s + 3));
        p.setFont(font);
        p.setPen(c);
        p.drawText(QRect(x - 2, y - 2, s + 4, s + 4), Qt::AlignCenter, QStringLiteral("?"));
        break;
    }
    }
}

// Two rings of a 3-D edge just inside `r`.
void Edge(QPainter& p, const QRect& r, TColor outerTL, TColor outerBR, TColor innerTL, TColor innerBR)
{
    TRect ring = TRect::FromQRect(r);
    Frame3D(p, ring, outerTL, outerBR, 1);
    Frame3D(p, ring, innerTL, innerBR, 1);
}

} // namespace

// ---- TCapBtn ----

TCapBtn::TCapBtn(TCaptionPanel* owner)
    : TExGraphicControl(owner)
    , FOwner(owner)
{
    // Hidden until PlaceButtons shows it for a kind in the panel's button set.
    hide();
    resize(kButtonWidthPx, kButtonHeightPx);
}

void TCapBtn::SetStyle(TCapBtnStyle style)
{
    if (style == FStyle)
        return;
    FStyle = style;
    repaint();
}

void TCapBtn::SetFlat(bool flat)
{
    if (flat == FFlat)
        return;
    FFlat = flat;
    repaint();
}

void TCapBtn::DrawFace(QPainter& painter, const QRect& rect, TCapBtnStyle style, bool enabled, bool pushed, bool flat)
{
    painter.fillRect(rect, ToQColor(clBtnFace));
    // Two one-pixel rings need more than four pixels each way. The pushed edge swaps the rings'
    // colours so the face looks sunken.
    if (!flat && rect.width() > 4 && rect.height() > 4) {
        if (pushed)
            Edge(painter, rect, cl3DDkShadow, clBtnHighlight, clBtnShadow, cl3DLight);
        else
            Edge(painter, rect, cl3DLight, cl3DDkShadow, clBtnHighlight, clBtnShadow);
    }
    // The glyph square is the shorter side less nine, at least three. A 16×14 face gives size 5 at
    // (5, 4) from its corner, moved one pixel down and right while pushed.
    const int size = std::max(3, std::min(rect.width(), rect.height()) - 9);
    QRect box(rect.x() + (rect.width() - size) / 2, rect.y() + (rect.height() - size) / 2, size, size);
    if (pushed)
        box.translate(1, 1);
    if (enabled) {
        DrawGlyph(painter, box, style, ToQColor(clBtnText));
    } else {
        // A disabled button gets an embossed glyph: a highlight copy one pixel down and right,
        // under the shadow copy.
        DrawGlyph(painter, box.translated(1, 1), style, ToQColor(clBtnHighlight));
        DrawGlyph(painter, box, style, ToQColor(clBtnShadow));
    }
}

void TCapBtn::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Pushed only while a press is held and the pointer is still over the button. A disabled
    // button is never drawn pushed.
    const bool pushed = FDown && FMouseDown;
    DrawFace(painter, rect(), FStyle, isEnabled(), isEnabled() && pushed, FFlat);
    if (!FFlat)
        return;
    // A flat button's one-pixel outline is the face colour at rest, so it does not show. It is
    // raised while hovered and sunken while pushed.
    TColor topLeft = clBtnFace, bottomRight = clBtnFace;
    if (pushed) {
        topLeft = clBtnShadow;
        bottomRight = clBtnHighlight;
    } else if (FOver) {
        topLeft = clBtnHighlight;
        bottomRight = clBtnShadow;
    }
    const int w = width(), h = height();
    Line(painter, 0, 0, w, 1, ToQColor(topLeft));
    Line(painter, 0, 0, 1, h, ToQColor(topLeft));
    Line(painter, 0, h - 1, w, 1, ToQColor(bottomRight));
    Line(painter, w - 1, 0, 1, h, ToQColor(bottomRight));
}

void TCapBtn::MouseEnter()
{
    TExGraphicControl::MouseEnter();
    if (FOver)
        return;
    FOver = true;
    // Only the flat look depends on hovering, so other buttons skip the repaint.
    if (FFlat)
        repaint();
}

void TCapBtn::MouseLeave()
{
    TExGraphicControl::MouseLeave();
    if (!FOver)
        return;
    FOver = false;
    if (FFlat)
        repaint();
}

void TCapBtn::mousePressEvent(QMouseEvent* event)
{
    TExGraphicControl::mousePressEvent(event);
    event->accept(); // the press is the button's: the panel must not take it for a drag
    if (!isEnabled())
        return;
    // Only a left press can lead to a click, but a press of any button still shows the pushed
    // look.
    if (event->button() == Qt::LeftButton)
        FClickArmed = true;
    // A second button pressed during a held press changes nothing further.
    if (FMouseDown)
        return;
    FMouseDown = true;
    FDown = true;
    repaint();
}

void TCapBtn::mouseMoveEvent(QMouseEvent* event)
{
    TExGraphicControl::mouseMoveEvent(event);
    if (!FMouseDown)
        return;
    const bool inside = rect().contains(event->position().toPoint());
    // While a press is held, leaving the button raises it and coming back pushes it again. Nothing
    // is repainted when neither state changed.
    if (inside == FOver && inside == FDown)
        return;
    FOver = inside;
    FDown = inside;
    repaint();
}

void TCapBtn::mouseReleaseEvent(QMouseEvent* event)
{
    TExGraphicControl::mouseReleaseEvent(event);
    if (!isEnabled())
        return;
    // A left click, pressed and released on the button, is reported before the button
    // takes its raised look again.
    if (event->button() == Qt::LeftButton) {
        // A click needs an armed left press and a release inside the button. The arm is dropped
        // either way.
        const bool click = FClickArmed && rect().contains(event->position().toPoint());
        FClickArmed = false;
        if (click) {
            // The owner's handler may free the panel, and the button with it: the release is
            // taken first, so that it does not travel on to the panel afterwards.
            event->accept();
            const QPointer<TCapBtn> alive(this);
            Click();
            if (!alive)
                return;
        }
    }
    // Releasing any mouse button ends the held state and raises the button.
    if (FMouseDown) {
        FMouseDown = false;
        FDown = false;
        repaint();
    }
}

void TCapBtn::Click()
{
    if (FOwner)
        FOwner->NotifyButtonClick(FStyle);
}

// ---- TCaptionPanel ----

TCaptionPanel::TCaptionPanel(QWidget* owner)
    : TBasePanel(owner)
{
    // The caption font starts from the panel's own font, bold at the default caption size, in
    // white.
    FCaptionFont = font();
    FCaptionFont.setPointSize(kDefaultCaptionFontPt);
    FCaptionFont.setBold(true);
    FCaptionFontColor = clWhite;

    FCaptionPosition = dpLeft;
    FAutoDrag = true;
    FOffset = kCaptionTextOffsetPx;
    FCaptionColor = clActiveCaption;
    FFlat = false;

    FButtons = {};
    FCaptionOffsetSmall = 2;
    FCaptionOffsetLarge = 3;
    FOutlookLook = false;
    FResizable = true;
    setMouseTracking(true); // the sizing frame shows its cursor
    SetBorderStyle(bsSingle);
    RecreateFrame();
}

TCaptionPanel::~TCaptionPanel() = default;

TCapBtn* TCaptionPanel::Button(TCapBtnStyle kind) const
{
    // Made on first request, also from const members such as ButtonRect, so the array is reached
    // through a const_cast.
    TCapBtn*& button = const_cast<TCaptionPanel*>(this)->FButtonArray[kind];
    if (button)
        return button;
    button = new TCapBtn(const_cast<TCaptionPanel*>(this));
    button->SetStyle(kind);
    button->SetFlat(FFlat);
    // Stacked as if the five had been made with the panel, in the order of their kinds, below
    // every other child.
    for (QObject* object : children()) {
        auto* sibling = qobject_cast<QWidget*>(object);
        if (!sibling || sibling == button)
            continue;
        auto* other = qobject_cast<TCapBtn*>(sibling);
        // children() lists widgets in stacking order from the bottom. The new button goes under
        // the first child that is not a caption button or is one of a later kind; if there is
        // none, it stays on top, which is then its place.
        if (!other || other->Style() > kind) {
            button->stackUnder(sibling);
            break;
        }
    }
    return button;
}

void TCaptionPanel::SetButtons(TCapBtnStyles buttons)
{
    if (buttons == FButtons)
        return;
    FButtons = buttons;
    // Hides the kinds that left the set and places and shows the ones that came in.
    PlaceButtons();
    update();
}

void TCaptionPanel::SetCaption(const QString& caption)
{
    // There is no equality check, so the cached static text is always laid out again at the next
    // paint.
    FCaption = caption;
    FCaptionTextReady = false;
    update();
    NotifyAccessibleNameChanged(this);
}

void TCaptionPanel::SetCaptionColor(TColor color)
{
    if (color == FCaptionColor)
        return;
    FCaptionColor = color;
    // Only the bar changes. The caption buttons cover their part of it with their own face,
    // which does not depend on the bar's colour: they need no repaint either.
    QRegion bar(CaptionBarRect().ToQRect().translated(ClientOrigin()));
    // CaptionBarRect is in client coordinates, hence the shift by the client origin. Visible
    // buttons are then cut out of the region.
    for (const TCapBtn* button : FButtonArray)
        if (button && button->isVisibleTo(this))
            bar -= button->geometry();
    update(bar);
}

void TCaptionPanel::SetCaptionFont(const QFont& font, TColor color)
{
    FCaptionFont = font;
    FCaptionFontColor = color;
    FCaptionTextReady = false;
    update();
}

void TCaptionPanel::SetCaptionHeight(int height)
{
    if (height == FCaptionHeight)
        return;
    FCaptionHeight = height;
    // The client area depends on the caption height through AdjustClientRect, so the children are
    // realigned. A height of 0 stands for the desktop's caption height.
    update();
    Realign();
}

void TCaptionPanel::SetCaptionPosition(TDrawPosition position)
{
    if (position == FCaptionPosition)
        return;
    FCaptionPosition = position;
    RecreateFrame();
}

void TCaptionPanel::SetFlatButtons(bool flat)
{
    if (flat == FFlat)
        return;
    FFlat = flat;
    for (TCapBtn* button : FButtonArray)
        if (button)
            button->SetFlat(flat);
    // Flat buttons are stepped one pixel further apart, so their places change too.
    PlaceButtons();
    update();
}

void TCaptionPanel::SetIcon(const QIcon& icon)
{
    FIcon = icon;
    // The cached icon size belonged to the old icon.
    FIconSize.reset();
    update();
}

void TCaptionPanel::SetOutlookLook(bool on)
{
    FOutlookLook = on;
    FCaptionOffsetSmall = on ? 0 : 2;
    FCaptionOffsetLarge = on ? 0 : 3;
    update();
    // The child area depends on the offset: place the children now rather than leave them
    // where the old offset put them until something else realigns the panel.
    Realign();
}

void TCaptionPanel::SetResizable(bool on)
{
    if (on == FResizable)
        return;
    FResizable = on;
    // Mouse tracking is needed only for the sizing cursors over the frame.
    setMouseTracking(on);
    RecreateFrame();
}

int TCaptionPanel::CaptionHeightPx() const
{
    return FCaptionHeight != 0 ? FCaptionHeight : SystemMetrics::kCaptionHeightPx;
}

int TCaptionPanel::FrameWidth() const
{
    // Only a single border has a frame, and it is thicker when the panel can be sized.
    if (BorderStyle() != bsSingle)
        return 0;
    return FResizable ? SystemMetrics::kSizingFrameWidthPx : SystemMetrics::kDialogFrameWidthPx;
}

void TCaptionPanel::AdjustClientRect(TRect& rect) const
{
    // The bar and the small offset before it come off the client area on the bar's side. A top bar
    // of 18 with offset 2 moves the client top down by 20.
    const long long room = static_cast<long long>(CaptionHeightPx()) + FCaptionOffsetSmall;
    switch (FCaptionPosition) {
    case dpLeft: rect = MakeRect(rect.Left + room, rect.Top, rect.Right, rect.Bottom); break;
    case dpTop: rect = MakeRect(rect.Left, rect.Top + room, rect.Right, rect.Bottom); break;
    case dpRight: rect = MakeRect(rect.Left, rect.Top, rect.Right - room, rect.Bottom); break;
    case dpBottom: rect = MakeRect(rect.Left, rect.Top, rect.Right, rect.Bottom - room); break;
    }
    TBasePanel::AdjustClientRect(rect);
}

TRect TCaptionPanel::CaptionBarRect() const
{
    const long long w = ClientWidth();
    const long long h = ClientHeight();
    const long long b = FCaptionOffsetSmall;
    long long bar = CaptionHeightPx();
    if (FOutlookLook) {
        // The outlook look thins the bar by 3, 4 or 5 pixels depending on its side, one less when
        // buttons are flat. A top bar of 18 becomes 13, or 14 with flat buttons.
        bar -= FCaptionPosition == dpLeft ? 3 : FCaptionPosition == dpRight ? 4 : 5;
        if (FFlat)
            bar += 1;
    }
    switch (FCaptionPosition) {
    // Each bar keeps the small offset from the three edges it touches.
    case dpLeft: return MakeRect(b, b, b + bar, h - b);
    case dpTop: return MakeRect(b, b, w - b, b + bar);
    case dpRight: return MakeRect(w - bar - b, b, w - b, h - b);
    case dpBottom: return MakeRect(b, h - bar - b, w - b, h - b);
    }
    return {};
}

TRect TCaptionPanel::ButtonRect(TCapBtnStyle kind) const
{
    const QPoint origin = ClientOrigin();
    return TRect::FromQRect(Button(kind)->geometry()).Translated(-origin.x(), -origin.y());
}

void TCaptionPanel::ChildrenRealigned()
{
    PlaceButtons();
}

void TCaptionPanel::PlaceButtons()
{
    const TRect bar = CaptionBarRect();
    const long long sw = kButtonWidthPx + (FFlat ? 1 : 0);
    const long long sh = kButtonHeightPx + (FFlat ? 1 : 0);
    const long long s = FCaptionOffsetSmall;
    const long long l = FCaptionOffsetLarge;
    long long x = 0, y = 0;
    switch (FCaptionPosition) {
    case dpTop:
    case dpBottom:
        // Across the top or bottom the buttons run leftward from the bar's right end. On a left
        // bar they run down from its top; on a right bar they run up from its bottom.
        x = bar.Right - sw - s;
        y = static_cast<long long>(bar.Top) + l;
        break;
    case dpLeft:
        x = static_cast<long long>(bar.Left) + s;
        y = static_cast<long long>(bar.Top) + s;
        break;
    case dpRight:
        x = static_cast<long long>(bar.Left) + s;
        y = bar.Bottom - sh - s;
        break;
    }
    const QPoint origin = ClientOrigin();
    // Buttons keep their own size, and only the step grows by one pixel when flat. The close
    // button is followed by an extra gap of the small offset.
    for (TCapBtnStyle kind : kPlacementOrder) {
        if (!FButtons.Contains(kind)) {
            // A kind outside the set is hidden only if it was ever made; it is not made just to be
            // hidden.
            if (TCapBtn* made = FButtonArray[kind])
                made->hide();
            continue;
        }
        TCapBtn* button = Button(kind);
        const QRect place(ClampCoord(x + origin.x()), ClampCoord(y + origin.y()), kButtonWidthPx, kButtonHeightPx);
        // Geometry is set only on change, so a realign that leaves a button in place sends it no
        // move or resize.
        if (button->geometry() != place)
            button->setGeometry(place);
        button->show();
        const long long extra = kind == capClose ? s : 0;
        switch (FCaptionPosition) {
        case dpTop:
        case dpBottom: x -= sw + extra; break;
        case dpLeft: y += sh + extra; break;
        case dpRight: y -= sh + extra; break;
        }
    }
}

QSize TCaptionPanel::IconSize(int barHeight) const
{
    // Asked at every paint, mostly for the same bar: kept until the icon or the bar changes.
    if (FIconSize && FIconSize->first == barHeight)
        return FIconSize->second;
    const QSize size = ChooseIconSize(barHeight);
    FIconSize.emplace(barHeight, size);
    return size;
}

QSize TCaptionPanel::ChooseIconSize(int barHeight) const
{
    const QList<QSize> sizes = FIcon.availableSizes();
    // With no listed sizes, the icon's actual size for a 32×32 request is used.
    if (sizes.isEmpty())
        return FIcon.actualSize(QSize(32, 32));
    QSize best;
    QSize smallest = sizes.front();
    for (const QSize& size : sizes) {
        if (size.height() < smallest.height())
            smallest = size;
        if (size.height() <= barHeight && size.height() > best.height())
            best = size;
    }
    // Takes the tallest listed size that fits the bar, else the smallest. With sizes 16, 24 and
    // 32, a bar of 20 gets 16, and a bar of 12 also gets 16.
    return best.isValid() && !best.isEmpty() ? best : smallest;
}

void TCaptionPanel::Paint(QPainter& painter)
{
    painter.fillRect(ClientRect().ToQRect(), ShownColor());
    // The bar is stored for the mouse press, which uses it to decide whether a press starts a
    // drag.
    FBevel = FCaptionOffsetSmall;
    const TRect bar = CaptionBarRect();
    FCaptionRect = bar;

    const bool across = FCaptionPosition == dpTop || FCaptionPosition == dpBottom;
    const bool hasIcon = !FIcon.isNull();
    QSize icon;
    QPoint iconAt;
    if (hasIcon) {
        icon = IconSize(across ? bar.Height() : bar.Width());
        const long long iw = icon.width(), ih = icon.height();
        long long x = 0, y = 0;
        // On a left bar the icon is centred across it near its bottom, where the text starts; on a
        // right bar it sits near the top; on a top or bottom bar it sits at the left end, centred
        // vertically.
        switch (FCaptionPosition) {
        case dpLeft:
            x = (static_cast<long long>(bar.Left) + bar.Right - iw) / 2;
            y = bar.Bottom - 1 - ih;
            break;
        case dpRight:
            x = (static_cast<long long>(bar.Left) + bar.Right - iw) / 2;
            y = static_cast<long long>(bar.Top) + 1;
            break;
        case dpTop:
        case dpBottom:
            x = static_cast<long long>(bar.Left) + 1;
            y = (static_cast<long long>(bar.Top) + bar.Bottom - ih) / 2;
            break;
        }
        iconAt = QPoint(ClampCoord(x), ClampCoord(y));
    }
    const bool hasText = !FCaption.isEmpty();
    const TCaptionTextPlace text = hasText ? CaptionTextPlace(bar, hasIcon, icon) : TCaptionTextPlace{};

    // A repaint that reaches neither the bar nor what overhangs it (a label or a lamp below it)
    // skips the icon and the caption text, which the clip would throw away anyway.
    if (PaintRegion()) {
        QRect reach = bar.ToQRect();
        if (hasIcon)
            reach |= QRect(iconAt, icon);
        if (hasText)
            reach |= text.Clip.ToQRect();
        if (OutsidePaint(reach))
            return;
    }

    const QColor barColor = ShownCaptionColor();
    painter.fillRect(bar.ToQRect(), barColor);
    if (hasIcon)
        painter.drawPixmap(iconAt, FIcon.pixmap(icon));
    if (hasText)
        DrawCaptionText(painter, text, TextColorOn(FCaptionFontColor, {FCaptionColor, barColor}));
}

QColor TCaptionPanel::ShownCaptionColor() const
{
    // A bar in a colour of the desktop gives way to a fixed caption text colour (see Colors.h).
    return BackgroundColorFor(FCaptionColor, {FCaptionFontColor});
}

TCaptionPanel::TCaptionTextPlace TCaptionPanel::CaptionTextPlace(TRect bar, bool hasIcon, QSize icon) const
{
    const QFontMetrics metrics(FCaptionFont);
    const long long th = metrics.height();
    // dy centres the text's height within a horizontal bar. dx centres it across the width of a
    // vertical bar, whose text is rotated.
    long long dy = (static_cast<long long>(bar.Height()) - th) / 2;
    long long dx = (static_cast<long long>(bar.Width()) - th) / 2;
    if (FOutlookLook) {
        --dy;
        --dx;
    }
    long long l = bar.Left, t = bar.Top, r = bar.Right, b = bar.Bottom;
    TCaptionTextPlace place;
    switch (FCaptionPosition) {
    case dpTop:
    case dpBottom:
        // The clip moves right with the text start, and the text begins past the icon and a
        // two-pixel gap.
        l += FOffset;
        r += FOffset;
        t += dy;
        b += dy;
        if (hasIcon)
            l += icon.width() + 2;
        place.Start = QPoint(ClampCoord(l), ClampCoord(t));
        break;
    case dpLeft:
        if (hasIcon)
            b -= icon.height() + 2;
        // Rotated by -90, the text starts near the bar's bottom, above the icon, and runs upward.
        place.Start = QPoint(ClampCoord(l + dx), ClampCoord(b - FOffset));
        place.Angle = -90; // reads upward
        break;
    case dpRight:
        if (hasIcon)
            t += icon.height() + 2;
        place.Start = QPoint(ClampCoord(r - dx), ClampCoord(t + FOffset));
        place.Angle = 90; // reads downward
        break;
    }
    place.Clip = MakeRect(l, t, r, b);
    return place;
}

void TCaptionPanel::DrawCaptionText(QPainter& painter, const TCaptionTextPlace& place, const QColor& color)
{
    // A bar left with no room past the icon and offset draws no text.
    if (place.Clip.Width() <= 0 || place.Clip.Height() <= 0)
        return;
    painter.save();
    painter.setClipRect(place.Clip.ToQRect(), Qt::IntersectClip);
    painter.translate(place.Start);
    painter.rotate(place.Angle);
    painter.setFont(FCaptionFont);
    painter.setPen(color);
    if (place.Angle == 0 && IsOneLine(FCaption)) {
        // The same glyphs at the same place as the formatted drawing below, laid out once for
        // as long as the caption and its font stay.
        if (!FCaptionTextReady) {
            FCaptionText.setText(FCaption);
            FCaptionText.setTextFormat(Qt::PlainText);
            FCaptionText.prepare(QTransform(), FCaptionFont);
            FCaptionTextReady = true;
        }
        painter.drawStaticText(0, 0, FCaptionText);
    } else {
        // A very large box drawn without clipping, so the layout never cuts or wraps the text;
        // only the painter's clip limits it.
        constexpr int kRoomPx = 1 << 15;
        painter.drawText(QRect(0, 0, kRoomPx, kRoomPx), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip,
                         WithLineFeeds(FCaption));
    }
    painter.restore();
}

void TCaptionPanel::PaintFrame(QPainter& painter)
{
    // The client origin's x is the frame width. With a frame of 4, the two one-pixel rings are
    // followed by two pixels of face.
    const int frame = ClientOrigin().x();
    if (frame <= 0)
        return;
    // A raised frame: a light outer edge over a dark one, then the face colour.
    TRect rect = TRect::FromQRect(QWidget::rect());
    Frame3D(painter, rect, cl3DLight, cl3DDkShadow, 1);
    Frame3D(painter, rect, clBtnHighlight, clBtnShadow, 1);
    Frame3D(painter, rect, clBtnFace, clBtnFace, frame - 2);
}

void TCaptionPanel::NotifyButtonClick(TCapBtnStyle button)
{
    Fire(OnButtonClick, this, button);
}

bool TCaptionPanel::MayStartAutoDrag()
{
    // By default only a panel that is not aligned may be dragged. The answer is handed to
    // OnStartAutoDrag and then returned.
    bool allow = GetAlign(this) == alNone;
    Fire(OnStartAutoDrag, this, allow);
    return allow;
}

void TCaptionPanel::NotifyAutoDragEnd()
{
    Fire(OnEndAutoDrag, this);
}

int TCaptionPanel::SizingEdges(QPoint at) const
{
    if (!FResizable || BorderStyle() != bsSingle)
        return 0;
    const int frame = ClientOrigin().x();
    // A bit mask of the frame edges under `at`: 1 left, 2 top, 4 right, 8 bottom. A corner sets
    // two bits, for example 1 | 2 at the top left.
    int edges = 0;
    if (at.x() < frame)
        edges |= 1;
    if (at.y() < frame)
        edges |= 2;
    if (at.x() >= width() - frame)
        edges |= 4;
    if (at.y() >= height() - frame)
        edges |= 8;
    return edges;
}

void TCaptionPanel::mousePressEvent(QMouseEvent* event)
{
    TBasePanel::mousePressEvent(event);
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        // Sizing takes precedence over dragging, and only the left button starts it.
        if (const int edges = SizingEdges(at)) {
            FSizingEdges = edges;
            // The start point is kept in global coordinates along with the original geometry. Each
            // move recomputes the geometry from these rather than from the moving panel.
            FSizingFrom = event->globalPosition().toPoint();
            FSizingStart = geometry();
            return;
        }
    }
    const QPoint client = at - ClientOrigin();
    // FCaptionRect comes from the last Paint, so the bar is hit-tested where it was drawn.
    if (FDragging || !FCaptionRect.Contains(client.x(), client.y()) || !FAutoDrag)
        return;
    // A press on the bar is the panel's; taken before the handler that may free the panel, so that
    // the press does not travel on to the parent afterwards.
    event->accept();
    const QPointer<TCaptionPanel> alive(this);
    if (!MayStartAutoDrag() || !alive)
        return;
    raise();
    FDragging = true;
    // Grabbing the mouse keeps move events coming while the pointer runs ahead of the panel.
    grabMouse();
    FAnchorPos = client;
}

void TCaptionPanel::mouseMoveEvent(QMouseEvent* event)
{
    TBasePanel::mouseMoveEvent(event);
    const QPoint at = event->position().toPoint();
    if (FSizingEdges != 0) {
        const QPoint d = event->globalPosition().toPoint() - FSizingFrom;
        QRect g = FSizingStart;
        // Each moved edge stops so the panel keeps at least twice the frame width. With a frame of
        // 4, pulling the left edge past the right one stops at a width of 8.
        const int least = 2 * ClientOrigin().x();
        if (FSizingEdges & 1)
            g.setLeft(std::min(g.left() + d.x(), g.right() + 1 - least));
        if (FSizingEdges & 2)
            g.setTop(std::min(g.top() + d.y(), g.bottom() + 1 - least));
        if (FSizingEdges & 4)
            g.setRight(std::max(g.right() + d.x(), g.left() + least - 1));
        if (FSizingEdges & 8)
            g.setBottom(std::max(g.bottom() + d.y(), g.top() + least - 1));
        setGeometry(g);
        return;
    }
    if (FDragging) {
        const QPoint client = at - ClientOrigin();
        // Moves the panel by the pointer's offset from the anchor, which keeps the grabbed point
        // of the bar under the pointer.
        move(x() + client.x() - FAnchorPos.x(), y() + client.y() - FAnchorPos.y());
        return;
    }
    const int edges = SizingEdges(at);
    const bool horizontal = edges & (1 | 4);
    const bool vertical = edges & (2 | 8);
    // The top-left and bottom-right corners take the falling diagonal cursor, and the other two
    // take the rising one.
    if (edges == (1 | 2) || edges == (4 | 8))
        setCursor(Qt::SizeFDiagCursor);
    else if (edges == (4 | 2) || edges == (1 | 8))
        setCursor(Qt::SizeBDiagCursor);
    else if (horizontal)
        setCursor(Qt::SizeHorCursor);
    else if (vertical)
        setCursor(Qt::SizeVerCursor);
    else
        unsetCursor();
}

void TCaptionPanel::mouseReleaseEvent(QMouseEvent* event)
{
    TBasePanel::mouseReleaseEvent(event);
    // A release of any button ends sizing; only a drag has more to undo.
    FSizingEdges = 0;
    if (FDragging) {
        // The grab is released and the event accepted before the handler runs, because the handler
        // may free the panel.
        releaseMouse();
        event->accept();
        const QPointer<TCaptionPanel> alive(this);
        NotifyAutoDragEnd();
        if (!alive)
            return;
    }
    FDragging = false;
}

void TCaptionPanel::resizeEvent(QResizeEvent* event)
{
    const QPointer<TCaptionPanel> alive(this);
    TBasePanel::resizeEvent(event);
    // The base handling may free the panel. If the panel survives, it is repainted at once.
    if (alive)
        repaint();
}
