/*
 * Builds the drop-down calculator that sits under a numeric combo edit: a panel of keys laid out
 * from a fixed table, placed inside a popup window. A key click, or a key typed while the popup is
 * up, becomes a character that the panel hands to its TCalcEngine. The engine returns a list of
 * events, and the panel plays them in order, updating its display text, the control that shows it,
 * and its handlers. Any handler may free the panel or the popup, so each step that follows a
 * handler checks a QPointer before touching that object again.
 */
#include "Calc.h"

#include "Announcer.h"
#include "Application.h"
#include "FormatSettings.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QThread>
#include <algorithm>

namespace {

// Every key is 21 px, with 2 px gaps, so columns and rows step by 23 px. Wide keys take 31 px, and
// double keys take 44 px (two keys plus one gap).
constexpr int kKeySizePx = 21;
constexpr int kWideKeyPx = 31;
constexpr int kDoubleKeyPx = 44;
constexpr int kPopupPanelWidthPx = 131;
constexpr int kPopupPanelHeightPx = 124;
constexpr int kPopupWidthPx = 137;
constexpr int kPopupHeightPx = 127;

// One entry of the key table: which key, its rectangle in panel pixels, and its caption.
struct TKeyPlace {
    TCalcBtnKind kind;
    int x, y, width, height;
    const char16_t* caption; // nullptr: the locale's decimal separator
};

// The drop-down layout: columns at x = 6, 29, 52, 75, 98 and rows at y = 6, 29, 52, 75, 98.
// clang-format off
constexpr TKeyPlace kPopupKeys[] = {
    {cbNum7, 6, 6, kKeySizePx, kKeySizePx, u"7"},
    {cbNum8, 29, 6, kKeySizePx, kKeySizePx, u"8"},
    {cbNum9, 52, 6, kKeySizePx, kKeySizePx, u"9"},
    {cbDiv, 75, 6, kKeySizePx, kKeySizePx, u"/"},
    {cbSqr, 98, 6, kWideKeyPx, kKeySizePx, u"sqrt"},
    {cbNum4, 6, 29, kKeySizePx, kKeySizePx, u"4"},
    {cbNum5, 29, 29, kKeySizePx, kKeySizePx, u"5"},
    {cbNum6, 52, 29, kKeySizePx, kKeySizePx, u"6"},
    {cbMul, 75, 29, kKeySizePx, kKeySizePx, u"*"},
    {cbPcnt, 98, 29, kWideKeyPx, kKeySizePx, u"%"},
    {cbNum1, 6, 52, kKeySizePx, kKeySizePx, u"1"},
    {cbNum2, 29, 52, kKeySizePx, kKeySizePx, u"2"},
    {cbNum3, 52, 52, kKeySizePx, kKeySizePx, u"3"},
    {cbSub, 75, 52, kKeySizePx, kKeySizePx, u"-"},
    {cbRev, 98, 52, kWideKeyPx, kKeySizePx, u"1/x"},
    {cbNum0, 6, 75, kKeySizePx, kKeySizePx, u"0"},
    {cbDcm, 29, 75, kKeySizePx, kKeySizePx, nullptr},
    {cbSgn, 52, 75, kKeySizePx, kKeySizePx, u""},
    {cbAdd, 75, 75, kKeySizePx, kDoubleKeyPx, u"+"},
    {cbEql, 98, 75, kWideKeyPx, kDoubleKeyPx, u"="},
    {cbClr, 6, 98, kKeySizePx, kKeySizePx, u"C"},
    {cbBck, 29, 98, kDoubleKeyPx, kKeySizePx, u"<-"},
};
// clang-format on

QString DecimalSeparator()
{
    // Read on each call, so a change of number format shows on keys created afterwards.
    return QString::fromStdU16String(Locale::FormatSettings().DecimalSeparator);
}

} // namespace

// --- TCalcButton ---------------------------------------------------------------------------

TCalcButton::TCalcButton(QWidget* parent, TCalcBtnKind kind)
    : TSpeedButton(parent)
    , FKind(kind)
{
    // The tag is a key's place in the engine's key string: cbNum0 (1) gets tag 0 and cbNum7 (8)
    // gets tag 7, up to cbClr (22) with tag 21. The memory, OK and Cancel kinds get -1, so
    // FindKeyButton never matches them.
    SetTag(kind >= cbNum0 && kind <= cbClr ? static_cast<int>(kind) - 1 : -1);
    SetStyle(bsNew);
    SetCaptionColor(KeyButtonFontColor(kind));
}

// Operators are purple, the one-operand and memory keys are navy, and the clearing keys are
// maroon. Every other kind, including the digits, uses the normal button text colour.
TColor TCalcButton::KeyButtonFontColor(TCalcBtnKind kind)
{
    switch (kind) {
    case cbDiv:
    case cbMul:
    case cbSub:
    case cbAdd:
    case cbEql: return clPurple;
    case cbSqr:
    case cbPcnt:
    case cbRev:
    case cbMP:
    case cbMS:
    case cbMR:
    case cbMC: return clNavy;
    case cbBck:
    case cbClr: return clMaroon;
    default: return clBtnText;
    }
}

void TCalcButton::changeEvent(QEvent* event)
{
    // A font taken from the panel keeps the key's own caption colour.
    if (event->type() == QEvent::FontChange && !FFontChanging) {
        // Guards against re-entry, so a font change raised while the colour is being set does not
        // recolour again.
        FFontChanging = true;
        SetCaptionColor(KeyButtonFontColor(FKind));
        FFontChanging = false;
    }
    TSpeedButton::changeEvent(event);
}

// --- TCalculatorPanel ----------------------------------------------------------------------

TCalculatorPanel::TCalculatorPanel(QWidget* parent, TCalcPanelLayout layout)
    : TExPanel(parent)
    , FEngine(&Locale::FormatSettings)
{
    SetBevelOuter(bvNone);
    SetBevelInner(bvNone);
    if (auto* p = qobject_cast<TExCustomPanel*>(parent))
        SetColor(p->Color());
    // The panel's bold font is passed on to the keys, which then reset their own colour in
    // changeEvent.
    QFont bold = QApplication::font();
    bold.setBold(true);
    setFont(bold);
    // 131 x 124 holds the widest keys: the last column ends at 98 + 31 = 129, and the lowest row
    // ends at 98 + 21 = 119 (75 + 44 for the tall keys).
    resize(kPopupPanelWidthPx, kPopupPanelHeightPx);
    // Only the drop-down's keys are laid out; a dialog layout is never built here.
    if (layout == clPopup)
        CreateKeys();
}

// Builds the 22 keys of the table in order, so FKeys follows the table's order.
void TCalculatorPanel::CreateKeys()
{
    for (const TKeyPlace& place : kPopupKeys) {
        auto* key = new TCalcButton(this, place.kind);
        key->setGeometry(place.x, place.y, place.width, place.height);
        // The decimal key's null caption is replaced by the locale's separator at creation time.
        key->SetCaption(place.caption ? QString::fromUtf16(place.caption) : DecimalSeparator());
        // Uses the style in force now; a later SetCtl3D restyles every key.
        key->SetStyle(FCtl3D ? bsNew : bsWin31);
        // The click forwards only the kind, so KeyButtonClicked does not depend on the button's
        // tag or caption.
        key->OnClick = [this, kind = place.kind](TObject*) { KeyButtonClicked(kind); };
        FKeys.push_back(key);
    }
}

// Stores the flag for keys created later and restyles the existing keys at once.
void TCalculatorPanel::SetCtl3D(bool on)
{
    FCtl3D = on;
    for (TCalcButton* key : FKeys)
        key->SetStyle(on ? bsNew : bsWin31);
}

// Linear search by kind. It returns nullptr for any kind not in the key table, which covers the
// memory, OK and Cancel kinds.
TCalcButton* TCalculatorPanel::KeyButton(TCalcBtnKind kind) const
{
    for (TCalcButton* key : FKeys)
        if (key->Kind() == kind)
            return key;
    return nullptr;
}

// Matches through the engine's tag, so Enter finds the "=" key (tag 19) and Escape finds "C" (tag
// 21). Any character the engine gives -1 finds no key.
TCalcButton* TCalculatorPanel::FindKeyButton(char16_t key) const
{
    const int tag = FEngine.KeyTag(key);
    if (tag < 0)
        return nullptr;
    for (TCalcButton* button : FKeys)
        if (button->Tag() == tag)
            return button;
    return nullptr;
}

// A key with a button goes through that button's click, and so through KeyButtonClicked and
// ProcessKey. Any other character, such as the copy code, is processed directly.
void TCalculatorPanel::CalcKeyPress(QObject*, char16_t& key)
{
    if (TCalcButton* button = FindKeyButton(key)) {
        // The key is seen pressed for a moment before its click runs.
        button->SetPressed(true);
        button->repaint();
        // Blocks the calling thread for the pause so the pressed look is painted before the click
        // runs.
        if (FKeyPressPauseMs > 0)
            QThread::msleep(static_cast<unsigned long>(FKeyPressPauseMs));
        // The click may end in a handler that frees the calculator (through its edit).
        const QPointer<TCalcButton> alive(button);
        // If the click freed the button, it is left untouched and stays unreleased.
        button->Click();
        if (!alive)
            return;
        button->SetPressed(false);
        button->repaint();
        return;
    }
    ProcessKey(key);
}

// Turns a key kind into the character the engine reads. Memory, OK and Cancel go straight to the
// engine, so OnCalcKey does not see them and TakenKey does not filter them.
void TCalculatorPanel::KeyButtonClicked(TCalcBtnKind kind)
{
    if (kind >= cbNum0 && kind <= cbNum9) {
        // Digit kinds are consecutive: cbNum7 - cbNum0 = 7 gives '7'.
        ProcessKey(static_cast<char16_t>(u'0' + (kind - cbNum0)));
        return;
    }
    switch (kind) {
    case cbSgn: ProcessKey(u'_'); break;
    case cbDcm: {
        const QString dec = DecimalSeparator();
        // A separator longer than one character cannot travel as a single char16_t, so '.' is
        // sent; the engine always counts '.' as a decimal key.
        ProcessKey(dec.size() == 1 ? dec[0].unicode() : u'.');
        break;
    }
    case cbDiv: ProcessKey(u'/'); break;
    case cbMul: ProcessKey(u'*'); break;
    case cbSub: ProcessKey(u'-'); break;
    case cbAdd: ProcessKey(u'+'); break;
    case cbSqr: ProcessKey(u'Q'); break;
    case cbPcnt: ProcessKey(u'%'); break;
    case cbRev: ProcessKey(u'R'); break;
    case cbEql: ProcessKey(u'='); break;
    case cbBck: ProcessKey(CalcKey::kBackspace); break;
    case cbClr: ProcessKey(u'C'); break;
    case cbMP: Play(FEngine.MemoryPlus()); break;
    case cbMS: Play(FEngine.MemoryStore()); break;
    case cbMR: Play(FEngine.MemoryRecall()); break;
    case cbMC: Play(FEngine.MemoryClear()); break;
    case cbOk: Play(FEngine.Ok()); break;
    case cbCancel: Play(FEngine.Cancel()); break;
    default: break;
    }
}

// Filters the key before handlers see it: in the error state every key except C becomes 0.
void TCalculatorPanel::ProcessKey(char16_t key)
{
    char16_t c = FEngine.TakenKey(key);
    const QPointer<TCalculatorPanel> alive(this);
    // OnCalcKey runs before the engine applies the key. The engine is skipped if that handler
    // freed the panel.
    Fire(OnCalcKey, this, c);
    if (alive)
        Play(FEngine.ApplyKey(c));
}

// The order of steps comes from the engine: a TextChanged always arrives before the DisplayChanged
// or Error that follows it.
bool TCalculatorPanel::Play(const TCalcEvents& events)
{
    const QPointer<TCalculatorPanel> alive(this);
    for (const TCalcEvent& event : events) {
        switch (event.Kind) {
        case TCalcEvent::TextChanged: ChangeText(QString::fromStdU16String(event.Text)); break;
        case TCalcEvent::DisplayChanged: Fire(OnDisplayChange, this); break;
        case TCalcEvent::Error: Fire(OnError, this); break;
        case TCalcEvent::Result: Fire(OnResultClick, this); break;
        case TCalcEvent::Ok: Fire(OnOkClick, this); break;
        case TCalcEvent::Cancel: Fire(OnCancelClick, this); break;
        case TCalcEvent::Beep: Application::Beep(); break;
        case TCalcEvent::MemoryChanged: UpdateMemoryMark(); break;
        case TCalcEvent::Copy: Copy(); break;
        case TCalcEvent::Paste: Paste(); break;
        }
        // Checked after each event, because any handler, the control's text setter included, may
        // free the panel. In that case the remaining events are dropped.
        if (!alive)
            return false;
    }
    return true;
}

void TCalculatorPanel::SetDisplayValue(double value)
{
    Play(FEngine.SetDisplayValue(value));
}

void TCalculatorPanel::Beep() const
{
    if (FEngine.BeepOnError())
        Application::Beep();
}

// Shows "M" while the memory is nonzero. It does nothing unless the memory label is a QLabel.
void TCalculatorPanel::UpdateMemoryMark()
{
    if (auto* label = qobject_cast<QLabel*>(FMemoryLabel))
        label->setText(FEngine.Memory() != 0 ? QStringLiteral("M") : QString());
}

void TCalculatorPanel::ChangeText(const QString& text)
{
    // An unchanged text sends no notification, so repeated events for the same text reach the
    // control and OnTextChange only once.
    if (text == FText)
        return;
    FText = text;
    NotifyTextChanged();
}

void TCalculatorPanel::NotifyTextChanged()
{
    const QPointer<TCalculatorPanel> alive(this);
    // The combo edit is tested before a plain QLineEdit, so a combo edit always takes the path
    // that holds its change handling while its text is set.
    if (auto* label = qobject_cast<QLabel*>(FControl))
        label->setText(FText);
    else if (auto* combo = qobject_cast<TCustomComboEdit*>(FControl))
        combo->WithChangesHeld([&] { combo->setText(FText); });
    else if (auto* edit = qobject_cast<QLineEdit*>(FControl))
        edit->setText(FText);
    // Setting the control's text may run handlers that free the panel.
    if (alive)
        Fire(OnTextChange, this);
}

void TCalculatorPanel::Copy()
{
    // Copies the panel's display text, which is the text the engine attached to its Copy event as
    // well.
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(FText);
}

void TCalculatorPanel::Paste()
{
    // The engine parses the clipboard text and drops the currency symbol; the result is played
    // like any key.
    if (const QClipboard* clipboard = QGuiApplication::clipboard())
        Play(FEngine.PasteText(clipboard->text().toStdU16String()));
}

void TCalculatorPanel::mousePressEvent(QMouseEvent* event)
{
    // The panel takes the presses between its keys; they do not reach the window behind it.
    event->accept();
}

void TCalculatorPanel::mouseReleaseEvent(QMouseEvent* event)
{
    // Both press and release are consumed, so clicks in the gaps between keys go no further.
    event->accept();
}

// --- TLocCalculator ------------------------------------------------------------------------

TLocCalculator::TLocCalculator(QWidget* parent)
    : TCalculatorPanel(parent, clPopup)
{
    // The panel never takes focus; keys reach it through the popup's KeyPress.
    setFocusPolicy(Qt::NoFocus);
}

// --- TPopupCalculator ----------------------------------------------------------------------

TPopupCalculator::TPopupCalculator(TCustomComboEdit* editor)
    : TPopupWindow(editor)
    , FCalcPanel(nullptr)
{
    // The popup is slightly larger than the bare panel (137 x 127 against 131 x 124). The panel is
    // then fitted to the popup's client rectangle.
    resize(kPopupWidthPx, kPopupHeightPx);
    FCalcPanel = new TLocCalculator(this);
    FCalcPanel->SetColor(clBtnFace);
    FCalcPanel->SetBevelOuter(bvRaised);
    FCalcPanel->setGeometry(ClientRect());
    FCalcPanel->SetPrecision(NumberText::kSignificantDigits);
    // Restyles the keys already created by the panel's constructor.
    FCalcPanel->SetCtl3D(false);
    FCalcPanel->SetControl(editor);
    FCalcPanel->OnTextChange = [this](TObject*) { RepaintOnTextChange(); };
    FCalcPanel->OnResultClick = [this](TObject*) { AcceptResult(); };
}

// In the error state it beeps if beeping is on and gives 0. Otherwise the display is re-rendered
// at the panel's precision before the value is read again, because the typed text and its
// rendering can differ.
DropDownValue TPopupCalculator::ReadDropDownValue()
{
    if (FCalcPanel->Status() == csError) {
        FCalcPanel->Beep();
        return 0.0;
    }
    const double value = FCalcPanel->DisplayValue();
    // If the re-render freed the panel, the value read before it is returned instead.
    return FCalcPanel->Play(FCalcPanel->FEngine.SetDisplayValue(value)) ? FCalcPanel->DisplayValue() : value;
}

// Text goes through the locale parser and a number is loaded as it is. Any other alternative the
// value holds loads 0.
void TPopupCalculator::LoadDropDownValue(const DropDownValue& value)
{
    TCalcEngine& engine = FCalcPanel->FEngine;
    if (const auto* text = std::get_if<std::u16string>(&value))
        FCalcPanel->Play(engine.LoadText(*text));
    else if (const auto* number = std::get_if<double>(&value))
        FCalcPanel->Play(engine.Load(*number));
    else
        FCalcPanel->Play(engine.Load(0));
}

QString TPopupCalculator::GetPopupText() const
{
    return FCalcPanel->Text();
}

void TPopupCalculator::KeyPress(char16_t key)
{
    FCalcPanel->CalcKeyPress(this, key);
}

void TPopupCalculator::AcceptResult()
{
    // An error leaves the popup open with "Error" on the display.
    if (FCalcPanel->Status() == csError)
        return;
    const QPointer<TPopupCalculator> alive(this);
    // Closes only if both the panel and the popup outlived the re-render and its handlers.
    if (FCalcPanel->Play(FCalcPanel->FEngine.SetDisplayValue(FCalcPanel->DisplayValue())) && alive)
        CloseUp(true);
}

void TPopupCalculator::ShowAt(QPoint origin)
{
    // The announcement follows the base class's ShowAt so it reports the display after the popup
    // has been placed.
    TPopupWindow::ShowAt(origin);
    // The drop-down never takes the focus: a screen reader hears that it opened, and its display.
    if (Editor())
        TAnnouncer::Of(Editor())->Announce(kCalculatorOpened.arg(GetPopupText()), this);
}

// Runs on every OnTextChange. The edit is repainted always, but the text is announced only while
// the popup is shown, so loading a value before opening stays silent.
void TPopupCalculator::RepaintOnTextChange()
{
    RepaintEditor();
    // The edit shows the display; a screen reader hears it as it changes.
    if (Shown() && Editor())
        TAnnouncer::Of(Editor())->Announce(GetPopupText(), this);
}
