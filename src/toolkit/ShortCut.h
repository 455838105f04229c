#pragma once
// Key combinations as the desktop's components keep them: a virtual-key code in the low byte plus
// modifier bits, so that Ctrl+Q is 0x4000 + 'Q' (16465) and Alt+Down 0x8000 + 0x28 (32808); the
// codes of letters and digits are their upper-case characters.

#include <QKeySequence>
#include <Qt>
#include <cstdint>

using TShortCut = std::uint16_t;
inline constexpr TShortCut scShift = 0x2000;
inline constexpr TShortCut scCtrl = 0x4000;
inline constexpr TShortCut scAlt = 0x8000;

// The shortcut of a key press; 0 for keys that have no virtual-key code here.
TShortCut ShortCutOfKey(int qtKey, Qt::KeyboardModifiers modifiers);
// The key sequence of a shortcut; an empty one for 0 or a code that stands for no key here.
QKeySequence ShortCutToKeySequence(TShortCut shortCut);
