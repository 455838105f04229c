#pragma once
// What screen readers see of the entry widgets: a numeric edit is an editable text that exposes
// the text it shows, which is the formatted value while it does not have the focus (the digit 0
// for an empty text) and the text being edited while it has.

#include "Calc.h"

#include <QString>

// A calculator key in words, as a screen reader says it ("Racine carrée" for "sqrt").
QString CalcKeyName(TCalcBtnKind kind);

// Installs the interfaces of the entry widgets (and the toolkit's); installing twice does nothing.
void InstallEntryAccessibility();
