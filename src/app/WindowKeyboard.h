#pragma once
// The keyboard commands of the input panels that the mouse reaches through the caption buttons:
// on any focused part of an input panel (the panel, its slider or its edit), F1 shows the
// marker's help, as the "?" button does, and Ctrl+0 puts its default value back, as the close
// button does. The tab order of the window stays as it is: the buttons take no focus.

#include <QKeySequence>

class TForm1;

inline const QKeySequence kMarkerHelpKey(Qt::Key_F1);
inline const QKeySequence kMarkerDefaultKey(Qt::CTRL | Qt::Key_0);

// Binds the commands to the four input panels of `form`; the shortcuts live as long as the panels.
void BindMarkerKeys(TForm1& form);
