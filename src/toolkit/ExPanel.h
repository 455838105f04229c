#pragma once
// The windowed panel: a container with an outer and an inner bevel, a border between them, an
// optional frame around its client area, and children placed by their alignment.
//
// The frame (if any) lies inside the widget, so the client area starts at ClientOrigin() in
// widget coordinates; "client coordinates" below are relative to that point. Aligned children
// are placed within AlignRect() and keep widget coordinates like any Qt child.

#include "Align.h"
#include "Colors.h"
#include "Events.h"

#include <QRegion>
#include <QWidget>
#include <cstdint>
#include <optional>

class QPainter;

enum TPanelBevel : std::uint8_t { bvNone, bvLowered, bvRaised, bvSpace };
enum TBorderStyle : std::uint8_t { bsNone, bsSingle };

class TExCustomPanel : public QWidget
{
    Q_OBJECT

public:
    explicit TExCustomPanel(QWidget* parent = nullptr);

    TColor Color() const { return FColor; }
    void SetColor(TColor color);
    // The colour the panel is filled with: Color, which gives way to the fixed colours of the
    // texts its windowless children draw on it when it is a colour of the desktop.
    QColor ShownColor() const;
    // With a parent background the panel fills nothing itself: whatever lies behind it shows.
    bool ParentBackground() const { return FParentBackground; }
    void SetParentBackground(bool on);

    TPanelBevel BevelOuter() const { return FBevelOuter; }
    void SetBevelOuter(TPanelBevel bevel);
    TPanelBevel BevelInner() const { return FBevelInner; }
    void SetBevelInner(TPanelBevel bevel);
    int BevelWidth() const { return FBevelWidth; }
    void SetBevelWidth(int width);
    int BorderWidth() const { return FBorderWidth; }
    void SetBorderWidth(int width);
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle style);
    // Inner margins kept free of aligned children.
    TMargins Padding() const { return FPadding; }
    void SetPadding(TMargins padding);

    // The client area: (0, 0, client width, client height), and its top-left corner in the widget.
    TRect ClientRect() const;
    QPoint ClientOrigin() const { return {FFrameWidth, FFrameWidth}; }
    int ClientWidth() const { return ClientRect().Width(); }
    int ClientHeight() const { return ClientRect().Height(); }
    // The rectangle aligned children share, in client coordinates.
    TRect AlignRect() const;
    // Places the aligned children again.
    void Realign();

    // Whether the panel can draw, in a paint of `child` (one of its children), what lies behind
    // that child: the panel fills itself, the child lies inside it, and no other visible child
    // reaches into the child's place.
    bool CanPaintUnder(const QWidget* child) const;
    // Draws into `painter` (the child's, in the child's coordinates) what the panel's own paint
    // draws within `region` of the child's place (the child's coordinates): its frame and its
    // client area, as its own paint would draw them there.
    void PaintUnder(QPainter& painter, const QWidget* child, const QRegion& region);

    TNotifyEvent OnResize;

protected:
    // Width of the frame on each side, outside the client area.
    virtual int FrameWidth() const;
    // Narrows the client rectangle to the area for aligned children: padding, border width and
    // each bevel that is not none.
    virtual void AdjustClientRect(TRect& rect) const;
    // The width of the border and the bevels along each edge of the client area.
    long long EdgeWidth() const;
    // Runs after each realignment (still inside it): for children the panel places itself.
    virtual void ChildrenRealigned() { }
    // The panel's own drawing of `region` (widget coordinates): the frame, then the client area.
    virtual void PaintSurface(QPainter& painter, const QRegion& region);
    // While a paint is under way (the panel's own, or one drawn under a child): the region it
    // asks for, in widget coordinates. Drawing that lies wholly outside it may be skipped, since
    // the clip would throw it away. Null outside a paint (Paint called by itself draws all).
    const QRegion* PaintRegion() const { return FPaintRegion ? &*FPaintRegion : nullptr; }
    // Whether a paint under way may skip drawing within `rect` (client coordinates).
    bool OutsidePaint(const QRect& rect) const;
    // Paints the client area; the painter's origin is the client origin.
    virtual void Paint(QPainter& painter);
    // Paints the frame outside the client area, in widget coordinates.
    virtual void PaintFrame(QPainter& painter);
    // Takes a new frame width after a change of the frame's settings: realigns and repaints.
    void RecreateFrame();

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TColor FColor = clBtnFace;
    bool FParentBackground = false;
    TPanelBevel FBevelOuter = bvRaised;
    TPanelBevel FBevelInner = bvNone;
    int FBevelWidth = 1;
    int FBorderWidth = 0;
    TBorderStyle FBorderStyle = bsNone;
    TMargins FPadding{0, 0, 0, 0};
    int FFrameWidth = 0;
    bool FAligning = false;
    bool FShowDone = false;        // the panel's own show event has come since it was last hidden
    bool FRealignDeferred = false; // children changed while it was being shown
    std::optional<QRegion> FPaintRegion;
};

// What a widget drawn without a background of its own shows behind it: the nearest enclosing
// panel that fills itself, as set and as shown; else the palette's colour behind the widget.
TSurface SurfaceBehind(const QWidget* widget);

// A child that draws no background of its own (a transparent label, a lamp, a slider) makes Qt
// paint whatever lies under it before each of its paints: its panel, and through the panels that
// show the window's background, the window's gradient. For a repaint that a change of the child's
// own asks for, the panel can draw what lies behind the child into the child's paint instead (see
// TExCustomPanel::CanPaintUnder): the child then claims an opaque paint, and Qt paints it alone.
// The claim is for that one paint. Any other repaint of the child (its panel changed, it moved)
// paints the panel under it as before.
//
// Claims the next paint of `child` when its panel can draw under it (and drops an earlier claim
// when it cannot); call right before asking for the repaint of the change.
void ClaimPaintUnder(QWidget* child);
// The same, then asks for a repaint of `region` of the child (all of it when empty).
void UpdateOverPanel(QWidget* child, const QRegion& region = QRegion());
// First thing in the child's paint: when the paint was claimed, draws what lies behind the
// child within `region` (the paint's region) and ends the claim.
void PaintClaimedUnder(QWidget* child, QPainter& painter, const QRegion& region);

class TExPanel : public TExCustomPanel
{
    Q_OBJECT

public:
    using TExCustomPanel::TExCustomPanel;
};
