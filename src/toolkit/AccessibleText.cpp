/*
 * Answers a screen reader's questions about pieces of a single-line text. AccessibleTextPiece
 * first turns the special offsets into real ones and rejects offsets out of range. It then hands
 * lines and paragraphs to LinePiece and every other kind to a QTextBoundaryFinder, where a
 * boundary counts only if it starts or ends an item. Each answer is the piece, with its bounds
 * written to start and end; both bounds are -1 when there is no piece. AccessibleAttributeRun
 * answers on its own, without looking at the content of the text.
 */
#include "AccessibleText.h"

#include <QTextBoundaryFinder>

namespace {

// A boundary with neither reason starts or ends no item, and the readings below step over it.
constexpr QTextBoundaryFinder::BoundaryReasons kItemEdge = QTextBoundaryFinder::StartOfItem
                                                           | QTextBoundaryFinder::EndOfItem;

bool AtItemEdge(const QTextBoundaryFinder& finder)
{
    return (finder.boundaryReasons() & kItemEdge) != 0;
}

// Lines end after a line feed; a text without one is a single line.
QString LinePiece(const QString& text, int offset, TTextStep step, int* start, int* end)
{
    const int length = static_cast<int>(text.size());
    if (step == TTextStep::After) {
        // A line feed at the offset itself ends the current line, so the next line starts just
        // after it. The min keeps the start of the search inside the text.
        offset = static_cast<int>(text.indexOf(QChar::LineFeed, std::min(offset, length - 1)));
        if (offset < 0)
            return {}; // nothing after the last line
        ++offset;
    } else if (step == TTextStep::Before) {
        // The line feed found ends the previous line. The offset moves onto it, so the rest of the
        // function reads that line.
        offset = static_cast<int>(text.lastIndexOf(QChar::LineFeed, std::max(offset - 1, 0)));
        if (offset < 0)
            return {}; // nothing before the first line
    }
    if (offset > 0)
        *start = static_cast<int>(text.lastIndexOf(QChar::LineFeed, offset - 1));
    // *start arrives as -1 from AccessibleTextPiece. So when there is no earlier line feed, or the
    // offset is 0, the increment makes it 0.
    ++*start;
    *end = static_cast<int>(text.indexOf(QChar::LineFeed, std::min(offset, length - 1))) + 1;
    if (*end <= 0 || *end > length)
        *end = length;
    return text.mid(*start, *end - *start);
}

// Moves back from the finder's position to the nearest start or end of an item. Where Qt's
// reading runs off the start of the text (a text that starts with a sign or a blank), it stays at
// the start.
void BackToItemEdge(QTextBoundaryFinder& finder)
{
    do {
        if (AtItemEdge(finder))
            return;
    } while (finder.toPreviousBoundary() > 0);
    if (finder.position() < 0)
        finder.toStart();
}

} // namespace

QString AccessibleTextPiece(const QString& text, int cursor, int offset, QAccessible::TextBoundaryType type,
                            TTextStep step, int* start, int* end)
{
    const int length = static_cast<int>(text.size());
    // -2 stands for the caret and -1 for the end of the text; any other negative offset is
    // rejected just below.
    if (offset == -2)
        offset = cursor;
    if (offset == -1)
        offset = length;
    *start = *end = -1;
    // Before needs text ahead of the offset, so offset 0 is outside. After needs text past the
    // offset, so the end of the text is outside. At accepts both.
    const bool outside = step == TTextStep::Before ? offset <= 0 || offset > length
                         : step == TTextStep::At   ? offset < 0 || offset > length
                                                   : offset < 0 || offset >= length;
    if (text.isEmpty() || outside)
        return {};
    // No character lies at the end of the text, but a word or sentence that ends there is still
    // looked for.
    if (step == TTextStep::At && offset == length && type == QAccessible::CharBoundary)
        return {};

    QTextBoundaryFinder::BoundaryType kind = QTextBoundaryFinder::Grapheme;
    switch (type) {
    case QAccessible::CharBoundary: kind = QTextBoundaryFinder::Grapheme; break;
    case QAccessible::WordBoundary: kind = QTextBoundaryFinder::Word; break;
    case QAccessible::SentenceBoundary: kind = QTextBoundaryFinder::Sentence; break;
    case QAccessible::LineBoundary:
    case QAccessible::ParagraphBoundary: return LinePiece(text, offset, step, start, end);
    case QAccessible::NoBoundary:
        if (step != TTextStep::At)
            return {};
        *start = 0;
        *end = length;
        return text;
    }

    QTextBoundaryFinder finder(kind, text);
    finder.setPosition(offset);
    switch (step) {
    case TTextStep::Before:
        // The end is the nearest item edge at or before the offset, and the start is the item edge
        // before that one.
        do {
            if (AtItemEdge(finder))
                break;
        } while (finder.toPreviousBoundary() > 0);
        *end = static_cast<int>(finder.position());
        while (finder.toPreviousBoundary() > 0)
            if (AtItemEdge(finder))
                break;
        *start = static_cast<int>(finder.position());
        break;
    case TTextStep::At:
        BackToItemEdge(finder);
        *start = static_cast<int>(finder.position());
        // Steps forward until the finder reaches an item edge or the end of the text; a boundary
        // at the length ends the piece too.
        for (;;) {
            const qsizetype next = finder.toNextBoundary();
            if (next < 0) { // Qt's reading looks on for ever here: the piece ends with the text
                finder.toEnd();
                break;
            }
            if (next >= length || AtItemEdge(finder))
                break;
        }
        *end = static_cast<int>(finder.position());
        break;
    case TTextStep::After:
        // The first pass finds the next edge after the offset, which becomes the start. The second
        // pass finds the edge after that, which becomes the end.
        for (int bound = 0; bound < 2; ++bound) {
            for (;;) {
                const qsizetype next = finder.toNextBoundary();
                if (AtItemEdge(finder) || next < 0 || next >= length)
                    break;
            }
            (bound == 0 ? *start : *end) = static_cast<int>(finder.position());
        }
        // A missing edge, or two edges at the same place, means there is no piece.
        if (*start == -1 || *end == -1 || *start == *end)
            *start = *end = -1;
        break;
    }
    return text.mid(*start, *end - *start);
}

void AccessibleAttributeRun(const QString& text, int offset, int* start, int* end)
{
    const int length = static_cast<int>(text.size());
    // An offset equal to the length still counts as inside, so the run is the whole text.
    if (length == 0 || offset < 0 || offset > length) {
        *start = *end = offset;
        return;
    }
    *start = 0;
    *end = length;
}
