#pragma once
// The main window as screen readers see it, in French. The window holds the menu bar and the eight
// caption panels (the layout panels, the gradient and the lamps stay out of the tree):
//
// - an input panel is a group named by its caption, with its two caption buttons ("Aide : AFP",
//   "Valeur par défaut : AFP", their keys offered), its slider and its edit, both named after the
//   marker and its unit ("AFP (MoM)"); the slider's value is in that unit, the edit exposes the
//   text it shows. The panel, the slider and the edit describe the panel's alert state in words
//   ("normal", "élevé", "bas", "très bas"; "non évalué" before the first change), and the change
//   of that description is signalled whenever the state changes;
// - a result panel is a group named by its caption, describing its lamp ("voyant clignotant",
//   "voyant fixe"), with its finding and its action as texts, whose changes are signalled.

#include <QObject>
#include <QString>

class TCaptionPanel;
class TForm1;

// The words of an input panel's alert state, as its caption colour shows it.
QString AlertWords(TCaptionPanel* panel);
inline const QString kLampBlinking = QStringLiteral("voyant clignotant");
inline const QString kLampSteady = QStringLiteral("voyant fixe");
inline const QString kFindingDescription = QStringLiteral("Diagnostic");
inline const QString kActionDescription = QStringLiteral("Conduite à tenir");

// Installs the interfaces of the window and of all its widgets; installing twice does nothing.
void InstallWindowAccessibility();

// Names the window's widgets and keeps their descriptions in step with what the window shows.
// Made by the window as its child.
class TWindowAccessibility : public QObject
{
    Q_OBJECT

public:
    explicit TWindowAccessibility(TForm1& form);

    // Describes the panels as they are now; signals each description that changes.
    void Refresh();

private:
    TForm1& F;
};
