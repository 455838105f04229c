#pragma once
// The main window as screen readers see it, in French. The window holds the menu bar, the eight
// caption panels (the layout panels, the gradient and the lamps stay out of the tree) and the
// status area of its announcements:
//
// - an input panel is a group named by its caption, with its two caption buttons ("Aide : AFP",
//   "Valeur par défaut : AFP", their keys offered), its slider and its edit, both named after the
//   marker and its unit ("AFP (MoM)"). The panel describes its value and its alert state in words
//   ("2,6 MoM, élevé"; "non évalué" before the first change), the slider its own value and the
//   state, the edit (whose text is the value) the state; the panel, the slider and the edit offer
//   the two buttons' commands with their keys (F1, Ctrl+0);
// - a result panel is a group named by its caption, describing its lamp ("voyant clignotant",
//   "voyant fixe"), with its finding and its action as texts.
//
// What changes where the keyboard is not is announced once the values have settled (the event
// that changed them handled, and the user's keys paused for kAnnounceSettleMs): the alert of the input that has the
// keyboard, with its value ("AFP 2,6 MoM : élevé."), the value of a slider moved by keyboard ("2,7 MoM"), and each
// result panel whose finding or action changed, with its title ("Malformations : Syndrôme de Williams, conduite à tenir
// : Echo Cardio.").

#include "ProfileTypes.h"
#include "Unit1.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QTimer>
#include <array>
#include <utility>

class TAnnouncer;

// The words of an input panel's alert state, as its caption colour shows it.
QString AlertWords(TCaptionPanel* panel);
// A marker slider's value in the locale's format with the marker's unit ("2,6 MoM", "700").
QString SliderValueWords(TTrackBar* slider);
// A result panel's announcement: its title, its finding and its action.
QString FindingWords(const QString& title, const QString& finding, const QString& action);
inline const QString kLampBlinking = QStringLiteral("voyant clignotant");
inline const QString kLampSteady = QStringLiteral("voyant fixe");
inline const QString kFindingDescription = QStringLiteral("Diagnostic");
inline const QString kActionDescription = QStringLiteral("Conduite à tenir");
inline const QString kNoFinding = QStringLiteral("aucun diagnostic");
// How long the values stay unchanged before what changed is announced.
inline constexpr int kAnnounceSettleMs = 400;

// Installs the interfaces of the window and of all its widgets; installing twice does nothing.
void InstallWindowAccessibility();

// Names the window's widgets, keeps their descriptions in step with what the window shows and
// announces what changed. Made by the window as its child.
class TWindowAccessibility : public QObject
{
    Q_OBJECT

public:
    explicit TWindowAccessibility(TForm1& form);

    // Describes the panels as they are now (signalling each description that changes); what
    // changed is announced once the current event is handled.
    void Refresh();

    using TInput = TForm1::TMarkerInput;
    // The value the panel is judged by, in the locale's format with its unit.
    static QString ValueWords(const TInput& input);
    // The panel's description: its value and its alert.
    static QString InputDescription(const TInput& input);
    // The slider's description: its own value and the panel's alert.
    static QString SliderDescription(const TInput& input);

private:
    void AnnounceChanges();
    // Takes what the window shows now as told.
    void Remember();

    TForm1& F;
    TAnnouncer* FAnnouncer;
    QTimer FSettle;
    QHash<QWidget*, QString> FDescribed; // the panels' and sliders' descriptions as last signalled
    int FHandling = 0;                   // change handlers of the inputs running, nested
    // What announcements tell: per input its alert words and its slider's value, per result
    // panel its finding and action.
    struct TSaid {
        std::array<std::pair<QString, QString>, kMarkerCount> Inputs;
        std::array<std::pair<QString, QString>, kCategoryCount> Findings;
        bool operator==(const TSaid&) const = default;
    };
    // As the window shows it now.
    TSaid Said() const;
    TSaid FSaid; // as last told
};
