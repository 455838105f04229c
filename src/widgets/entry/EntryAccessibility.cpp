#include "EntryAccessibility.h"

#include "Accessibility.h"
#include "Calc.h"
#include "NumEdits.h"

#include <QFontMetrics>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <utility>
#include <vector>

namespace {

class TNumEditAccessible : public TAccessibleContainer, public QAccessibleTextInterface
{
public:
    explicit TNumEditAccessible(TCustomNumEdit* edit)
        : TAccessibleContainer(edit, QAccessible::EditableText)
    {
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return TAccessibleContainer::interface_cast(type);
    }

    int childCount() const override { return 0; }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return Shown();
        return TAccessibleContainer::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = TAccessibleContainer::state();
        s.editable = !Edit()->isReadOnly();
        s.readOnly = Edit()->isReadOnly();
        s.selectableText = true;
        return s;
    }

    // ---- The text it shows ----
    void selection(int index, int* start, int* end) const override
    {
        *start = *end = 0;
        if (index == 0 && EditingShown() && Edit()->hasSelectedText()) {
            *start = Edit()->selectionStart();
            *end = *start + static_cast<int>(Edit()->selectedText().size());
        }
    }
    int selectionCount() const override { return EditingShown() && Edit()->hasSelectedText() ? 1 : 0; }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int) override
    {
        if (EditingShown())
            Edit()->deselect();
    }
    void setSelection(int, int start, int end) override
    {
        if (EditingShown())
            Edit()->setSelection(start, end - start);
    }
    int cursorPosition() const override { return EditingShown() ? Edit()->cursorPosition() : 0; }
    void setCursorPosition(int position) override
    {
        if (EditingShown())
            Edit()->setCursorPosition(position);
    }
    QString text(int start, int end) const override
    {
        // An end of -1 (or beyond the text) stands for the end of the text.
        const QString shown = Shown();
        const int size = static_cast<int>(shown.size());
        end = end < 0 || end > size ? size : end;
        start = std::clamp(start, 0, end);
        return shown.mid(start, end - start);
    }
    // Qt's own answers to these loop for ever on a text that starts with a sign, such as "+3":
    // the edit answers from the pieces of its text itself.
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override
    {
        return Piece(offset, type, -1, start, end);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override
    {
        return Piece(offset, type, +1, start, end);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override
    {
        return Piece(offset, type, 0, start, end);
    }
    int characterCount() const override { return static_cast<int>(Shown().size()); }
    QRect characterRect(int offset) const override
    {
        const QString shown = Shown();
        if (offset < 0 || offset >= shown.size())
            return {};
        const QFontMetrics metrics(Edit()->font());
        const QRect area = Edit()->FormattingRect();
        // Right-aligned, as the edit shows its number.
        const int left = area.right() + 1 - metrics.horizontalAdvance(shown);
        const int x = left + metrics.horizontalAdvance(shown.left(offset));
        const QRect local(x, area.top(), metrics.horizontalAdvance(shown.at(offset)), area.height());
        return QRect(Edit()->mapToGlobal(local.topLeft()), local.size());
    }
    int offsetAtPoint(const QPoint& point) const override
    {
        const QString shown = Shown();
        for (int i = 0; i < shown.size(); ++i)
            if (characterRect(i).contains(point))
                return i;
        return -1;
    }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* start, int* end) const override
    {
        *start = *end = offset;
        return {};
    }

private:
    // The piece of the shown text of the kind `type` at `offset`, or the one before (-1) or after
    // (+1) it; its bounds in `start` and `end`. Nothing (empty, both bounds at the offset) where
    // there is no such piece.
    QString Piece(int offset, QAccessible::TextBoundaryType type, int step, int* start, int* end) const
    {
        const QString shown = Shown();
        const int size = static_cast<int>(shown.size());
        offset = std::clamp(offset < 0 ? size : offset, 0, size);
        *start = *end = offset;
        std::vector<std::pair<int, int>> pieces;
        QTextBoundaryFinder::BoundaryType kind = QTextBoundaryFinder::Grapheme;
        switch (type) {
        case QAccessible::CharBoundary: kind = QTextBoundaryFinder::Grapheme; break;
        case QAccessible::WordBoundary: kind = QTextBoundaryFinder::Word; break;
        case QAccessible::SentenceBoundary: kind = QTextBoundaryFinder::Sentence; break;
        case QAccessible::LineBoundary:
        case QAccessible::ParagraphBoundary:
        case QAccessible::NoBoundary:
            if (size > 0)
                pieces.emplace_back(0, size); // one line, one paragraph
            break;
        }
        if (pieces.empty() && size > 0) {
            QTextBoundaryFinder finder(kind, shown);
            int from = 0;
            for (qsizetype next = finder.toNextBoundary(); next > 0; next = finder.toNextBoundary()) {
                pieces.emplace_back(from, static_cast<int>(next));
                from = static_cast<int>(next);
            }
        }
        std::ptrdiff_t at = -1;
        for (std::size_t i = 0; i < pieces.size(); ++i)
            if (pieces[i].first <= offset && offset < pieces[i].second)
                at = static_cast<std::ptrdiff_t>(i);
        if (at < 0) // at the end of the text: only a piece before it
            at = step < 0 ? static_cast<std::ptrdiff_t>(pieces.size()) : -2;
        const std::ptrdiff_t wanted = at + step;
        if (wanted < 0 || wanted >= static_cast<std::ptrdiff_t>(pieces.size()))
            return {};
        const auto [from, to] = pieces[static_cast<std::size_t>(wanted)];
        *start = from;
        *end = to;
        return shown.mid(from, to - from);
    }

    TCustomNumEdit* Edit() const { return static_cast<TCustomNumEdit*>(widget()); }
    // The edit paints its own text while it has the focus and its drop-down is closed.
    bool EditingShown() const { return Edit()->Editing() && !Edit()->PopupVisible(); }
    QString Shown() const
    {
        if (EditingShown())
            return Edit()->text();
        if (Edit()->PopupVisible())
            return Edit()->Popup()->GetPopupText();
        return Edit()->DisplayText();
    }
};

QAccessibleInterface* EntryFactory(const QString&, QObject* object)
{
    if (auto* edit = qobject_cast<TCustomNumEdit*>(object))
        return new TNumEditAccessible(edit);
    // A drop-down is a window of its own, its keys straight inside it.
    if (auto* calculator = qobject_cast<TPopupCalculator*>(object))
        return new TAccessibleContainer(calculator, QAccessible::Window, QStringLiteral("Calculatrice"));
    if (auto* popup = qobject_cast<TPopupWindow*>(object))
        return new TAccessibleContainer(popup, QAccessible::Window);
    return nullptr;
}

} // namespace

void InstallEntryAccessibility()
{
    static const bool installed = [] {
        InstallToolkitAccessibility();
        QAccessible::installFactory(EntryFactory);
        return true;
    }();
    (void)installed;
}
