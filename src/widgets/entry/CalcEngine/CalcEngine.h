#pragma once
// The four-function calculator's arithmetic: its display text, the pending operator and its left
// operand, the memory, and how each key changes them. No widget here (the key panel of Calc.h
// draws the keys and hands them over), so that the arithmetic can be read, tested and fuzzed on
// its own.
//
// What the panel must show or tell comes back from each call as a list of events, in the order in
// which they happen, each display text with the event that shows it: the engine's state is
// complete before the panel hands any of them to its handlers, which may do anything, the freeing
// of the calculator included.

#include "NumberText.h"

#include <cstdint>
#include <string>
#include <vector>

// csFirst: the display shows a result or an operand and the next digit starts a new number;
// csValid: a number is being typed; csError: "Error" is shown.
enum TCalcState : std::uint8_t { csFirst, csValid, csError };

// The text the calculator shows after a failed operation.
inline constexpr char16_t kCalcErrorText[] = u"Error";

// The characters of the keys that are not printable.
namespace CalcKey {
inline constexpr char16_t kEnter = 13;
inline constexpr char16_t kEscape = 27;
inline constexpr char16_t kBackspace = 8;
inline constexpr char16_t kCopy = 3;   // Ctrl+C
inline constexpr char16_t kPaste = 22; // Ctrl+V
} // namespace CalcKey

struct TCalcEvent {
    enum TKind : std::uint8_t {
        TextChanged,    // the display shows Text from now on
        DisplayChanged, // a value was put on the display (after its TextChanged)
        Error,          // an operation failed: "Error" is shown (after its TextChanged)
        Result,         // "=", "%" or Enter finished a calculation
        Ok,
        Cancel,
        Beep, // a refused key or an error, while beeping is on
        MemoryChanged,
        Copy,  // the display text, Text, goes to the clipboard
        Paste, // the clipboard's text is asked for: PasteText
    };
    TKind Kind;
    std::u16string Text;

    friend bool operator==(const TCalcEvent&, const TCalcEvent&) = default;
};
using TCalcEvents = std::vector<TCalcEvent>;

class TCalcEngine
{
public:
    // The number format of the moment: the decimal separator, the digit-group separator and the
    // currency symbol a paste drops.
    using TSettingsSource = const NumberText::TFormatSettings& (*)();

    explicit TCalcEngine(TSettingsSource settings);

    const std::u16string& Text() const { return FText; }
    TCalcState Status() const { return FStatus; }
    char16_t Operator() const { return FOperator; }
    double Operand() const { return FOperand; }
    double Memory() const { return FMemory; }
    // Significant digits: of a value shown (at least 2), and of a number typed.
    int Precision() const { return FPrecision; }
    void SetPrecision(int precision);
    bool BeepOnError() const { return FBeepOnError; }
    void SetBeepOnError(bool on) { FBeepOnError = on; }

    // A key as the calculator takes it: upper case, and nothing but "C" while "Error" is shown.
    char16_t TakenKey(char16_t key) const;
    // What a key taken so does: digits, the decimal separator ("," and "." too), "_" (change of
    // sign), backspace, "+", "-", "*", "/", "%", "=" or Enter, "C" or Escape (clear), "Q" (square
    // root), "R" (reciprocal), the copy and paste codes; anything else does nothing.
    TCalcEvents ApplyKey(char16_t key);
    // Both, as a key typed at the calculator.
    TCalcEvents ProcessKey(char16_t key) { return ApplyKey(TakenKey(key)); }
    // The key panel's tag of the key that `key` stands for (Enter for "=", Escape for "C", either
    // decimal separator for the decimal key), or -1 for a character no key has.
    int KeyTag(char16_t key) const;

    // The memory keys, and the OK and Cancel keys of a panel that has them.
    TCalcEvents MemoryPlus();
    TCalcEvents MemoryStore();
    TCalcEvents MemoryRecall();
    TCalcEvents MemoryClear();
    TCalcEvents Ok();
    TCalcEvents Cancel();

    // 0 while "Error" is shown; otherwise the display text as a number.
    double DisplayValue() const;
    // Shows the value with the precision's significant digits. A value beyond the double range is
    // not a number the display can show: it is an error.
    TCalcEvents SetDisplayValue(double value);
    // A text from the clipboard, without the currency symbol and surrounding blanks, as the
    // display's value; "0" when it is no number. The state stays.
    TCalcEvents PasteText(std::u16string_view text);
    // The value a drop-down opens with: on the display, ready for a new number, no operation pending.
    TCalcEvents Load(double value);
    // The same for an edit's text, read as the locale writes numbers (its digit grouping
    // included); 0 when it is empty or no number the display can show.
    TCalcEvents LoadText(std::u16string_view text);

private:
    void Emit(TCalcEvent::TKind kind, std::u16string text = {});
    void ChangeText(std::u16string text);
    void Show(double value);
    void StartEntry();
    void EnterError();
    void ClearAll();
    void Operation(char16_t key);
    void Digit(char16_t digit);
    void BeepIfOn();
    TCalcEvents Taken();
    const NumberText::TFormatSettings& Settings() const { return FSettings(); }
    bool IsDecimalKey(char16_t key) const;

    TSettingsSource FSettings;
    std::u16string FText = u"0";
    TCalcState FStatus = csFirst;
    char16_t FOperator = 0;
    double FOperand = 0;
    double FMemory = 0;
    int FPrecision = 15;
    bool FBeepOnError = true;
    TCalcEvents FEvents;
};
