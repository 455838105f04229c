/*
 * Builds the manual's Markdown by replacing markers in the resource text with tables made from the
 * program's own data. These are the alert tests of each input panel, the rule table preceded by
 * the blank start, the example profiles with every rule each one matches, and the reference
 * documents. Every text taken from those tables goes through Literal so that Markdown shows it as
 * written, and every number goes through Number. Links to documents use the "document" scheme:
 * DocumentLink writes them and LinkedDocumentEntry reads the entry back, so the two must agree.
 * French non-breaking spaces are added last, over the inserted tables too.
 */
#include "HelpManual.h"

#include "ExampleProfiles.h"
#include "MarkerInputs.h"
#include "MarkerWords.h"
#include "MenuTree.h"
#include "ProfileRules.h"
#include "ReferenceDocuments.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocale>
#include <QStringList>

#include <string_view>
#include <utility>
#include <vector>

namespace {

const QString kDocumentScheme = QStringLiteral("document");

QString Text(std::string_view text)
{
    // The size is passed explicitly because a string_view need not end in a null character.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A text as Markdown shows it literally, in a paragraph or a table cell: the characters that mark
// emphasis, links, code, mark-up and cell borders are escaped ("*T18*" stays "*T18*").
QString Literal(const QString& text)
{
    // The backslash is among the marks, so a backslash already in the text is shown as itself
    // rather than escaping the next character.
    static const QString marks = QStringLiteral("\\`*_[]<>|#~!");
    QString escaped;
    escaped.reserve(text.size() + 8);
    for (const QChar c : text) {
        if (marks.contains(c))
            escaped += u'\\';
        escaped += c;
    }
    return escaped;
}

// A number as the manual writes it: French decimal comma, no digit grouping, as many digits as
// the value has.
QString Number(long double value)
{
    QLocale french(QLocale::French, QLocale::France);
    french.setNumberOptions(QLocale::OmitGroupSeparator);
    // Narrowed to double and written with up to 15 significant digits. Trailing zeros are not
    // written, so 0.2L shows as "0,2" and 250 as "250". With grouping omitted, 1000 shows as
    // "1000".
    return french.toString(static_cast<double>(value), 'g', 15);
}

// What the manual calls an input: N for the denominator, the panel's caption for a marker.
QString MarkerName(MarkerKind kind)
{
    // The denominator's panel has a caption too, but the manual's tables call it N.
    return kind == MarkerKind::triplo ? QStringLiteral("N") : Text(Describe(kind).caption);
}

QString ComparisonSign(Comparison comparison)
{
    switch (comparison) {
    case Comparison::Below: return QStringLiteral("<");
    case Comparison::AtMost: return QStringLiteral("≤");
    case Comparison::AtLeast: break;
    }
    return QStringLiteral("≥");
}

QString ComparisonText(const MarkerComparison& c)
{
    // Kept on one line: no break inside a comparison.
    const QChar noBreak(0x00A0);
    // For example "N < 250", with non-breaking spaces on both sides of the sign.
    return MarkerName(c.marker) + noBreak + ComparisonSign(c.comparison) + noBreak + Number(c.threshold);
}

// The caption colour by its name; a colour the manual has no word for is given as #rrggbb.
QString ColorName(TColorValue color)
{
    switch (color) {
    // The values are 0x00BBGGRR, so 0x0000FF is pure red and 0x0080FF is red with half green.
    case 0x0000FFu: return QStringLiteral("rouge");
    case 0x0080FFu: return QStringLiteral("orange");
    case 0x000000u: return QStringLiteral("noir");
    case kCaptionColorNormal: return QStringLiteral("couleur d'accent du bureau");
    default: break;
    }
    // Bytes are taken from the low end up to give RR, GG, BB: 0x00336699 is written "#996633".
    return QStringLiteral("#%1%2%3")
        .arg(color & 0xFFu, 2, 16, QLatin1Char('0'))
        .arg((color >> 8) & 0xFFu, 2, 16, QLatin1Char('0'))
        .arg((color >> 16) & 0xFFu, 2, 16, QLatin1Char('0'));
}

QString LampWords(AlertLamp lamp)
{
    switch (lamp) {
    case AlertLamp::Low: return QStringLiteral("celui de gauche");
    case AlertLamp::High: return QStringLiteral("celui de droite");
    case AlertLamp::None: break;
    }
    return QStringLiteral("aucun de plus");
}

QString Row(const QStringList& cells)
{
    return QStringLiteral("| ") + cells.join(QStringLiteral(" | ")) + QStringLiteral(" |\n");
}

QString Header(const QStringList& cells)
{
    // The row of "---" cells under the first row is what makes Markdown read the rows as a table.
    return Row(cells) + Row(QStringList(cells.size(), QStringLiteral("---")));
}

QString ThresholdTable()
{
    QString table = Header({QStringLiteral("Panneau"), QStringLiteral("Test"), QStringLiteral("Alerte"),
                            QStringLiteral("Bandeau"), QStringLiteral("Voyant qui clignote")});
    for (const MarkerKind kind : kAllMarkers) {
        // Only the markers are MoM. A non-breaking space keeps the unit on the line of its number.
        const QString unit = kind == MarkerKind::triplo ? QString() : QStringLiteral("\u00A0MoM");
        QString panel = Literal(Text(Describe(kind).caption));
        for (const AlertTest& test : AlertTests(kind)) {
            // std::exchange hands the caption to the first test row only and leaves the panel cell
            // empty in the rows after it, so each panel is named once.
            table += Row({std::exchange(panel, QString()),
                          Literal(ComparisonText({kind, test.comparison, test.threshold}) + unit),
                          AlertWords(test.alert), ColorName(CaptionColor(test.alert)), LampWords(test.lamp)});
        }
    }
    return table;
}

QString CategoryCaption(FindingCategory category)
{
    return Literal(Text(Describe(category).caption));
}

// The rows of one rule, or of the start ("départ"): the panels it writes, one row each, then the
// panels it empties and the panels it leaves, one row for each group.
QString RuleRows(const QString& number, const QString& condition,
                 const std::array<std::optional<RuleOutput>, kCategoryCount>& outputs)
{
    QString rows;
    QStringList cleared, unchanged;
    QString first[] = {number, condition};
    const auto row = [&](const QString& panels, const QString& finding, const QString& action) {
        // The same exchange puts the rule number and condition in the first row of the rule only.
        rows += Row({std::exchange(first[0], QString()), std::exchange(first[1], QString()), panels, finding, action});
    };
    for (const FindingCategory category : kAllCategories) {
        const std::optional<RuleOutput>& output = outputs[Index(category)];
        // No output leaves the category unchanged. An Append is shown as what it adds. A Replace
        // with both texts empty is grouped as emptied. Any other Replace shows its texts. Written
        // rows come in category order, before the two groups.
        if (!output) {
            unchanged << CategoryCaption(category);
        } else if (output->mode == RuleOutput::Mode::Append) {
            const auto added = [](std::string_view text) {
                // Blanks at either end of the appended text are dropped, so none shows inside the
                // guillemets.
                return QStringLiteral("ajoute « %1 »").arg(Literal(Text(text).trimmed()));
            };
            row(CategoryCaption(category), added(output->finding), added(output->action));
        } else if (output->finding.empty() && output->action.empty()) {
            cleared << CategoryCaption(category);
        } else {
            row(CategoryCaption(category), Literal(Text(output->finding)), Literal(Text(output->action)));
        }
    }
    const QString separator = QStringLiteral(", ");
    if (!cleared.isEmpty())
        row(cleared.join(separator), QStringLiteral("(vidé)"), QStringLiteral("(vidé)"));
    if (!unchanged.isEmpty())
        row(unchanged.join(separator), QStringLiteral("(inchangé)"), QStringLiteral("(inchangé)"));
    return rows;
}

QString RuleTable()
{
    QString table = Header({QStringLiteral("Règle"), QStringLiteral("Condition"), QStringLiteral("Panneaux"),
                            QStringLiteral("Constat"), QStringLiteral("CAT")});
    // The start: what every interpretation begins with.
    const ProfileFindings blank = BlankFindings();
    // The start is shown as if it were a rule that replaces every category with its blank texts. A
    // category whose blank finding and action are both empty therefore falls in the "(vidé)"
    // group.
    std::array<std::optional<RuleOutput>, kCategoryCount> start;
    for (const FindingCategory category : kAllCategories)
        start[Index(category)] = RuleOutput{RuleOutput::Mode::Replace, blank[category].finding, blank[category].action};
    table += RuleRows(QStringLiteral("**départ**"), QStringLiteral("toujours"), start);
    for (const ProfileRule& rule : ProfileRuleTable()) {
        QStringList terms;
        for (const MarkerComparison& c : rule.condition.Comparisons())
            terms << Literal(ComparisonText(c));
        // The comparisons are joined by "et" because a condition holds only when all of them do. A
        // condition with no comparisons gives an empty cell, though it always holds.
        table += RuleRows(QStringLiteral("**%1**").arg(rule.number), terms.join(QStringLiteral(" et ")), rule.outputs);
    }
    return table;
}

// The captions from the menu bar down to an entry, without accelerator marks.
QStringList MenuPath(const QString& entry)
{
    QStringList path;
    const std::vector<TMenuItemData>& tree = MenuTree();
    int index = MenuItemIndex(entry);
    // An entry the menu tree does not know gives an empty path.
    if (index < 0)
        return path;
    TMenuLevel level = tree[static_cast<std::size_t>(index)].Level;
    path << WithoutAmpersands(tree[static_cast<std::size_t>(index)].Caption);
    // Walks back up the list: the nearest earlier item with a smaller level is the parent.
    // Lowering level each time makes the next match the grandparent, up to the menu bar.
    for (int i = index - 1; i >= 0; --i) {
        const TMenuItemData& item = tree[static_cast<std::size_t>(i)];
        if (static_cast<int>(item.Level) < static_cast<int>(level)) {
            path.prepend(WithoutAmpersands(item.Caption));
            level = item.Level;
        }
    }
    return path;
}

// A link to a document, named by its entry's path below the "Bibliographie" menu.
QString DocumentLinkText(const QString& entry)
{
    // The first caption, the menu-bar entry, is left out of the link text. An unknown entry leaves
    // the text empty but still writes the link.
    const QStringList path = MenuPath(entry).mid(1);
    return QStringLiteral("[%1](%2)")
        .arg(Literal(path.join(QStringLiteral(" → "))), QString::fromLatin1(DocumentLink(entry).toEncoded()));
}

QString ProfileTable()
{
    QString table = Header({QStringLiteral("Profil"), MarkerName(MarkerKind::triplo), MarkerName(MarkerKind::afp),
                            MarkerName(MarkerKind::hcg), MarkerName(MarkerKind::e3),
                            QStringLiteral("Règles vérifiées")});
    QString followUps;
    for (const PresetProfile& profile : ExampleProfiles()) {
        const ProfileInputs values{profile.N, profile.A, profile.H, profile.E};
        QStringList matched;
        // Every rule whose condition holds is listed, including those a later match overwrites.
        for (const ProfileRule& rule : ProfileRuleTable())
            if (rule.condition.Holds(values))
                matched << QString::number(rule.number);
        const QString caption = Literal(Text(profile.caption));
        table += Row({caption, Number(profile.N), Number(profile.A), Number(profile.H), Number(profile.E),
                      matched.isEmpty() ? QStringLiteral("aucune") : matched.join(QStringLiteral(", "))});
        if (!profile.followUp.empty())
            followUps += QStringLiteral("\nLe profil « %1 » ouvre ensuite le document %2 du menu « Bibliographie ».\n")
                             .arg(caption, DocumentLinkText(Text(profile.followUp)));
    }
    return table + followUps;
}

QString DocumentTable()
{
    QString table = Header(
        {QStringLiteral("Entrée du menu « Bibliographie »"), QStringLiteral("Éditeur"), QStringLiteral("Site")});
    for (const ReferenceDocument& document : ReferenceDocuments()) {
        const QString publisher = QString::fromUtf8(document.Publisher);
        // The entry is Latin-1 and the publisher UTF-8. An empty publisher shows as a dash, and
        // only the host of the address is shown.
        table += Row({DocumentLinkText(QString::fromLatin1(document.Entry)),
                      publisher.isEmpty() ? QStringLiteral("—") : Literal(publisher),
                      Literal(QUrl::fromEncoded(QByteArray(document.Address)).host())});
    }
    return table;
}

} // namespace

QUrl DocumentLink(const QString& entry)
{
    QUrl link;
    link.setScheme(kDocumentScheme);
    link.setPath(entry);
    return link;
}

QString LinkedDocumentEntry(const QUrl& link)
{
    // DocumentLink sets only a scheme and a path, so a link with a host, query or fragment is not
    // one of its links.
    if (link.scheme() != kDocumentScheme || !link.host().isEmpty() || link.hasQuery() || link.hasFragment())
        return {};
    return link.path();
}

QString ManualMarkdown()
{
    QFile file(kManualResource);
    // A missing resource gives an empty manual rather than an error.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(file.readAll());
    const std::pair<const char*, QString> parts[] = {
        {"version", Literal(QCoreApplication::applicationVersion())},
        {"seuils", ThresholdTable()},
        {"regles", RuleTable()},
        {"profils", ProfileTable()},
        {"documents", DocumentTable()},
    };
    for (const auto& [name, part] : parts)
        text.replace(QStringLiteral("<!-- serolis: %1 -->").arg(QLatin1String(name)), part);
    // French typography: the guillemets, colons and semicolons stay on the line of the words they
    // belong to.
    const QChar noBreak(0x00A0);
    // These run after the tables are inserted, so the guillemets of "ajoute « … »" and of the
    // follow-up sentences are bound as well.
    text.replace(QStringLiteral("« "), QStringLiteral("«") + noBreak);
    text.replace(QStringLiteral(" »"), noBreak + QStringLiteral("»"));
    text.replace(QStringLiteral(" :"), noBreak + QStringLiteral(":"));
    text.replace(QStringLiteral(" ;"), noBreak + QStringLiteral(";"));
    return text;
}
