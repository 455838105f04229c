/*
 * Implements the panel. Each setter stores its value only when it differs, then realigns the
 * aligned children, repaints, or both. Painting runs paintEvent → PaintSurface → PaintFrame, then
 * Paint in client coordinates. FPaintRegion holds the requested region for that span, so Paint and
 * OutsidePaint can skip drawing the clip would discard. ClaimPaintUnder, UpdateOverPanel and
 * PaintClaimedUnder let a child without a background mark one paint opaque and have the panel draw
 * beneath it through PaintUnder. Child moves, resizes, shows and hides reach Realign through a
 * filter installed on each added child. FAligning stops reentry, and FShowDone with
 * FRealignDeferred holds realignment until the panel's own show.
 */
#include "ExPanel.h"

#include "ExGraphicControl.h"
#include "Frame3D.h"
#include "SystemMetrics.h"

#include <QChildEvent>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <algorithm>
#include <array>
#include <utility>

namespace {
// Size the constructor gives a fresh panel: 185 by 41 pixels, before any parent layout resizes it.
constexpr int kDefaultPanelWidthPx = 185;
constexpr int kDefaultPanelHeightPx = 41;
} // namespace

TExCustomPanel::TExCustomPanel(QWidget* parent)
    : QWidget(parent)
{
    // The client fill is drawn in Paint, so Qt's own background fill stays off.
    setAutoFillBackground(false);
    // The frame and the client area's fill cover every pixel: Qt need not paint what lies
    // behind the panel first.
    setAttribute(Qt::WA_OpaquePaintEvent, !FParentBackground);
    resize(kDefaultPanelWidthPx, kDefaultPanelHeightPx);
}

// A colour change moves nothing, so it only repaints and skips Realign.
void TExCustomPanel::SetColor(TColor color)
{
    if (color == FColor)
        return;
    FColor = color;
    update();
}

// Toggles whether Qt must paint what lies behind the panel first. An opaque panel covers every
// pixel itself; a see-through one relies on that underlying paint.
void TExCustomPanel::SetParentBackground(bool on)
{
    if (on == FParentBackground)
        return;
    FParentBackground = on;
    setAttribute(Qt::WA_OpaquePaintEvent, !on);
    update();
}

// A bevel switched on or off changes EdgeWidth and with it AlignRect, so children are placed again
// before the repaint.
void TExCustomPanel::SetBevelOuter(TPanelBevel bevel)
{
    if (bevel == FBevelOuter)
        return;
    FBevelOuter = bevel;
    Realign();
    update();
}

void TExCustomPanel::SetBevelInner(TPanelBevel bevel)
{
    if (bevel == FBevelInner)
        return;
    FBevelInner = bevel;
    Realign();
    update();
}

void TExCustomPanel::SetBevelWidth(int width)
{
    // The clamp comes before the equality test, so a value that clamps to the current width does
    // nothing. For example, 0 or -5 both become 1.
    width = std::clamp(width, 1, kCoordLimit);
    if (width == FBevelWidth)
        return;
    FBevelWidth = width;
    Realign();
    update();
}

void TExCustomPanel::SetBorderWidth(int width)
{
    // A border may be 0 wide, unlike a bevel; the upper bound is the same kCoordLimit.
    width = std::clamp(width, 0, kCoordLimit);
    if (width == FBorderWidth)
        return;
    FBorderWidth = width;
    Realign();
    update();
}

// Only the style decides FrameWidth(), so RecreateFrame takes the new frame width, realigns and
// repaints.
void TExCustomPanel::SetBorderStyle(TBorderStyle style)
{
    if (style == FBorderStyle)
        return;
    FBorderStyle = style;
    RecreateFrame();
}

// Padding is never drawn (Paint insets only by EdgeWidth), so a change realigns without a repaint.
void TExCustomPanel::SetPadding(TMargins padding)
{
    if (padding == FPadding)
        return;
    FPadding = padding;
    Realign();
}

TRect TExCustomPanel::ClientRect() const
{
    // Computed in long long so subtracting twice the frame cannot overflow int. For a 185×41 panel
    // with a frame width of 2, the result is (0, 0, 181, 37).
    return MakeRect(0, 0, static_cast<long long>(width()) - 2LL * FFrameWidth,
                    static_cast<long long>(height()) - 2LL * FFrameWidth);
}

TRect TExCustomPanel::AlignRect() const
{
    TRect rect = ClientRect();
    AdjustClientRect(rect);
    return rect;
}

// bvSpace counts like a raised or lowered bevel. For example, border 3 with both bevels on and
// bevel width 2 gives 3 + 2 + 2 = 7.
long long TExCustomPanel::EdgeWidth() const
{
    long long width = FBorderWidth;
    if (FBevelOuter != bvNone)
        width += FBevelWidth;
    if (FBevelInner != bvNone)
        width += FBevelWidth;
    return width;
}

// Each side moves in by its padding plus the full edge width. With rect (0, 0, 181, 37), left
// padding 4 and edge width 2, Left becomes 6; the other sides move the same way.
void TExCustomPanel::AdjustClientRect(TRect& rect) const
{
    const long long inset = EdgeWidth();
    rect = MakeRect(static_cast<long long>(rect.Left) + FPadding.Left + inset,
                    static_cast<long long>(rect.Top) + FPadding.Top + inset,
                    static_cast<long long>(rect.Right) - FPadding.Right - inset,
                    static_cast<long long>(rect.Bottom) - FPadding.Bottom - inset);
}

// Moves that AlignChildren makes come back through eventFilter, which also checks FAligning, so
// they do not start a nested realignment. ChildrenRealigned runs while the flag is still set for
// the same reason. The rectangle is shifted by the frame width because children keep widget
// coordinates.
void TExCustomPanel::Realign()
{
    if (FAligning)
        return;
    FAligning = true;
    AlignChildren(this, AlignRect().Translated(FFrameWidth, FFrameWidth));
    ChildrenRealigned();
    FAligning = false;
}

// Only bsSingle has a frame; its width is the system's client-edge width.
int TExCustomPanel::FrameWidth() const
{
    return FBorderStyle == bsSingle ? SystemMetrics::kClientEdgeWidthPx : 0;
}

// The std::max keeps an override that returns a negative width from giving a negative frame. The
// contents margins tell Qt layouts about the same frame.
void TExCustomPanel::RecreateFrame()
{
    FFrameWidth = std::max(0, FrameWidth());
    setContentsMargins(FFrameWidth, FFrameWidth, FFrameWidth, FFrameWidth);
    Realign();
    update();
}

// A fixed colour is shown as it is. For a system colour, the text colours of up to eight
// windowless children that are not hidden are collected; any beyond eight are ignored.
// BackgroundColorFor then picks a fill against which those texts stay readable.
QColor TExCustomPanel::ShownColor() const
{
    if (!IsSystemColor(FColor))
        return ToQColor(FColor);
    std::array<TColor, 8> texts;
    std::size_t count = 0;
    for (const QObject* child : children())
        if (auto* control = qobject_cast<const TExGraphicControl*>(child))
            if (count < texts.size() && !control->isHidden())
                if (const TColor text = control->DrawnTextColor(); text != clNone)
                    texts[count++] = text;
    return BackgroundColorFor(FColor, std::span<const TColor>(texts.data(), count));
}

// The walk starts at the parent and stops after the first window. The first panel that fills
// itself gives both its set and its shown colour. With no such panel, the set colour is clNone and
// the shown colour comes from the parent's palette, or the widget's own palette when it has no
// parent, or the application palette for a null widget.
TSurface SurfaceBehind(const QWidget* widget)
{
    for (const QWidget* behind = widget ? widget->parentWidget() : nullptr; behind;
         behind = behind->isWindow() ? nullptr : behind->parentWidget()) {
        if (auto* panel = qobject_cast<const TExCustomPanel*>(behind))
            if (!panel->ParentBackground())
                return {panel->Color(), panel->ShownColor()};
    }
    const QWidget* owner = widget && widget->parentWidget() ? widget->parentWidget() : widget;
    if (!owner)
        return {clNone, QGuiApplication::palette().color(QPalette::Window)};
    return {clNone, owner->palette().color(owner->backgroundRole())};
}

// Draws from the outside in: the fill, then the outer bevel, the border and the inner bevel. Each
// Frame3D call narrows rect for the next. With a parent background the border draws nothing and
// rect is only narrowed by its width.
void TExCustomPanel::Paint(QPainter& painter)
{
    TRect rect = ClientRect();
    const QColor face = FParentBackground ? QColor() : ShownColor();
    if (!FParentBackground)
        painter.fillRect(rect.ToQRect(), face);
    // The bevels and the border lie along the edges: a paint that keeps away from them (a lamp
    // drawn over the panel) leaves them alone.
    const long long ring = EdgeWidth();
    const TRect inner = MakeRect(rect.Left + ring, rect.Top + ring, rect.Right - ring, rect.Bottom - ring);
    // The region is in widget coordinates, hence the shift by ClientOrigin. When it lies wholly
    // inside the edges, the fill above already covered it, so the edges are skipped.
    if (FPaintRegion && inner.ToQRect().translated(ClientOrigin()).contains(FPaintRegion->boundingRect()))
        return;
    auto bevel = [&](TPanelBevel kind) {
        if (kind == bvNone)
            return;
        // A space bevel is drawn in the fill colour, or in the set colour when the panel does not
        // fill itself.
        if (kind == bvSpace) {
            if (FParentBackground)
                Frame3D(painter, rect, FColor, FColor, FBevelWidth);
            else
                Frame3D(painter, rect, face, face, FBevelWidth);
            return;
        }
        // Raised means highlight on the top and left edges and shadow on the bottom and right;
        // lowered swaps them.
        const bool raised = kind == bvRaised;
        Frame3D(painter, rect, raised ? clBtnHighlight : clBtnShadow, raised ? clBtnShadow : clBtnHighlight,
                FBevelWidth);
    };
    bevel(FBevelOuter);
    if (!FParentBackground)
        Frame3D(painter, rect, face, face, FBorderWidth);
    else
        rect = {rect.Left + FBorderWidth, rect.Top + FBorderWidth, rect.Right - FBorderWidth,
                rect.Bottom - FBorderWidth};
    bevel(FBevelInner);
}

// Drawn over the whole widget rectangle in widget coordinates, before the client area is painted.
void TExCustomPanel::PaintFrame(QPainter& painter)
{
    if (FFrameWidth <= 0)
        return;
    // The sunken client edge of a plain panel.
    DrawSunkenEdge(painter, QWidget::rect(), FFrameWidth);
}

void TExCustomPanel::PaintSurface(QPainter& painter, const QRegion& region)
{
    // The region a caller's paint may already have set is kept and put back at the end. This lets
    // a paint under a child nest inside another paint without losing the outer region.
    std::optional<QRegion> outer = std::exchange(FPaintRegion, region);
    // The frame lies outside the client area: a paint within the client area leaves it alone,
    // and needs no clip to it either.
    const bool withinClient = ClientRect().ToQRect().translated(ClientOrigin()).contains(region.boundingRect());
    if (!withinClient)
        PaintFrame(painter);
    painter.save();
    painter.translate(ClientOrigin());
    if (!withinClient)
        painter.setClipRect(ClientRect().ToQRect());
    Paint(painter);
    painter.restore();
    FPaintRegion = std::move(outer);
}

// Returns false outside a paint, where no region is set, so callers then draw everything.
bool TExCustomPanel::OutsidePaint(const QRect& rect) const
{
    return FPaintRegion && !FPaintRegion->intersects(rect.translated(ClientOrigin()));
}

void TExCustomPanel::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    PaintSurface(painter, event->region());
}

// Rejects any child that is not a direct, non-window child lying wholly inside the panel. It also
// rejects the child when any other visible, non-window child overlaps its geometry, since the
// panel cannot repaint that sibling inside the child's paint.
bool TExCustomPanel::CanPaintUnder(const QWidget* child) const
{
    if (FParentBackground || !child || child->parentWidget() != this || child->isWindow())
        return false;
    const QRect place = child->geometry();
    if (!rect().contains(place))
        return false;
    for (const QObject* object : children()) {
        const auto* sibling = qobject_cast<const QWidget*>(object);
        if (sibling && sibling != child && !sibling->isWindow() && !sibling->isHidden()
            && sibling->geometry().intersects(place))
            return false;
    }
    return true;
}

// The child's painter carries the child's font, pen and brush, so they are reset to the panel's
// own. Translating by minus the child's position maps panel coordinates onto the child. For a
// child at (10, 5), a region (0, 0, 20, 10) becomes (10, 5, 20, 10) in the panel.
void TExCustomPanel::PaintUnder(QPainter& painter, const QWidget* child, const QRegion& region)
{
    painter.save();
    // The state a paint of the panel itself starts with.
    painter.setFont(font());
    painter.setPen(palette().color(foregroundRole()));
    painter.setBrush(Qt::NoBrush);
    painter.setBackground(palette().brush(backgroundRole()));
    painter.setLayoutDirection(layoutDirection());
    const QPoint offset = child->pos();
    painter.translate(-offset);
    PaintSurface(painter, region.translated(offset));
    painter.restore();
}

void ClaimPaintUnder(QWidget* child)
{
    const auto* panel = qobject_cast<const TExCustomPanel*>(child->parentWidget());
    // A claim needs a visible child whose updates are enabled. The attribute is touched only when
    // it would change.
    const bool claim = panel && child->isVisible() && child->updatesEnabled() && panel->CanPaintUnder(child);
    if (child->testAttribute(Qt::WA_OpaquePaintEvent) != claim)
        child->setAttribute(Qt::WA_OpaquePaintEvent, claim);
}

void UpdateOverPanel(QWidget* child, const QRegion& region)
{
    ClaimPaintUnder(child);
    // An empty region repaints the whole child.
    if (region.isEmpty())
        child->update();
    else
        child->update(region);
}

void PaintClaimedUnder(QWidget* child, QPainter& painter, const QRegion& region)
{
    if (!child->testAttribute(Qt::WA_OpaquePaintEvent))
        return;
    // The attribute is cleared before anything else, so a claim lasts for exactly one paint,
    // including when the parent turns out not to be a panel.
    child->setAttribute(Qt::WA_OpaquePaintEvent, false);
    auto* panel = qobject_cast<TExCustomPanel*>(child->parentWidget());
    if (!panel)
        return;
    panel->PaintUnder(painter, child, region);
    // Something came to lie beside the child since it asked: a repaint of its place puts
    // everything there back.
    if (!panel->CanPaintUnder(child))
        panel->update(child->geometry());
}

void TExCustomPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Children are placed before OnResize fires, so its handlers see the new layout.
    Realign();
    Fire(OnResize, this);
}

bool TExCustomPanel::event(QEvent* event)
{
    switch (event->type()) {
    // The request is consumed here after realigning; it is not passed on to QWidget.
    case QEvent::LayoutRequest: Realign(); return true;
    case QEvent::ChildAdded:
        // Installing the filter on each new widget child is what lets eventFilter see that child's
        // moves, resizes and visibility changes.
        if (auto* child = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child()))
            child->installEventFilter(this);
        break;
    case QEvent::ChildRemoved:
        if (auto* child = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child())) {
            child->removeEventFilter(this);
            // The remaining aligned children may take the space the removed one leaves.
            Realign();
        }
        break;
    case QEvent::Show:
        // The last step of showing the panel: its children, shown before it, are placed now.
        FShowDone = true;
        if (std::exchange(FRealignDeferred, false))
            Realign();
        break;
    // The next show must defer child-driven realignment again until the panel's own show event
    // arrives.
    case QEvent::Hide: FShowDone = false; break;
    default: break;
    }
    return QWidget::event(event);
}

bool TExCustomPanel::eventFilter(QObject* watched, QEvent* event)
{
    // A child that moves, changes its size or shows or hides itself is placed again with its
    // aligned siblings.
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
        // Ignores widgets that are no longer direct children and moves made by the panel's own
        // alignment.
        if (watched->parent() != this || FAligning)
            break;
        // While the panel is being shown, Qt shows its children one by one before it (each
        // with the moves and resizes it held back): they are placed once, when the panel's own
        // show comes.
        if (isVisible() && !FShowDone)
            FRealignDeferred = true;
        else
            Realign();
        break;
    default: break;
    }
    // The base result is returned, so the child still receives every event it watches for.
    return QWidget::eventFilter(watched, event);
}
