/*
 * Paints and drives toolbar-style buttons that are painted entirely in code. paintEvent calls
 * Paint, which draws the bevelled face through PaintFace and then the glyph or caption through
 * PaintContent inside the rectangle that PaintFace returns. The mouse handlers keep FTracking and
 * FPressed, so a left press shows the button sunk, and a release over the button fires OnClick.
 * TImageSpeedButton overrides only PaintContent, drawing a picture from a shared TImageList.
 */
#include "SpeedButton.h"

#include "Frame3D.h"
#include "PainterLines.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

int TImageList::Add(const QPixmap& picture)
{
    // Pictures of another size are scaled to the list's size. QPixmap::scaled ignores the aspect
    // ratio by default. The return value is the new picture's index.
    FImages.push_back(picture.size() == FSize ? picture : picture.scaled(FSize));
    return Count() - 1;
}

QPixmap TImageList::Image(int index) const
{
    // An index out of range gives a null pixmap, which the painters treat as nothing to draw.
    if (index < 0 || index >= Count())
        return {};
    return FImages[index];
}

TSpeedButton::TSpeedButton(QWidget* parent)
    : TExGraphicControl(parent)
{
    // The face fills the whole button: Qt need not paint what lies behind it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(23, 22);
}

void TSpeedButton::SetCaption(const QString& caption)
{
    if (caption == FCaption)
        return;
    FCaption = caption;
    update();
}

void TSpeedButton::SetCaptionColor(TColor color)
{
    if (color == FCaptionColor)
        return;
    FCaptionColor = color;
    update();
}

void TSpeedButton::SetStyle(TButtonStyle style)
{
    if (style == FStyle)
        return;
    FStyle = style;
    update();
}

void TSpeedButton::SetFlat(bool flat)
{
    if (flat == FFlat)
        return;
    FFlat = flat;
    update();
}

// No equality test here, unlike the other setters, so every call repaints.
void TSpeedButton::SetGlyph(const QPixmap& glyph)
{
    FGlyph = glyph;
    update();
}

void TSpeedButton::SetPressed(bool pressed)
{
    if (pressed == FPressed)
        return;
    FPressed = pressed;
    update();
}

// Drops any press in progress without clicking.
void TSpeedButton::CancelMode()
{
    FTracking = false;
    SetPressed(false);
}

void TSpeedButton::Click()
{
    Fire(OnClick, this);
}

void TSpeedButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    Paint(painter);
}

void TSpeedButton::Paint(QPainter& painter)
{
    // bsAutoDetect is painted as bsNew.
    QRect content = PaintFace(painter, FStyle == bsAutoDetect ? bsNew : FStyle, FPressed);
    // A pressed button's content moves one pixel right and down. On a 23×22 button the content
    // rectangle is 19×18 at (2,2), so a 16×16 glyph is drawn at (3,3), or at (4,4) while pressed.
    if (FPressed)
        content.translate(1, 1);
    PaintContent(painter, content);
}

QRect TSpeedButton::PaintFace(QPainter& painter, TButtonStyle style, bool pressed)
{
    const int w = width(), h = height();
    painter.fillRect(rect(), FaceColor());
    // Each call draws one 1-pixel bevel ring, `inset` pixels in from the edges.
    auto edge = [&](int inset, TColor topLeft, TColor bottomRight) {
        TRect ring{inset, inset, w - inset, h - inset};
        Frame3D(painter, ring, topLeft, bottomRight, 1);
    };

    // A flat button shows a sunken ring only while pressed. Its content keeps a 1-pixel margin
    // rather than 2.
    if (FFlat) {
        if (pressed)
            edge(0, clBtnShadow, clBtnHighlight);
        return rect().adjusted(1, 1, -1, -1);
    }
    if (style == bsWin31) {
        // A black outline without its corner pixels, then a thin bevel inside.
        painter.setPen(ToQColor(clWindowFrame));
        DrawAxisLine(painter, 1, 0, w - 2, 0);
        DrawAxisLine(painter, 1, h - 1, w - 2, h - 1);
        DrawAxisLine(painter, 0, 1, 0, h - 2);
        DrawAxisLine(painter, w - 1, 1, w - 1, h - 2);
        // Pressed, only the top and left inner lines are shadowed. Released, a highlight/shadow
        // ring is drawn, plus a second shadow line inside the bottom and right.
        if (pressed) {
            painter.setPen(ToQColor(clBtnShadow));
            DrawAxisLine(painter, 1, 1, w - 2, 1);
            DrawAxisLine(painter, 1, 1, 1, h - 2);
        } else {
            edge(1, clBtnHighlight, clBtnShadow);
            painter.setPen(ToQColor(clBtnShadow));
            DrawAxisLine(painter, 2, h - 3, w - 3, h - 3);
            DrawAxisLine(painter, w - 3, 2, w - 3, h - 3);
        }
        return rect().adjusted(2, 2, -2, -2);
    }
    // Two rings, outer and inner, whose light and dark colours swap when pressed.
    if (pressed) {
        edge(0, cl3DDkShadow, clBtnHighlight);
        edge(1, clBtnShadow, cl3DLight);
    } else {
        edge(0, clBtnHighlight, cl3DDkShadow);
        edge(1, cl3DLight, clBtnShadow);
    }
    return rect().adjusted(2, 2, -2, -2);
}

QColor TSpeedButton::FaceColor() const
{
    // The face is tinted only for an enabled button that shows a caption without a glyph.
    // Otherwise it is plain clBtnFace.
    if (FGlyph.isNull() && !FCaption.isEmpty() && isEnabled())
        return BackgroundColorFor(clBtnFace, {FCaptionColor});
    return ToQColor(clBtnFace);
}

void TSpeedButton::PaintContent(QPainter& painter, const QRect& content)
{
    // A glyph takes precedence over the caption. It is centred with integer division and drawn
    // greyed by the style when the button is disabled.
    if (!FGlyph.isNull()) {
        const QPoint at(content.left() + (content.width() - FGlyph.width()) / 2,
                        content.top() + (content.height() - FGlyph.height()) / 2);
        if (isEnabled())
            painter.drawPixmap(at, FGlyph);
        else
            painter.drawPixmap(at, style()->generatedIconPixmap(QIcon::Disabled, FGlyph, nullptr));
        return;
    }
    if (FCaption.isEmpty())
        return;
    painter.setFont(font());
    // A disabled caption uses clGrayText. An enabled one takes its colour against the face
    // actually painted.
    painter.setPen(isEnabled() ? TextColorOn(FCaptionColor, {clBtnFace, FaceColor()}) : ToQColor(clGrayText));
    painter.drawText(content, Qt::AlignCenter | Qt::TextSingleLine, FCaption);
}

void TSpeedButton::mousePressEvent(QMouseEvent* event)
{
    // Other buttons are ignored, so the event can pass on to the parent.
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    FTracking = true;
    SetPressed(true);
}

void TSpeedButton::mouseMoveEvent(QMouseEvent* event)
{
    // While tracking, the sunken look follows the pointer: dragging out releases it and dragging
    // back presses it again.
    if (FTracking)
        SetPressed(rect().contains(event->position().toPoint()));
}

void TSpeedButton::mouseReleaseEvent(QMouseEvent* event)
{
    // A release of another button during tracking is ignored and tracking goes on.
    if (event->button() != Qt::LeftButton || !FTracking) {
        event->ignore();
        return;
    }
    FTracking = false;
    const bool inside = rect().contains(event->position().toPoint());
    // The button is released before Click, so the handler runs with FPressed already false.
    SetPressed(false);
    if (inside)
        Click();
}

void TSpeedButton::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange) {
        // Disabling cancels a press in progress. The repaint runs either way, because the face
        // colour and the content depend on isEnabled.
        if (!isEnabled())
            CancelMode();
        update();
    }
    TExGraphicControl::changeEvent(event);
}

void TImageSpeedButton::SetImages(const TImageList* images)
{
    // Only the pointer is stored and it is read at every paint, so the list must stay valid while
    // set. A null pointer restores the glyph/caption painting.
    FImages = images;
    update();
}

void TImageSpeedButton::SetImageIndex(int index)
{
    if (index == FImageIndex)
        return;
    FImageIndex = index;
    update();
}

void TImageSpeedButton::SetDisabledImageIndex(int index)
{
    if (index == FDisabledImageIndex)
        return;
    FDisabledImageIndex = index;
    update();
}

void TImageSpeedButton::PaintContent(QPainter& painter, const QRect& content)
{
    if (!FImages) {
        TSpeedButton::PaintContent(painter, content);
        return;
    }
    QPixmap picture;
    // When disabled, a non-negative FDisabledImageIndex is used as is. Otherwise the normal image
    // is greyed by the style.
    if (!isEnabled() && FDisabledImageIndex >= 0)
        picture = FImages->Image(FDisabledImageIndex);
    else {
        picture = FImages->Image(FImageIndex);
        if (!isEnabled() && !picture.isNull())
            picture = style()->generatedIconPixmap(QIcon::Disabled, picture, nullptr);
    }
    // An index out of range draws nothing. Once a list is set, the caption is not drawn in its
    // place.
    if (picture.isNull())
        return;
    const QPoint at(content.left() + (content.width() - picture.width()) / 2,
                    content.top() + (content.height() - picture.height()) / 2);
    painter.drawPixmap(at, picture);
}
