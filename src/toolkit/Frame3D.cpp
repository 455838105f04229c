/*
 * Draws 3-D edges as rings of one-pixel strips filled with fillRect, narrowing the caller's
 * rectangle by one pixel on each side per ring. DrawSunkenEdge combines two such calls into the
 * sunken edge.
 */
#include "Frame3D.h"

#include <QPainter>

void Frame3D(QPainter& painter, TRect& rect, const QColor& topLeft, const QColor& bottomRight, int width)
{
    // Stops early once the rectangle is empty. For example, width 5 on a 4×4 rectangle draws only
    // two rings.
    for (int i = 0; i < width && rect.Width() > 0 && rect.Height() > 0; ++i) {
        const int w = rect.Width();
        const int h = rect.Height();
        painter.fillRect(rect.Left, rect.Top, w, 1, topLeft);
        painter.fillRect(rect.Left, rect.Top, 1, h, topLeft);
        // The bottom and right strips are drawn after the top and left, so they cover the two
        // shared corners.
        painter.fillRect(rect.Left, rect.Bottom - 1, w, 1, bottomRight);
        painter.fillRect(rect.Right - 1, rect.Top, 1, h, bottomRight);
        rect = {rect.Left + 1, rect.Top + 1, rect.Right - 1, rect.Bottom - 1};
    }
}

void Frame3D(QPainter& painter, TRect& rect, TColor topLeft, TColor bottomRight, int width)
{
    Frame3D(painter, rect, ToQColor(topLeft), ToQColor(bottomRight), width);
}

void DrawSunkenEdge(QPainter& painter, const QRect& rect, int width)
{
    if (width <= 0)
        return;
    TRect ring = TRect::FromQRect(rect);
    Frame3D(painter, ring, clBtnShadow, clBtnHighlight, 1);
    // Width 1 draws only the shadow and highlight ring, because the second call then gets 0 rings.
    Frame3D(painter, ring, cl3DDkShadow, cl3DLight, width - 1);
}
