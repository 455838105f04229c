/*
 * Gives screen readers their view of the entry widgets through one accessibility factory,
 * installed once. The numeric edit is shown as an editable text whose whole text interface works
 * on the string picked by Shown: the text box's own text while it is being edited with the
 * drop-down closed, the drop-down's text while the drop-down is open, and the formatted display
 * text otherwise. Selection and cursor calls reach the real text box only in the editing case;
 * otherwise they report nothing and change nothing. Calculator keys without a set accessible name
 * get a word name from CalcKeyName, and drop-downs are shown as windows.
 */
#include "EntryAccessibility.h"

#include "Accessibility.h"
#include "AccessibleText.h"
#include "Calc.h"
#include "FormatSettings.h"
#include "NumEdits.h"

#include <QFontMetrics>
#include <algorithm>

namespace {

// The interface serves both as the container and as its own text interface, so a screen reader
// gets both from one object.
class TNumEditAccessible : public TAccessibleContainer, public QAccessibleTextInterface
{
public:
    explicit TNumEditAccessible(TCustomNumEdit* edit)
        : TAccessibleContainer(edit, QAccessible::EditableText)
    {
    }

    // Only the text interface is answered here; every other kind goes to the container.
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return TAccessibleContainer::interface_cast(type);
    }

    // Reporting no children makes the edit read as a single text field, with nothing inside it.
    int childCount() const override { return 0; }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return Shown();
        return TAccessibleContainer::text(t);
    }

    // Editable and read-only both follow the text box's read-only state, so they are always
    // opposites.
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
        // There is at most one selection, index 0, and only while editing; in every other case
        // start and end are both 0.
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
    // Turns the start and end pair into Qt's start plus length: 2 to 5 selects 3 characters.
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
        // With the shown text "1,5" (size 3), text(1, -1) sets end to 3, keeps start at 1 and
        // returns ",5"; a start of -2 is clamped to 0.
        end = end < 0 || end > size ? size : end;
        start = std::clamp(start, 0, end);
        return shown.mid(start, end - start);
    }
    // The three neighbour queries share AccessibleTextPiece with the cursor position, which is 0
    // outside editing.
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override
    {
        return AccessibleTextPiece(Shown(), cursorPosition(), offset, type, TTextStep::Before, start, end);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override
    {
        return AccessibleTextPiece(Shown(), cursorPosition(), offset, type, TTextStep::After, start, end);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override
    {
        return AccessibleTextPiece(Shown(), cursorPosition(), offset, type, TTextStep::At, start, end);
    }
    int characterCount() const override { return static_cast<int>(Shown().size()); }
    QRect characterRect(int offset) const override
    {
        const QString shown = Shown();
        // An offset outside the shown text has no rectangle, so offsetAtPoint skips it.
        if (offset < 0 || offset >= shown.size())
            return {};
        const QFontMetrics metrics(Edit()->font());
        const QRect area = Edit()->FormattingRect();
        // Right-aligned, as the edit shows its number.
        const int left = area.right() + 1 - metrics.horizontalAdvance(shown);
        // Example: if the area's right edge is 99 and the whole text is 30 pixels wide, the text
        // starts at 70; for offset 2 the width of the first two characters is added.
        const int x = left + metrics.horizontalAdvance(shown.left(offset));
        const QRect local(x, area.top(), metrics.horizontalAdvance(shown.at(offset)), area.height());
        // Screen readers expect screen coordinates, so the local rectangle is moved with
        // mapToGlobal.
        return QRect(Edit()->mapToGlobal(local.topLeft()), local.size());
    }
    int offsetAtPoint(const QPoint& point) const override
    {
        const QString shown = Shown();
        // The point is in screen coordinates, like characterRect's result; the first character
        // that contains it wins.
        for (int i = 0; i < shown.size(); ++i)
            if (characterRect(i).contains(point))
                return i;
        return -1;
    }
    void scrollToSubstring(int, int) override { }
    QString attributes(int offset, int* start, int* end) const override
    {
        // No attributes are reported; the run bounds come from AccessibleAttributeRun.
        AccessibleAttributeRun(Shown(), offset, start, end);
        return {};
    }

private:
    TCustomNumEdit* Edit() const { return static_cast<TCustomNumEdit*>(widget()); }
    // The edit paints its own text while it has the focus and its drop-down is closed.
    bool EditingShown() const { return Edit()->Editing() && !Edit()->PopupVisible(); }
    // Editing is tested first, so an edit that has the focus but an open drop-down shows the
    // drop-down's text, not its own.
    QString Shown() const
    {
        if (EditingShown())
            return Edit()->text();
        if (Edit()->PopupVisible())
            return Edit()->Popup()->GetPopupText();
        return Edit()->DisplayText();
    }
};

// A calculator key: a push button named in words, whatever its caption shows ("sqrt", "<-", the
// change of sign without a caption).
class TCalcKeyAccessible : public TSpeedButtonAccessible
{
public:
    explicit TCalcKeyAccessible(TCalcButton* key)
        : TSpeedButtonAccessible(key)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        // A name set on the key itself always wins over the name made from its kind.
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return CalcKeyName(static_cast<TCalcButton*>(widget())->Kind());
        return TSpeedButtonAccessible::text(t);
    }
};

QAccessibleInterface* EntryFactory(const QString&, QObject* object)
{
    // The first match wins. TPopupCalculator comes before TPopupWindow because it is also a
    // TPopupWindow and would otherwise get the untitled window.
    if (auto* key = qobject_cast<TCalcButton*>(object))
        return new TCalcKeyAccessible(key);
    if (auto* edit = qobject_cast<TCustomNumEdit*>(object))
        return new TNumEditAccessible(edit);
    // A drop-down is a window of its own, its keys straight inside it.
    if (auto* calculator = qobject_cast<TPopupCalculator*>(object))
        return new TAccessibleContainer(calculator, QAccessible::Window, QStringLiteral("Calculatrice"));
    if (auto* popup = qobject_cast<TPopupWindow*>(object))
        return new TAccessibleContainer(popup, QAccessible::Window);
    // Any other object is left to the other installed factories.
    return nullptr;
}

} // namespace

QString CalcKeyName(TCalcBtnKind kind)
{
    switch (kind) {
    case cbNum0:
    case cbNum1:
    case cbNum2:
    case cbNum3:
    case cbNum4:
    case cbNum5:
    case cbNum6:
    case cbNum7:
    case cbNum8:
    // Assumes cbNum0 to cbNum9 are consecutive: cbNum7 is 7 after cbNum0 and gives "7".
    case cbNum9: return QString::number(static_cast<int>(kind) - static_cast<int>(cbNum0));
    case cbSgn: return QStringLiteral("Changer de signe");
    case cbDcm:
        // The separator is read from the current format settings at each call, so the name follows
        // a change of locale settings.
        return Locale::FormatSettings().DecimalSeparator == u"," ? QStringLiteral("Virgule") : QStringLiteral("Point");
    case cbDiv: return QStringLiteral("Diviser");
    case cbMul: return QStringLiteral("Multiplier");
    case cbSub: return QStringLiteral("Soustraire");
    case cbAdd: return QStringLiteral("Additionner");
    case cbSqr: return QStringLiteral("Racine carrée");
    case cbPcnt: return QStringLiteral("Pourcentage");
    case cbRev: return QStringLiteral("Inverse");
    case cbEql: return QStringLiteral("Égal");
    case cbBck: return QStringLiteral("Effacer le dernier chiffre");
    case cbClr: return QStringLiteral("Effacer tout");
    case cbMP: return QStringLiteral("Ajouter à la mémoire");
    case cbMS: return QStringLiteral("Mettre en mémoire");
    case cbMR: return QStringLiteral("Rappeler la mémoire");
    case cbMC: return QStringLiteral("Effacer la mémoire");
    case cbOk: return QStringLiteral("Valider");
    case cbCancel: return QStringLiteral("Annuler");
    case cbNone: break;
    }
    // cbNone, and any value outside the cases, gives an empty name.
    return {};
}

void InstallEntryAccessibility()
{
    // The static is initialised only once, so a second call neither installs the toolkit
    // interfaces nor adds the factory again.
    [[maybe_unused]] static const bool installed = [] {
        InstallToolkitAccessibility();
        QAccessible::installFactory(EntryFactory);
        return true;
    }();
}
