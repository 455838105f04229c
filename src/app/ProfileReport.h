#pragma once
// The report ("compte rendu") of what the window shows, for the patient's file: the four values
// with their units and alert words, each result panel's finding and action, and what the report
// is and is not. One model, written out as plain text and as HTML; the window reads itself into a
// TWindowReading (ReportCommands.h), and nothing here touches a widget.

#include "ProfileTypes.h"

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <array>
#include <vector>

// ---- What the window shows ----------------------------------------------------------------------

struct TMarkerReading {
    QString Shown;      // the edit's text as it shows it ("0,45", "12 000")
    bool Entered;       // the marker has been handled at least once (its caption left its start colour)
    QString AlertWords; // its panel's state in words ("bas"), as a screen reader hears it
};

struct TResultReading {
    QString Caption; // the panel's caption
    QString Finding; // as the window shows them; empty when the panel holds none
    QString Action;
};

struct TWindowReading {
    QString Profile;           // the example profile the window's caption names, or empty
    bool ProfileValuesChanged; // a value differs from the profile's since it was chosen
    std::array<TMarkerReading, kMarkerCount> Markers;
    std::array<TResultReading, kCategoryCount> Results;
};

// ---- The report ----------------------------------------------------------------------------------

struct TReportLine {
    QString Label; // written before " : "; may be empty
    QString Text;
    bool Indented = false;
};

struct TReportBlock {
    QString Heading; // may be empty
    std::vector<TReportLine> Lines;
};

struct TReport {
    QString Title;
    std::vector<TReportBlock> Blocks;
};

inline const QString kReportTitle = QStringLiteral("Compte rendu du Triplo-Test");
inline const QString kReportNothingEntered = QStringLiteral("Aucune valeur n'a été saisie.");
inline const QString kReportNotADiagnosis = QStringLiteral(
    "Aide à la lecture des marqueurs sériques : ce compte rendu n'est pas un diagnostic.");

// The report of a reading, made at `made` (written in the locale's short date and long time), signed
// with the program's name and version.
TReport MakeReport(const TWindowReading& reading, const QDateTime& made, const QLocale& locale, const QString& program,
                   const QString& version);

// The report as lines of text (a title, blocks separated by an empty line, "Label : text"), each
// line ended by "\n".
QString ReportPlainText(const TReport& report);
// The same lines as an HTML document for word processors and printing, every text escaped.
QString ReportHtml(const TReport& report);
