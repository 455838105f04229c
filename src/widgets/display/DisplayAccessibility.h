#pragma once
// What screen readers see of the display widgets: a caption panel is a group named by its caption
// (its lamps are part of its state, told by its description), its caption buttons are push
// buttons, a link label is a text.

// A caption button's keyboard shortcut, as a QKeySequence in this dynamic property of the button,
// is offered with its press action.
inline constexpr char kAccessibleShortcutProperty[] = "accessibleShortcut";

// Installs the interfaces of the display widgets (and the toolkit's); installing twice does nothing.
void InstallDisplayAccessibility();
