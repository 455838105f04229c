/*
 * Runs a keystroke-driven calculator state machine with no widgets. Each public call changes the
 * display text, status, operator, operand or memory, and queues what the panel must do with Emit.
 * Taken then hands over exactly that call's events and leaves the queue empty. Text changes all
 * pass through ChangeText, which drops unchanged texts. Numbers pass through Show, which renders
 * them or turns a non-finite value into the error state. Settings are read through the function
 * pointer at each use, so the current number format applies.
 */
#include "CalcEngine.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string_view>

namespace {

using namespace CalcKey;

// The key panel's tags are the keys' places in this string (the decimal key stands as ".").
constexpr std::u16string_view kKeyChars = u"0123456789_./*-+Q%R=\bC";

// Only ASCII letters are raised; any other character passes unchanged.
char16_t Upper(char16_t c)
{
    return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c;
}

// A long double as a double, when it lies within the double range.
bool ToFiniteDouble(long double value, double& out)
{
    // Rejects NaN, infinities and any long double beyond DBL_MAX, so a parsed number outside the
    // double range is treated as no number.
    if (!std::isfinite(value) || std::fabs(value) > static_cast<long double>(DBL_MAX))
        return false;
    out = static_cast<double>(value);
    return true;
}

} // namespace

TCalcEngine::TCalcEngine(TSettingsSource settings)
    : FSettings(settings)
{
}

void TCalcEngine::SetPrecision(int precision)
{
    // Limited to 0..255. Show and Digit still use at least 2 digits, so precision 0 behaves like
    // 2.
    FPrecision = std::clamp(precision, 0, 255);
}

// ---- Keys ---------------------------------------------------------------------------------------

bool TCalcEngine::IsDecimalKey(char16_t key) const
{
    // ',' and '.' always count. A one-character locale separator counts as well, while a longer
    // separator is reached only through ',' or '.'.
    const std::u16string& dec = Settings().DecimalSeparator;
    return key == u',' || key == u'.' || (dec.size() == 1 && key == dec[0]);
}

char16_t TCalcEngine::TakenKey(char16_t key) const
{
    const char16_t c = Upper(key);
    // 'c' is raised to 'C', so clearing works in either case while "Error" is shown.
    return FStatus == csError && c != u'C' ? 0 : c;
}

int TCalcEngine::KeyTag(char16_t key) const
{
    if (IsDecimalKey(key))
        key = u'.';
    else if (key == kEnter)
        key = u'=';
    else if (key == kEscape)
        key = u'C';
    key = Upper(key);
    const std::size_t tag = kKeyChars.find(key);
    // A 0 key, which TakenKey produces in the error state, never maps to a tag.
    return key == 0 || tag == std::u16string_view::npos ? -1 : static_cast<int>(tag);
}

TCalcEvents TCalcEngine::ApplyKey(char16_t c)
{
    if (IsDecimalKey(c)) {
        // StartEntry runs first, so a separator typed after a result starts from "0", giving for
        // example "0.".
        StartEntry();
        // A number shown with an exponent takes no separator, as it takes no more digits: the
        // display would no longer read as a number.
        const std::u16string& dec = Settings().DecimalSeparator;
        if (FText.find(dec) == std::u16string::npos && FText.find(u'E') == std::u16string::npos)
            ChangeText(FText + dec);
        return Taken();
    }
    switch (c) {
    case kCopy: Emit(TCalcEvent::Copy, FText); break;
    case kPaste: Emit(TCalcEvent::Paste); break;
    case kBackspace:
        StartEntry();
        // Never leaves the text empty or a lone minus: "7" and "-7" both become "0", while "123"
        // becomes "12".
        if (FText.size() == 1 || (FText.size() == 2 && FText[0] == u'-'))
            ChangeText(u"0");
        else
            ChangeText(FText.substr(0, FText.size() - 1));
        break;
    case u'0':
    case u'1':
    case u'2':
    case u'3':
    case u'4':
    case u'5':
    case u'6':
    case u'7':
    case u'8':
    case u'9': Digit(c); break;
    case kEnter:
    case u'%':
    case u'*':
    case u'+':
    case u'-':
    case u'/':
    case u'=': Operation(c); break;
    case kEscape:
    case u'C': ClearAll(); break;
    case u'Q':
        if (FStatus != csError) {
            // Sets csFirst, so the next digit starts a new number instead of extending the root.
            FStatus = csFirst;
            const double v = DisplayValue();
            if (v < 0)
                EnterError();
            else
                Show(std::sqrt(v));
        }
        break;
    case u'R':
        if (FStatus != csError) {
            FStatus = csFirst;
            const double v = DisplayValue();
            if (v == 0)
                EnterError();
            else
                Show(1 / v);
        }
        break;
    // Leaves the status as it was, so while typing the negated number can still take digits.
    case u'_': Show(-DisplayValue()); break;
    default: break;
    }
    return Taken();
}

void TCalcEngine::Digit(char16_t digit)
{
    StartEntry();
    // A display of "0" is replaced by the first digit rather than kept as a leading zero.
    const std::u16string typed = FText == u"0" ? std::u16string() : FText;
    if (typed.find(u'E') != std::u16string::npos)
        return;
    // Every character of the typed text counts, separator included, plus one extra place for a
    // minus sign. At precision 15, "-12" (3 characters) is under the limit of 16.
    const std::size_t limit = static_cast<std::size_t>(std::max(2, FPrecision))
                              + (typed.find(u'-') != std::u16string::npos ? 1 : 0);
    if (typed.size() < limit)
        ChangeText(typed + digit);
    else
        BeepIfOn();
}

void TCalcEngine::Operation(char16_t key)
{
    // Computes only when a number was typed since the last operator, so pressing "+" twice just
    // replaces the pending operator.
    if (FStatus == csValid) {
        FStatus = csFirst;
        double r = DisplayValue();
        // With "%", a multiply or divide uses r/100. A pending plus or minus uses that percentage
        // of the left operand: 200 + 10 % gives r = 20, and the result shown is 220.
        if (key == u'%') {
            if (FOperator == u'*' || FOperator == u'/')
                r = r / 100;
            else if (FOperator == u'+' || FOperator == u'-')
                r = FOperand * r / 100;
        }
        switch (FOperator) {
        case u'*': Show(FOperand * r); break;
        case u'+': Show(FOperand + r); break;
        case u'-': Show(FOperand - r); break;
        case u'/':
            if (r == 0)
                EnterError();
            else
                Show(FOperand / r);
            break;
        default: break; // "=", "%", Enter or nothing pending: nothing to compute
        }
    }
    // The shown result, or 0 after an error, becomes the left operand of the new operator.
    FOperator = key;
    FOperand = DisplayValue();
    if (key == kEnter || key == u'%' || key == u'=')
        Emit(TCalcEvent::Result);
}

void TCalcEngine::StartEntry()
{
    // The first digit after a result or operator clears the display to "0" and switches to typing.
    if (FStatus == csFirst) {
        FStatus = csValid;
        ChangeText(u"0");
    }
}

void TCalcEngine::EnterError()
{
    // Status, text, beep, then Error, in the order the header promises to the panel.
    FStatus = csError;
    ChangeText(kCalcErrorText);
    BeepIfOn();
    Emit(TCalcEvent::Error);
}

void TCalcEngine::ClearAll()
{
    // Only the display and the pending operation are reset; the memory is kept.
    FStatus = csFirst;
    Show(0);
    FOperator = u'=';
}

void TCalcEngine::BeepIfOn()
{
    if (FBeepOnError)
        Emit(TCalcEvent::Beep);
}

// ---- Memory, OK, Cancel -------------------------------------------------------------------------

TCalcEvents TCalcEngine::MemoryPlus()
{
    if (FStatus != csError) {
        // Sets csFirst, so a digit typed next starts a new number.
        FStatus = csFirst;
        FMemory += DisplayValue();
        Emit(TCalcEvent::MemoryChanged);
    }
    return Taken();
}

TCalcEvents TCalcEngine::MemoryStore()
{
    if (FStatus != csError) {
        FStatus = csFirst;
        FMemory = DisplayValue();
        Emit(TCalcEvent::MemoryChanged);
    }
    return Taken();
}

TCalcEvents TCalcEngine::MemoryRecall()
{
    if (FStatus != csError) {
        // StartEntry after csFirst leaves csValid, so the recalled number counts as typed: a
        // following operator computes with it and digits extend it.
        FStatus = csFirst;
        StartEntry();
        Show(FMemory);
    }
    return Taken();
}

TCalcEvents TCalcEngine::MemoryClear()
{
    // Works even in the error state; the display is left untouched.
    FMemory = 0;
    Emit(TCalcEvent::MemoryChanged);
    return Taken();
}

TCalcEvents TCalcEngine::Ok()
{
    if (FStatus == csError) {
        BeepIfOn();
    } else {
        // The display is re-rendered first, so the Ok handler reads the normalised value.
        Show(DisplayValue());
        Emit(TCalcEvent::Ok);
    }
    return Taken();
}

TCalcEvents TCalcEngine::Cancel()
{
    Emit(TCalcEvent::Cancel);
    return Taken();
}

// ---- The display --------------------------------------------------------------------------------

double TCalcEngine::DisplayValue() const
{
    if (FStatus == csError)
        return 0;
    long double value = 0;
    double result = 0;
    // Blanks are trimmed before parsing. Text that does not parse or does not fit a double reads
    // as 0.
    if (!NumberText::TryConvert(NumberText::TrimBlanks(FText), Settings(), value) || !ToFiniteDouble(value, result))
        return 0;
    return result;
}

TCalcEvents TCalcEngine::SetDisplayValue(double value)
{
    Show(value);
    return Taken();
}

TCalcEvents TCalcEngine::PasteText(std::u16string_view text)
{
    if (text.empty())
        return Taken();
    std::u16string pasted(text);
    const std::u16string& currency = Settings().CurrencyString;
    // Every occurrence of the locale's currency symbol is removed when the locale has one: with
    // "$" as the symbol, "$12" becomes "12". Each search restarts where the erased text began.
    if (!currency.empty())
        for (std::size_t at = pasted.find(currency); at != std::u16string::npos; at = pasted.find(currency, at))
            pasted.erase(at, currency.size());
    long double value = 0;
    double number = 0;
    if (NumberText::TryConvert(NumberText::TrimBlanks(pasted), Settings(), value) && ToFiniteDouble(value, number))
        Show(number);
    else
        ChangeText(u"0");
    return Taken();
}

TCalcEvents TCalcEngine::Load(double value)
{
    // A non-finite value loads as 0, so Load never enters the error state.
    Show(std::isfinite(value) ? value : 0);
    FStatus = csFirst;
    FOperator = u'=';
    return Taken();
}

TCalcEvents TCalcEngine::LoadText(std::u16string_view text)
{
    long double parsed = 0;
    double number = 0;
    // Uses the locale parser, which takes digit grouping, unlike the paste path's TryConvert.
    if (text.empty() || !NumberText::ParseLocaleNumber(text, Settings(), parsed) || !ToFiniteDouble(parsed, number))
        number = 0;
    return Load(number);
}

void TCalcEngine::Show(double value)
{
    if (!std::isfinite(value)) {
        EnterError();
        return;
    }
    // DisplayChanged follows only a real change of text, after its TextChanged.
    std::u16string shown = NumberText::GeneralRendering(value, std::max(2, FPrecision), Settings());
    if (shown != FText) {
        ChangeText(std::move(shown));
        Emit(TCalcEvent::DisplayChanged);
    }
}

void TCalcEngine::ChangeText(std::u16string text)
{
    if (text == FText)
        return;
    FText = std::move(text);
    Emit(TCalcEvent::TextChanged, FText);
}

void TCalcEngine::Emit(TCalcEvent::TKind kind, std::u16string text)
{
    FEvents.push_back({kind, std::move(text)});
}

TCalcEvents TCalcEngine::Taken()
{
    TCalcEvents events;
    // The swap leaves the queue empty, so the events of one call never leak into the next.
    events.swap(FEvents);
    return events;
}
