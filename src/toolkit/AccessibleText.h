#pragma once
// How a single-line text answers a screen reader's questions about its pieces: the character,
// word, sentence or line before, at or after an offset, and the run of its attributes. The
// answers are those of Qt's own line edit (its accessible text interface) on the same text, with
// two differences a screen reader depends on:
//
// - where Qt's reading never returns (the word or sentence at the end of the text, or at a sign
//   or blank that starts it: Qt 6.4 keeps looking for a boundary that does not exist), the reading
//   stops at the end of the text;
// - the attributes of the text (it has none of its own) run over the whole text. Qt's line edit
//   answers an empty run at the offset, and Orca then reads the text cut before its last character
//   ("2," for "2,6", nothing for "7").

#include <QAccessible>
#include <QString>

// Offsets: -1 stands for the end of the text, -2 for the caret (at `cursor`).
enum class TTextStep { Before = -1, At = 0, After = 1 };

// The piece of `text` of the kind `type` before, at or after `offset`; its bounds in `start` and
// `end` (-1 and -1 where there is none).
QString AccessibleTextPiece(const QString& text, int cursor, int offset, QAccessible::TextBoundaryType type,
                            TTextStep step, int* start, int* end);

// The run of attributes that holds `offset`: the whole text, without any attribute. Outside the
// text, an empty run at the offset.
void AccessibleAttributeRun(const QString& text, int offset, int* start, int* end);
