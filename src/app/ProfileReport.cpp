/*
 * Turns a TWindowReading into a TReport, which is a title plus blocks of labelled lines, and
 * writes that one model out as plain text or as HTML. MakeReport always adds a heading block and a
 * closing block. The values and results blocks are added only when at least one marker was
 * entered. ValuesBlock collects the names of markers not entered, and ResultsBlock names them in
 * its warning, so the two must run in that order.
 */
#include "ProfileReport.h"

#include "MarkerWords.h"

#include <QStringList>

namespace {

const QString kDateLabel = QStringLiteral("Date");
const QString kProfileLabel = QStringLiteral("Profil d'exemple");
const QString kValuesHeading = QStringLiteral("Valeurs");
const QString kResultsHeading = QStringLiteral("Interprétation");
const QString kActionLabel = QStringLiteral("Conduite à tenir");
const QString kNoFinding = QStringLiteral("néant");
const QString kWarningLabel = QStringLiteral("Attention");

// Joins names French style: no names give an empty string, one gives the name itself, and A, B, C
// give "A, B et C".
QString JoinedNames(const QStringList& names)
{
    if (names.size() < 2)
        return names.join(QString());
    return names.mid(0, names.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" et ") + names.last();
}

TReportBlock ValuesBlock(const TWindowReading& reading, QStringList& notEntered)
{
    TReportBlock block{kValuesHeading, {}};
    for (const MarkerKind kind : kAllMarkers) {
        const TMarkerReading& marker = reading.Markers[Index(kind)];
        const TMarkerWords& naming = MarkerWords(kind);
        // The shown text sits between the marker's prefix and unit words, so the value keeps the
        // edit's own formatting, such as "0,45", rather than a reformatted number.
        const QString value = naming.Before + marker.Shown + naming.Unit;
        if (marker.Entered) {
            // Written out through LineText as "Name : value, alert words".
            block.Lines.push_back({naming.Name, value + QStringLiteral(", ") + marker.AlertWords});
        } else {
            // The edit holds 0 until its first change, and the interpretation reads it so.
            notEntered << naming.Name;
            block.Lines.push_back(
                {naming.Name, QStringLiteral("valeur non saisie, comptée ") + marker.Shown + naming.Unit});
        }
    }
    return block;
}

TReportBlock ResultsBlock(const TWindowReading& reading, const QStringList& notEntered)
{
    TReportBlock block{kResultsHeading, {}};
    // There is no warning when every marker was entered. Otherwise the warning is the block's
    // first line, and the wording is singular or plural by the count, so two names give "valeurs
    // non saisies : A et B".
    if (!notEntered.isEmpty()) {
        const bool one = notEntered.size() == 1;
        block.Lines.push_back(
            {kWarningLabel, (one ? QStringLiteral("valeur non saisie : ") : QStringLiteral("valeurs non saisies : "))
                                + JoinedNames(notEntered)
                                + (one ? QStringLiteral(". L'interprétation ci-dessous la compte pour 0")
                                       : QStringLiteral(". L'interprétation ci-dessous les compte pour 0"))
                                + QStringLiteral(" ; elle ne vaut qu'une fois les quatre valeurs saisies.")});
    }
    for (const TResultReading& result : reading.Results) {
        // Trimmed so that a panel holding only spaces counts as empty: its finding becomes
        // kNoFinding and its action line is left out.
        const QString finding = result.Finding.trimmed();
        const QString action = result.Action.trimmed();
        block.Lines.push_back({result.Caption, finding.isEmpty() ? kNoFinding : finding});
        // Action lines sit indented under their finding.
        if (!action.isEmpty())
            block.Lines.push_back({kActionLabel, action, true});
    }
    return block;
}

// A line with no label is its text alone, with no " : " before it.
QString LineText(const TReportLine& line)
{
    return line.Label.isEmpty() ? line.Text : line.Label + QStringLiteral(" : ") + line.Text;
}

} // namespace

TReport MakeReport(const TWindowReading& reading, const QDateTime& made, const QLocale& locale, const QString& program,
                   const QString& version)
{
    TReport report{kReportTitle, {}};

    TReportBlock heading;
    // Written in the given locale: its short date, a space, then its long time.
    heading.Lines.push_back({kDateLabel, locale.toString(made, locale.dateFormat(QLocale::ShortFormat) + u' '
                                                                   + locale.timeFormat(QLocale::LongFormat))});
    // Added only when the window's caption named a profile, with a note when a value has moved
    // away from the profile's.
    if (!reading.Profile.isEmpty())
        heading.Lines.push_back({kProfileLabel, reading.Profile
                                                    + (reading.ProfileValuesChanged
                                                           ? QStringLiteral(" (valeurs modifiées depuis son choix)")
                                                           : QString())});

    // An OR over every marker: a single entered marker is enough to write the values and results.
    bool anyEntered = false;
    for (const TMarkerReading& marker : reading.Markers)
        anyEntered = anyEntered || marker.Entered;
    if (!anyEntered) {
        // Before the first change the result panels show their design texts, which are no result.
        heading.Lines.push_back({QString(), kReportNothingEntered});
        report.Blocks.push_back(heading);
    } else {
        report.Blocks.push_back(heading);
        QStringList notEntered;
        // ValuesBlock fills notEntered before ResultsBlock reads it.
        report.Blocks.push_back(ValuesBlock(reading, notEntered));
        report.Blocks.push_back(ResultsBlock(reading, notEntered));
    }

    // The closing block has no heading: the not-a-diagnosis notice, then the program's name and
    // version joined by a space.
    report.Blocks.push_back({QString(), {{QString(), kReportNotADiagnosis}, {QString(), program + u' ' + version}}});
    return report;
}

QString ReportPlainText(const TReport& report)
{
    // The title line comes first. Every block after the first is preceded by an empty line, so
    // three blocks give two blank lines.
    QString text = report.Title + u'\n';
    bool first = true;
    for (const TReportBlock& block : report.Blocks) {
        if (!first)
            text += u'\n';
        first = false;
        if (!block.Heading.isEmpty())
            text += block.Heading + u'\n';
        // Indented lines start with four spaces.
        for (const TReportLine& line : block.Lines)
            text += (line.Indented ? QStringLiteral("    ") : QString()) + LineText(line) + u'\n';
    }
    return text;
}

QString ReportHtml(const TReport& report)
{
    const QString title = report.Title.toHtmlEscaped();
    // The title is escaped once and used both as the document's title and its top heading. The
    // document is declared French and UTF-8.
    QString html = QStringLiteral("<!DOCTYPE html>\n<html lang=\"fr\"><head><meta charset=\"utf-8\"><title>") + title
                   + QStringLiteral("</title></head>\n<body>\n<h1>") + title + QStringLiteral("</h1>\n");
    bool first = true;
    for (const TReportBlock& block : report.Blocks) {
        if (!block.Heading.isEmpty())
            html += QStringLiteral("<h2>") + block.Heading.toHtmlEscaped() + QStringLiteral("</h2>\n");
        // A block without a heading keeps its distance from the one before by its top margin.
        bool spaced = !first && block.Heading.isEmpty();
        first = false;
        for (const TReportLine& line : block.Lines) {
            // Each line is its own paragraph. It gets a 12 px top margin only as the first line of
            // a headingless block that is not the first block, and a 24 px left margin when
            // indented. So the closing block's first line gets "12px 0 0 0" and the heading
            // block's first line "0px 0 0 0".
            html +=
                QStringLiteral("<p style=\"margin:%1px 0 0 %2px\">").arg(spaced ? 12 : 0).arg(line.Indented ? 24 : 0);
            // Only the block's first line carries the extra top margin.
            spaced = false;
            // The label is bold, and the " : " after it is outside the bold.
            if (!line.Label.isEmpty())
                html += QStringLiteral("<b>") + line.Label.toHtmlEscaped() + QStringLiteral("</b> : ");
            html += line.Text.toHtmlEscaped() + QStringLiteral("</p>\n");
        }
    }
    return html + QStringLiteral("</body></html>\n");
}
