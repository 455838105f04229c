/*
 * Translates keys between Qt's key codes and the packed TShortCut form: a virtual-key code in the
 * low byte with Shift, Ctrl and Alt bits above it. ShortCutOfKey maps a Qt key to its virtual-key
 * code and ORs in the modifier bits, and ShortCutToKeySequence reverses both steps. Both
 * directions share one table of named keys, and letters, digits and F1 to F24 are mapped by
 * arithmetic.
 */
#include "ShortCut.h"

#include <array>
#include <utility>

namespace {

// The keys without a character of their own: virtual-key code and Qt key.
constexpr std::array<std::pair<int, Qt::Key>, 16> kNamedKeys = {{
    {0x08, Qt::Key_Backspace},
    {0x09, Qt::Key_Tab},
    {0x0D, Qt::Key_Return},
    {0x1B, Qt::Key_Escape},
    {0x20, Qt::Key_Space},
    {0x21, Qt::Key_PageUp},
    {0x22, Qt::Key_PageDown},
    {0x23, Qt::Key_End},
    {0x24, Qt::Key_Home},
    {0x25, Qt::Key_Left},
    {0x26, Qt::Key_Up},
    {0x27, Qt::Key_Right},
    {0x28, Qt::Key_Down},
    {0x2D, Qt::Key_Insert},
    {0x2E, Qt::Key_Delete},
    {0x0D, Qt::Key_Enter},
}};
constexpr int kFirstFunctionKey = 0x70; // F1; F24 is 0x87

// Returns 0 for any key outside these ranges and the table, which ShortCutOfKey treats as having
// no shortcut.
int VirtualKeyOf(int key)
{
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return 'A' + (key - Qt::Key_A);
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return '0' + (key - Qt::Key_0);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return kFirstFunctionKey + (key - Qt::Key_F1);
    for (const auto& [vk, qtKey] : kNamedKeys)
        if (qtKey == key)
            return vk;
    return 0;
}

int QtKeyOf(int vk)
{
    if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9'))
        return vk; // Qt's keys of letters and digits are their upper-case characters too
    // Accepts 0x70 to 0x87, the 24 codes F1 to F24.
    if (vk >= kFirstFunctionKey && vk < kFirstFunctionKey + 24)
        return Qt::Key_F1 + (vk - kFirstFunctionKey);
    for (const auto& [code, qtKey] : kNamedKeys)
        if (code == vk)
            return qtKey;
    return 0;
}

} // namespace

// Shift+F2, for example, gives 0x71 | 0x2000 = 0x2071 (8305).
TShortCut ShortCutOfKey(int qtKey, Qt::KeyboardModifiers modifiers)
{
    const int vk = VirtualKeyOf(qtKey);
    if (vk == 0)
        return 0;
    TShortCut shortCut = static_cast<TShortCut>(vk);
    if (modifiers & Qt::ShiftModifier)
        shortCut |= scShift;
    if (modifiers & Qt::ControlModifier)
        shortCut |= scCtrl;
    if (modifiers & Qt::AltModifier)
        shortCut |= scAlt;
    return shortCut;
}

QKeySequence ShortCutToKeySequence(TShortCut shortCut)
{
    // Only the low byte names the key, so bits between it and the modifier bits are ignored.
    const int key = QtKeyOf(shortCut & 0xFF);
    if (key == 0)
        return {};
    Qt::KeyboardModifiers modifiers;
    if (shortCut & scShift)
        modifiers |= Qt::ShiftModifier;
    if (shortCut & scCtrl)
        modifiers |= Qt::ControlModifier;
    if (shortCut & scAlt)
        modifiers |= Qt::AltModifier;
    return QKeySequence(QKeyCombination(modifiers, static_cast<Qt::Key>(key)));
}
