#pragma once
// The 3-D edges of the desktop's controls: rings of one-pixel lines, lighter on the top and left
// and darker on the bottom and right for a raised edge, the other way round for a sunken one.

#include "Align.h"
#include "Colors.h"

class QPainter;
class QRect;

// `width` rings along the inside of `rect`, each one pixel further in: the top and left edges in
// `topLeft`, the bottom and right edges in `bottomRight` (which take the two corners the colours
// share). `rect` comes back as the area inside the rings; an empty one draws nothing more.
void Frame3D(QPainter& painter, TRect& rect, const QColor& topLeft, const QColor& bottomRight, int width);
void Frame3D(QPainter& painter, TRect& rect, TColor topLeft, TColor bottomRight, int width);

// The sunken edge of a field (an edit, a slider's channel, the client edge of a plain panel),
// `width` pixels wide: a ring of shadow over highlight, then rings of dark shadow over light.
void DrawSunkenEdge(QPainter& painter, const QRect& rect, int width = 2);
