// The manual and its window. The manual's tables are read back from the document the help window
// shows and applied as the manual words them, then compared with what the program does: alert
// tests, interpretation rules, example profiles, reference documents. "Aide" shows the manual
// without handing anything to the desktop; the window is single and not modal, Escape closes it,
// the keyboard scrolls it and walks its links, its links go to the desktop as the menu's entries
// do, and a screen reader finds it named, focused and readable.

#include "ExampleProfiles.h"
#include "HelpManual.h"
#include "HelpWindow.h"
#include "MarkerInputs.h"
#include "MenuTree.h"
#include "NumberText.h"
#include "ProfileRules.h"
#include "ReferenceDocuments.h"
#include "SerolisApplication.h"
#include "Unit1.h"
#include "UrlRecorder.h"
#include "WindowAccessibility.h"

#include <QAccessible>
#include <QAction>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QWindow>
#include <QtTest>

#include <map>
#include <memory>
#include <optional>

namespace {

// ---- Reading the manual ------------------------------------------------------------------------

// A text as a reader takes it: no-break spaces as spaces, no blanks at the ends.
QString Plain(QString text)
{
    // Turns U+00A0 into a plain space, so that a cell typed with non-breaking spaces compares
    // equal to an ordinary string.
    text.replace(QChar(0x00A0), u' ');
    return text.trimmed();
}

QString CellText(QTextTable* table, int row, int column)
{
    const QTextTableCell cell = table->cellAt(row, column);
    QTextCursor cursor = cell.firstCursorPosition();
    // Selects from the cell's first cursor position to its last and reads the selection. A cell
    // split into several fragments, such as a link next to plain text, therefore comes back as one
    // string.
    cursor.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
    return Plain(cursor.selectedText());
}

// The table of the document whose first row reads `header`.
QTextTable* TableHeaded(QTextDocument& document, const QStringList& header)
{
    // Only the root frame's direct child frames are searched. The first table whose column count
    // and first row both match is returned; otherwise the result is null.
    for (QTextFrame* frame : document.rootFrame()->childFrames()) {
        auto* table = qobject_cast<QTextTable*>(frame);
        if (!table || table->columns() != header.size())
            continue;
        QStringList first;
        for (int c = 0; c < table->columns(); ++c)
            first << CellText(table, 0, c);
        if (first == header)
            return table;
    }
    return nullptr;
}

// Position is where the link's first fragment starts. Text is the joined text of all its adjacent
// fragments.
struct TLink {
    QString Text;
    QUrl Target;
    int Position = 0;
};

// Every link between two positions of the document, in order.
QList<TLink> LinksIn(const QTextDocument& document, int from = 0, int to = -1)
{
    QList<TLink> links;
    // The walk starts at the block that holds `from`; a `to` of -1 means the end of the document.
    for (QTextBlock block = document.findBlock(from); block.isValid(); block = block.next()) {
        if (to >= 0 && block.position() > to)
            break;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            // Fragments that are not links are skipped, as are those that start before `from` in
            // the first block or after `to` in the last one.
            if (!fragment.charFormat().isAnchor() || fragment.position() < from
                || (to >= 0 && fragment.position() > to))
                continue;
            const QUrl target(fragment.charFormat().anchorHref());
            // A link broken into several fragments, for instance by a format change inside it,
            // arrives as adjacent fragments with the same href. They are merged when one starts
            // where the previous one ended, which needs the raw, untrimmed text length.
            if (!links.isEmpty() && links.last().Target == target
                && links.last().Position + links.last().Text.size() == fragment.position())
                links.last().Text += fragment.text();
            else
                links.append({fragment.text(), target, fragment.position()});
        }
    }
    // Trimming waits until every merge is done, because the merge test above depends on the raw
    // lengths.
    for (TLink& link : links)
        link.Text = Plain(link.Text);
    return links;
}

long double ReadNumber(const QString& text)
{
    // Parses with the French format settings, matching the decimal comma the manual writes, as in
    // "2,5".
    return NumberText::convert(text.toStdU16String(), NumberText::FrenchFormatSettings());
}

// "AFP ≥ 2,5 MoM", "N < 250": an input, a comparison, a threshold.
std::optional<MarkerComparison> ReadComparison(const QString& text)
{
    // Captures the input name, the comparison sign, a threshold with an optional decimal comma,
    // and an optional " MoM". Anything else, such as ">" or a decimal dot, gives nullopt.
    static const QRegularExpression pattern(
        QStringLiteral("^(N|AFP|B-HCG|Estriol) (<|≤|≥) ([0-9]+(?:,[0-9]+)?)( MoM)?$"));
    // The maps translate the manual's words into the program's enums. The .at calls below cannot
    // miss, because the pattern admits only these keys.
    static const std::map<QString, MarkerKind> markers{{QStringLiteral("N"), MarkerKind::triplo},
                                                       {QStringLiteral("AFP"), MarkerKind::afp},
                                                       {QStringLiteral("B-HCG"), MarkerKind::hcg},
                                                       {QStringLiteral("Estriol"), MarkerKind::e3}};
    static const std::map<QString, Comparison> comparisons{{QStringLiteral("<"), Comparison::Below},
                                                           {QStringLiteral("≤"), Comparison::AtMost},
                                                           {QStringLiteral("≥"), Comparison::AtLeast}};
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    // The denominator has no unit; the markers are in MoM wherever a unit is written.
    if (!m.captured(4).isEmpty() && m.captured(1) == QLatin1String("N"))
        return std::nullopt;
    // For example, "AFP ≥ 2,5 MoM" gives {afp, AtLeast, 2.5}, and "N < 250" gives {triplo, Below,
    // 250}.
    return MarkerComparison{markers.at(m.captured(1)), comparisons.at(m.captured(2)), ReadNumber(m.captured(3))};
}

// ---- The alert tests as the manual gives them -----------------------------------------------

struct TManualAlertTest {
    // The text fields hold columns 2 to 4 of the manual's row exactly as read.
    MarkerComparison Test;
    QString Alert;
    QString Colour;
    QString Lamp;
};

// The names of the caption colours.
QString ColourName(TColorValue colour)
{
    // Maps the program's caption colour values to the manual's French words, so that colours are
    // compared as words. Any unlisted value reads "(no name)" in a failing comparison.
    switch (colour) {
    case 0x0000FFu: return QStringLiteral("rouge");
    case 0x0080FFu: return QStringLiteral("orange");
    case 0x000000u: return QStringLiteral("noir");
    case 0xFF000002u: return QStringLiteral("couleur d'accent du bureau");
    default: return QStringLiteral("(no name)");
    }
}

// ---- The rules as the manual gives them ---------------------------------------------------------

struct TManualOutput {
    // Set replaces a panel's two texts, Cleared empties them, Unchanged keeps them, and Append
    // adds words after them.
    enum Kind { Set, Cleared, Unchanged, Append } What = Unchanged;
    QString Finding;
    QString Action;
};

struct TManualRule {
    QString Number;
    QList<MarkerComparison> Condition; // all must hold; none: always
    // There is one slot per finding category, indexed by Index(category). ReadRules rejects any
    // rule that leaves a slot empty.
    std::array<std::optional<TManualOutput>, kCategoryCount> Outputs;
};

// Cleared and Unchanged require both columns to read the same marker. Append is recognised from
// the finding column alone, and anything else is a Set with the texts as written. Each path
// returns a value.
std::optional<TManualOutput::Kind> OutputKind(const QString& finding, const QString& action)
{
    if (finding == QStringLiteral("(vidé)") && action == finding)
        return TManualOutput::Cleared;
    if (finding == QStringLiteral("(inchangé)") && action == finding)
        return TManualOutput::Unchanged;
    if (finding.startsWith(QStringLiteral("ajoute « ")))
        return TManualOutput::Append;
    return TManualOutput::Set;
}

QString Added(const QString& text)
{
    // Takes the words between the French quotes of "ajoute « … »". Text of any other form comes
    // back marked unreadable, so it shows in a failing comparison.
    static const QRegularExpression pattern(QStringLiteral("^ajoute « (.*) »$"));
    const QRegularExpressionMatch m = pattern.match(text);
    return m.hasMatch() ? m.captured(1) : QStringLiteral("(unreadable: %1)").arg(text);
}

// Applies the rules as the manual words them: from the start, every rule whose condition holds,
// in order, each writing the panels it names.
std::array<std::pair<QString, QString>, kCategoryCount> ApplyManual(const QList<TManualRule>& rules,
                                                                    const ProfileInputs& inputs,
                                                                    QStringList* matched = nullptr)
{
    // Every panel starts with two empty texts, before any rule is applied.
    std::array<std::pair<QString, QString>, kCategoryCount> shown;
    for (const TManualRule& rule : rules) {
        bool holds = true;
        // The terms of a condition are joined by AND. An empty condition holds, which is how the
        // start rule always applies.
        for (const MarkerComparison& c : rule.Condition)
            holds = holds && Compare(inputs[c.marker], c.comparison, c.threshold);
        if (!holds)
            continue;
        // Only rules that have a condition are recorded, so the start rule never appears in the
        // matched list.
        if (matched && !rule.Condition.isEmpty())
            *matched << rule.Number;
        for (std::size_t i = 0; i < kCategoryCount; ++i) {
            // Dereferenced without a check: ReadRules returns no rule with an empty slot.
            const TManualOutput& o = *rule.Outputs[i];
            auto& [finding, action] = shown[i];
            switch (o.What) {
            case TManualOutput::Set:
                finding = o.Finding;
                action = o.Action;
                break;
            case TManualOutput::Cleared:
                finding.clear();
                action.clear();
                break;
            case TManualOutput::Unchanged: break;
            case TManualOutput::Append:
                // trimmed drops the joining space when the earlier text is empty. For example, ""
                // + ' ' + "T18" gives "T18".
                finding = (finding + u' ' + o.Finding).trimmed();
                action = (action + u' ' + o.Action).trimmed();
                break;
            }
        }
    }
    return shown;
}

class THelpFixture
{
public:
    // Builds a help window with no parent only to read its document. The fixture never shows it,
    // and it is deleted with the fixture.
    THelpFixture()
        : FWindow(std::make_unique<THelpWindow>(nullptr))
    {
    }
    QTextDocument& Document() { return *FWindow->Browser()->document(); }

private:
    std::unique_ptr<THelpWindow> FWindow;
};

} // namespace

class TestHelp : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void manualAlertTestsAreThePanelsOwn();
    void manualRulesInterpretAsTheProgramDoes();
    void manualProfilesAreTheMenusOwn();
    void manualDocumentLinksAreTheBibliographysOwn();
    void manualNamesTheProgramsVersionAndNothingIsLeftUnfilled();

    void aideShowsTheManualWithoutAskingTheDesktop();
    void secondAideRaisesTheSameWindowAndEscapeClosesIt();
    void keyboardScrollsTheManual();
    void linksGoToTheDesktopAsTheMenuEntriesDo();
    void screenReaderFindsTheManual();

private:
    // Triggers the menu action named Aide1, as choosing it from the menu would.
    void Aide() { F->MenuEntries.value(QStringLiteral("Aide1"))->trigger(); }
    // Finds the help window among the main window's children; the result is null until Aide has
    // first run.
    THelpWindow* HelpWindow() const { return F->findChild<THelpWindow*>(); }

    std::unique_ptr<TForm1> F;
    std::unique_ptr<TUrlRecorder> FUrls;
};

void TestHelp::initTestCase()
{
    // Sets the default locale once, before any window of any test is made.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
}

void TestHelp::init()
{
    // The recorder is created before the main window and lists the schemes it captures. Any URL
    // with one of these schemes that the program opens during a test then lands in Urls.
    FUrls = std::make_unique<TUrlRecorder>(QStringList{QStringLiteral("http"), QStringLiteral("https"),
                                                       QStringLiteral("file"), QStringLiteral("document")});
    F = CreateMainWindow();
    F->show();
    F->activateWindow();
    // Focus, Escape and Tab checks depend on an active window, so the test waits for activation.
    QVERIFY(QTest::qWaitForWindowActive(F.get()));
}

void TestHelp::cleanup()
{
    // Tears down in the reverse order of init. The main window goes first and takes its help
    // window child with it; the recorder goes after it.
    F.reset();
    FUrls.reset();
}

// ---- What the manual says --------------------------------------------------------------------

void TestHelp::manualAlertTestsAreThePanelsOwn()
{
    THelpFixture help;
    // The columns are panel, test, alert, caption colour and blinking lamp.
    QTextTable* table = TableHeaded(help.Document(), {"Panneau", "Test", "Alerte", "Bandeau", "Voyant qui clignote"});
    QVERIFY(table);
    std::map<MarkerKind, QList<TManualAlertTest>> tests;
    std::optional<MarkerKind> panel;
    // Row 0 is the header. A blank first cell continues the panel above, so several test rows can
    // share one panel caption.
    for (int row = 1; row < table->rows(); ++row) {
        if (const QString caption = CellText(table, row, 0); !caption.isEmpty()) {
            panel.reset();
            // Each caption is a string_view, so its data and size are passed explicitly to build
            // the QString.
            for (const MarkerKind kind : kAllMarkers)
                if (caption
                    == QString::fromUtf8(Describe(kind).caption.data(), qsizetype(Describe(kind).caption.size())))
                    panel = kind;
        }
        QVERIFY2(panel, qPrintable(QStringLiteral("row %1 names no panel").arg(row)));
        const std::optional<MarkerComparison> test = ReadComparison(CellText(table, row, 1));
        // Every test must compare the marker of its own panel; otherwise the row's text is
        // printed.
        QVERIFY2(test && test->marker == *panel, qPrintable(CellText(table, row, 1)));
        tests[*panel].append({*test, CellText(table, row, 2), CellText(table, row, 3), CellText(table, row, 4)});
    }

    // Applied as the manual words them (in order; the last test that holds gives the alert and the
    // colour; every lamp set blinking blinks), the tests judge every value as the panel does.
    for (const MarkerKind kind : kAllMarkers) {
        // The values checked are fixed points plus every threshold of every panel and a hundredth
        // either side of it, so each boundary is crossed in both directions.
        QList<long double> values{0, 1, 5000, 1e6L};
        for (const auto& [k, list] : tests)
            for (const TManualAlertTest& t : list)
                values << t.Test.threshold << t.Test.threshold - 0.01L << t.Test.threshold + 0.01L;
        for (const long double v : values) {
            QString alert = QStringLiteral("normal");
            QString colour = ColourName(kCaptionColorNormal);
            bool low = false, high = false;
            for (const TManualAlertTest& t : tests[kind]) {
                if (!Compare(v, t.Test.comparison, t.Test.threshold))
                    continue;
                alert = t.Alert;
                colour = t.Colour;
                low = low || t.Lamp == QLatin1String("celui de gauche");
                high = high || t.Lamp == QLatin1String("celui de droite");
                // A lamp phrase outside the three known ones fails here, so a misspelt phrase
                // cannot silently light nothing.
                QVERIFY2(QStringList({"celui de gauche", "celui de droite", "aucun de plus"}).contains(t.Lamp),
                         qPrintable(t.Lamp));
            }
            // The manual's words for the alert are those a screen reader hears from the panel.
            const MarkerAssessment program = AssessMarker(kind, v);
            // The program's alert is set as the caption colour of panel_afp and read back through
            // AlertWords for every marker kind.
            F->panel_afp->SetCaptionColor(CaptionColor(program.alert));
            // Appended to both sides, so a failing QCOMPARE prints which marker and which value
            // failed.
            const QString what = QStringLiteral("marker %1, value %2").arg(int(kind)).arg(double(v));
            QCOMPARE(alert + u' ' + what, AlertWords(F->panel_afp) + u' ' + what);
            QCOMPARE(colour + u' ' + what, ColourName(CaptionColor(program.alert)) + u' ' + what);
            QCOMPARE(low, program.lowLedBlinks);
            QCOMPARE(high, program.highLedBlinks);
        }
    }
}

namespace {

// Reads the rule table. On a malformed row it writes a message to problem and returns an empty
// list, so callers must check problem.
QList<TManualRule> ReadRules(QTextDocument& document, QString* problem)
{
    QList<TManualRule> rules;
    QTextTable* table = TableHeaded(document, {"Règle", "Condition", "Panneaux", "Constat", "CAT"});
    if (!table) {
        *problem = QStringLiteral("no rule table");
        return rules;
    }
    // Maps each category's caption, as the Panneaux column writes it, to that category's output
    // index.
    std::map<QString, std::size_t> categories;
    for (const FindingCategory category : kAllCategories) {
        const std::string_view caption = Describe(category).caption;
        categories[QString::fromUtf8(caption.data(), qsizetype(caption.size()))] = Index(category);
    }
    for (int row = 1; row < table->rows(); ++row) {
        // A non-empty number opens a new rule. A row with a blank number adds more panels to the
        // rule above it.
        if (const QString number = CellText(table, row, 0); !number.isEmpty()) {
            rules.append({number, {}, {}});
            const QString condition = CellText(table, row, 1);
            // "toujours" means no condition. Otherwise the terms are split on " et " and each must
            // parse.
            if (condition != QLatin1String("toujours"))
                for (const QString& term : condition.split(QStringLiteral(" et "))) {
                    const std::optional<MarkerComparison> c = ReadComparison(term);
                    if (!c) {
                        *problem = QStringLiteral("rule %1: unreadable condition \"%2\"").arg(number, term);
                        return {};
                    }
                    rules.last().Condition << *c;
                }
        }
        if (rules.isEmpty()) {
            *problem = QStringLiteral("a row before the first rule");
            return {};
        }
        const QString finding = CellText(table, row, 3);
        const QString action = CellText(table, row, 4);
        TManualOutput output{*OutputKind(finding, action), finding, action};
        // For Append, only the quoted words are kept, not the whole "ajoute « … »" text.
        if (output.What == TManualOutput::Append) {
            output.Finding = Added(finding);
            output.Action = Added(action);
        }
        // A row may name several panels separated by ", "; each of them gets a copy of the same
        // output.
        for (const QString& panel : CellText(table, row, 2).split(QStringLiteral(", "))) {
            const auto it = categories.find(panel);
            // An unknown caption is rejected, and so is a panel named twice within one rule, even
            // across its rows.
            if (it == categories.end() || rules.last().Outputs[it->second]) {
                *problem =
                    QStringLiteral("rule %1: panel \"%2\" unknown or named twice").arg(rules.last().Number, panel);
                return {};
            }
            rules.last().Outputs[it->second] = output;
        }
    }
    // Every rule must cover every panel, which ApplyManual relies on when it dereferences each
    // slot.
    for (const TManualRule& rule : rules)
        for (const auto& output : rule.Outputs)
            if (!output) {
                *problem = QStringLiteral("rule %1 does not say what becomes of every panel").arg(rule.Number);
                return {};
            }
    return rules;
}

} // namespace

void TestHelp::manualRulesInterpretAsTheProgramDoes()
{
    THelpFixture help;
    QString problem;
    const QList<TManualRule> rules = ReadRules(help.Document(), &problem);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    // The start, then the program's rules in the order they are applied.
    QStringList numbers;
    for (const TManualRule& rule : rules)
        numbers << rule.Number;
    // The expected order is the manual's start row, then the program's rule numbers in the order
    // of ProfileRuleTable.
    QStringList expected{"départ"};
    for (const ProfileRule& rule : ProfileRuleTable())
        expected << QString::number(rule.number);
    QCOMPARE(numbers, expected);
    // The start row has no condition, so ApplyManual applies it to every profile before the
    // numbered rules.
    QVERIFY(rules.first().Condition.isEmpty());

    // On every profile of a grid around the thresholds, the manual's reading is the program's.
    const long double markers[] = {0, 0.1L, 0.2L, 0.3L, 0.5L, 0.6L, 1, 2, 2.4L, 2.5L, 3, 3.5L};
    const long double estriols[] = {0, 0.1L, 0.2L, 0.3L, 1, 2, 2.5L};
    int profiles = 0;
    for (const long double n : {0.0L, 100.0L, 249.0L, 250.0L, 700.0L})
        for (const long double a : markers)
            for (const long double h : markers)
                for (const long double e : estriols) {
                    const ProfileInputs inputs{n, a, h, e};
                    const auto manual = ApplyManual(rules, inputs);
                    const ProfileFindings program = AnalyserProfil(inputs);
                    for (const FindingCategory category : kAllCategories) {
                        const CategoryFinding& p = program[category];
                        const auto& [finding, action] = manual[Index(category)];
                        // The program's texts are simplified before the comparison, while the
                        // manual's are only trimmed by Plain. The first mismatch fails with the
                        // whole profile and both readings.
                        if (finding != QString::fromStdString(p.finding).simplified()
                            || action != QString::fromStdString(p.action).simplified())
                            QFAIL(qPrintable(QStringLiteral("N=%1 A=%2 H=%3 E=%4, panel %5: the manual reads "
                                                            "\"%6\" / \"%7\", the program shows \"%8\" / \"%9\"")
                                                 .arg(double(n))
                                                 .arg(double(a))
                                                 .arg(double(h))
                                                 .arg(double(e))
                                                 .arg(int(category))
                                                 .arg(finding, action, QString::fromStdString(p.finding),
                                                      QString::fromStdString(p.action))));
                    }
                    ++profiles;
                }
    // 5 N values × 12 AFP × 12 B-HCG × 7 estriol gives 5040 profiles, so no loop was cut short.
    QCOMPARE(profiles, 5 * 12 * 12 * 7);
}

void TestHelp::manualProfilesAreTheMenusOwn()
{
    THelpFixture help;
    QString problem;
    const QList<TManualRule> rules = ReadRules(help.Document(), &problem);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QTextTable* table = TableHeaded(help.Document(), {"Profil", "N", "AFP", "B-HCG", "Estriol", "Règles vérifiées"});
    QVERIFY(table);
    const auto profiles = ExampleProfiles();
    // There is one row per example profile, in the order ExampleProfiles gives them.
    QCOMPARE(table->rows() - 1, qsizetype(profiles.size()));
    for (int row = 1; row < table->rows(); ++row) {
        const PresetProfile& p = profiles[std::size_t(row - 1)];
        QCOMPARE(CellText(table, row, 0), QString::fromUtf8(p.caption.data(), qsizetype(p.caption.size())));
        // The values are read back from the manual's cells. Equality with the preset proves that
        // the manual prints the same numbers the menu loads.
        const ProfileInputs shown{ReadNumber(CellText(table, row, 1)), ReadNumber(CellText(table, row, 2)),
                                  ReadNumber(CellText(table, row, 3)), ReadNumber(CellText(table, row, 4))};
        QVERIFY2(shown == (ProfileInputs{p.N, p.A, p.H, p.E}), qPrintable(CellText(table, row, 0)));
        // The rules it names are those whose condition, as the manual words it, holds; and the
        // last of them leaves what the program shows.
        QStringList matched;
        const auto manual = ApplyManual(rules, shown, &matched);
        // The Règles vérifiées cell must list the matched rule numbers joined by ", ", or read
        // "aucune" when none holds. The start rule is never listed.
        QCOMPARE(CellText(table, row, 5),
                 matched.isEmpty() ? QStringLiteral("aucune") : matched.join(QStringLiteral(", ")));
        const ProfileFindings program = AnalyserProfil(shown);
        for (const FindingCategory category : kAllCategories)
            QCOMPARE(manual[Index(category)].first, QString::fromStdString(program[category].finding).simplified());
    }
    // A profile that opens a document after its values says so, with a link to that document.
    for (const PresetProfile& p : profiles) {
        // A profile with no followUp opens no document and needs no sentence.
        if (p.followUp.empty())
            continue;
        const QString entry = QString::fromUtf8(p.followUp.data(), qsizetype(p.followUp.size()));
        bool said = false;
        // Any one link to the follow-up entry whose paragraph quotes the profile's caption in « »
        // is enough.
        for (const TLink& link : LinksIn(help.Document()))
            if (LinkedDocumentEntry(link.Target) == entry) {
                const QString sentence = Plain(help.Document().findBlock(link.Position).text());
                said = said
                       || sentence.contains(QStringLiteral("« %1 »").arg(
                           QString::fromUtf8(p.caption.data(), qsizetype(p.caption.size()))));
            }
        QVERIFY2(said, qPrintable(entry));
    }
}

void TestHelp::manualDocumentLinksAreTheBibliographysOwn()
{
    THelpFixture help;
    QTextTable* table = TableHeaded(help.Document(), {"Entrée du menu « Bibliographie »", "Éditeur", "Site"});
    QVERIFY(table);
    // The menu's own paths below "Bibliographie", read from the menu tree.
    std::map<QString, QString> paths;
    // Walks the menu depth-first like the documents test, but carries the caption path with
    // ampersands removed. A leaf B under a submenu A gives "A → B".
    const auto collect = [&](auto&& self, int parent, const QString& path) -> void {
        for (const int child : MenuChildren(parent)) {
            const TMenuItemData& item = MenuTree()[std::size_t(child)];
            const QString here = path.isEmpty() ? WithoutAmpersands(item.Caption)
                                                : path + QStringLiteral(" → ") + WithoutAmpersands(item.Caption);
            if (HasChildren(child))
                self(self, child, here);
            else if (!item.IsSeparator())
                paths[QString::fromLatin1(item.Name)] = here;
        }
    };
    collect(collect, MenuItemIndex(QStringLiteral("Biliographie1")), QString());

    const std::vector<ReferenceDocument>& documents = ReferenceDocuments();
    // The table's rows follow ReferenceDocuments one for one.
    QCOMPARE(table->rows() - 1, qsizetype(documents.size()));
    for (int row = 1; row < table->rows(); ++row) {
        const ReferenceDocument& d = documents[std::size_t(row - 1)];
        const QTextTableCell cell = table->cellAt(row, 0);
        // Only the link inside the first cell is taken, using that cell's first and last positions
        // as bounds.
        const QList<TLink> links = LinksIn(help.Document(), cell.firstPosition(), cell.lastPosition());
        QCOMPARE(links.size(), 1);
        QCOMPARE(LinkedDocumentEntry(links[0].Target), QString::fromLatin1(d.Entry));
        QCOMPARE(links[0].Text, paths.at(QString::fromLatin1(d.Entry)));
        // A Publisher whose first character is the terminator must show as a dash.
        QCOMPARE(CellText(table, row, 1), *d.Publisher ? QString::fromUtf8(d.Publisher) : QStringLiteral("—"));
        // The Site column must hold only the host of the document's address.
        QCOMPARE(CellText(table, row, 2), QUrl(QString::fromLatin1(d.Address)).host());
    }
    // Every link of the manual names a document of the program: none is an address of its own.
    const QList<TLink> all = LinksIn(help.Document());
    // There must be more links than documents, so at least one document is also linked from the
    // manual's prose.
    QVERIFY(all.size() > qsizetype(documents.size()));
    for (const TLink& link : all)
        QVERIFY2(FindReferenceDocument(LinkedDocumentEntry(link.Target)), qPrintable(link.Target.toString()));
}

void TestHelp::manualNamesTheProgramsVersionAndNothingIsLeftUnfilled()
{
    THelpFixture help;
    const QString text = Plain(help.Document().toPlainText());
    QVERIFY(!QCoreApplication::applicationVersion().isEmpty());
    // The phrase carrying the version must appear exactly twice in the shown text.
    QCOMPARE(text.count(QStringLiteral("Serolis, version ") + QCoreApplication::applicationVersion() + u'.'), 2);
    // Every place the manual marks for the program was filled, and no mark-up shows as text.
    QVERIFY(!ManualMarkdown().contains(QStringLiteral("<!--")));
    // Each string is markup that shows only if rendering left it as text: comment marks, a fill-in
    // prefix, emphasis stars, an escaped star, a link's "](" and a table rule.
    for (const char* shown : {"<!--", "-->", "serolis:", "**", "\\*", "](", "| ---"})
        QVERIFY2(!text.contains(QLatin1String(shown)), shown);
    // What the program is and is not; the findings hold once the four values are entered.
    QVERIFY(text.contains(QStringLiteral("Ce n'est pas un diagnostic.")));
    QVERIFY(text.contains(QStringLiteral("une zone encore vide compte pour 0")));
    QVERIFY(text.contains(QStringLiteral("la dernière règle vérifiée décide")));
    // A finding with stars in it keeps them (it is not set in italics).
    QVERIFY(text.contains(QStringLiteral("*T18* T13, Triploidie")));
}

// ---- The window ------------------------------------------------------------------------------

void TestHelp::aideShowsTheManualWithoutAskingTheDesktop()
{
    // No help window exists before the first Aide.
    QVERIFY(!HelpWindow());
    Aide();
    THelpWindow* help = HelpWindow();
    QVERIFY(help);
    QVERIFY(help->isVisible());
    QCOMPARE(help->windowTitle(), QStringLiteral("Aide de Serolis"));
    QVERIFY(!help->isModal());
    // With no modal widget, the main window still takes input while the manual is open.
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    // Over the main window: a window of its own, which the desktop keeps above the main window.
    QVERIFY(help->isWindow());
    QCOMPARE(help->parentWidget(), F.get());
    QCOMPARE(help->windowHandle()->transientParent(), F->windowHandle());
    // The window is placed over the main window and covers its centre.
    QVERIFY(help->frameGeometry().contains(F->frameGeometry().center()));
    QVERIFY(help->Browser()->toPlainText().startsWith(QStringLiteral("Serolis : manuel")));
    // The manual opens scrolled to its top.
    QCOMPARE(help->Browser()->verticalScrollBar()->value(), 0);
    // QTRY is used because focus reaches the browser through the event loop after the window is
    // shown.
    QTRY_COMPARE(QApplication::focusWidget(), help->Browser());
    // Showing the manual opens no URL at all.
    QVERIFY(FUrls->Urls.isEmpty());
    // The main window goes on as before.
    QCOMPARE(F->windowTitle(), kFormCaption);
    QVERIFY(F->isVisible());
}

void TestHelp::secondAideRaisesTheSameWindowAndEscapeClosesIt()
{
    Aide();
    THelpWindow* help = HelpWindow();
    QVERIFY(help);
    // The main window takes the keyboard back; "Aide" again brings the same window forward.
    F->activateWindow();
    QTRY_VERIFY(F->isActiveWindow());
    Aide();
    QCOMPARE(F->findChildren<THelpWindow*>().size(), 1);
    QCOMPARE(HelpWindow(), help);
    // QTRY waits for activation, which the window system grants asynchronously.
    QTRY_VERIFY(help->isActiveWindow());

    // Escape closes it, from the text as from the button; "Aide" shows it again.
    QTest::keyClick(help->Browser(), Qt::Key_Escape);
    QVERIFY(!help->isVisible());
    QVERIFY(F->isVisible());
    Aide();
    QVERIFY(help->isVisible());
    help->CloseButton()->setFocus();
    QTest::keyClick(help->CloseButton(), Qt::Key_Escape);
    QVERIFY(!help->isVisible());
    Aide();
    QTest::mouseClick(help->CloseButton(), Qt::LeftButton);
    QVERIFY(!help->isVisible());
    // Return in the text chooses a link; with none chosen it leaves the window open.
    Aide();
    // Return with no link chosen neither closes the window nor opens a URL.
    QTest::keyClick(help->Browser(), Qt::Key_Return);
    QVERIFY(help->isVisible());
    QCOMPARE(F->findChildren<THelpWindow*>().size(), 1);
    QVERIFY(FUrls->Urls.isEmpty());
}

void TestHelp::keyboardScrollsTheManual()
{
    Aide();
    QTextBrowser* browser = HelpWindow()->Browser();
    QScrollBar* bar = browser->verticalScrollBar();
    // The manual must be longer than one page; otherwise the scroll steps below could not move.
    QVERIFY(bar->maximum() > bar->pageStep()); // several pages long
    QCOMPARE(bar->value(), 0);
    const struct {
        Qt::Key Key;
        int Expected; // -1: below the one before, +1: beyond it
    } steps[] = {{Qt::Key_Down, +1},   {Qt::Key_PageDown, +1}, {Qt::Key_Space, +1}, {Qt::Key_Up, -1},
                 {Qt::Key_PageUp, -1}, {Qt::Key_End, +1},      {Qt::Key_Home, -1}};
    // Each key must move the bar in its stated direction from where the previous key left it. End
    // must reach the maximum and Home must reach zero.
    int before = bar->value();
    for (const auto& step : steps) {
        QTest::keyClick(browser, step.Key);
        const int now = bar->value();
        QVERIFY2(step.Expected > 0 ? now > before : now < before,
                 qPrintable(QStringLiteral("key %1: from %2 to %3").arg(step.Key).arg(before).arg(now)));
        if (step.Key == Qt::Key_End)
            QCOMPARE(now, bar->maximum());
        if (step.Key == Qt::Key_Home)
            QCOMPARE(now, 0);
        before = now;
    }
    QVERIFY(HelpWindow()->isVisible());
    QVERIFY(FUrls->Urls.isEmpty());
}

void TestHelp::linksGoToTheDesktopAsTheMenuEntriesDo()
{
    Aide();
    QTextBrowser* browser = HelpWindow()->Browser();
    const QString manual = browser->toPlainText();
    const QList<TLink> links = LinksIn(*browser->document());
    QVERIFY(!links.isEmpty());

    // Tab goes from link to link, Shift+Tab back; Return hands the chosen link's document to the
    // desktop, as its menu entry does.
    QTest::keyClick(browser, Qt::Key_Tab);
    QCOMPARE(Plain(browser->textCursor().selectedText()), links[0].Text);
    QTest::keyClick(browser, Qt::Key_Tab);
    QCOMPARE(Plain(browser->textCursor().selectedText()), links[1].Text);
    QTest::keyClick(browser, Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(Plain(browser->textCursor().selectedText()), links[0].Text);
    QVERIFY(FUrls->Urls.isEmpty());
    // Return opens the chosen link. The recorder must receive, byte for byte, the address of the
    // document that the link names.
    QTest::keyClick(browser, Qt::Key_Return);
    const ReferenceDocument* first = FindReferenceDocument(LinkedDocumentEntry(links[0].Target));
    QVERIFY(first);
    QCOMPARE(FUrls->Urls.size(), 1);
    QCOMPARE(FUrls->Urls[0].toEncoded(), QByteArray(first->Address));
    // Triggering the menu entry of the same document must record an equal URL.
    F->MenuEntries.value(QString::fromLatin1(first->Entry))->trigger();
    QCOMPARE(FUrls->Urls.size(), 2);
    QCOMPARE(FUrls->Urls[1], FUrls->Urls[0]);
    // The link opened stays chosen: Tab goes on to the next one.
    QCOMPARE(Plain(browser->textCursor().selectedText()), links[0].Text);
    QTest::keyClick(browser, Qt::Key_Tab);
    QCOMPARE(Plain(browser->textCursor().selectedText()), links[1].Text);

    // A click on the last link of the page opens its document.
    const TLink& last = links.last();
    // Puts the cursor one character into the last link and scrolls it into view. The click then
    // goes to the centre of the cursor's rectangle, which lies on the link text.
    QTextCursor at(browser->document());
    at.setPosition(last.Position + 1);
    browser->setTextCursor(at);
    browser->ensureCursorVisible();
    const QPoint point = browser->cursorRect(at).center();
    QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, point);
    QCOMPARE(FUrls->Urls.size(), 3);
    QCOMPARE(FUrls->Urls[2].toEncoded(), QByteArray(FindReferenceDocument(LinkedDocumentEntry(last.Target))->Address));

    // The browser itself follows nothing: the manual stays shown.
    QCOMPARE(browser->source(), QUrl());
    QCOMPARE(browser->toPlainText(), manual);

    // Only a document of the program's table goes to the desktop.
    FUrls->Urls.clear();
    // The rejected forms are an outside address, a document: name that is not in the table, an
    // empty name, an authority, a query, a file URL and a bare name.
    for (const char* link : {"http://www.orpha.net/", "document:Quitter1", "document:", "document://mnu_T21",
                             "document:mnu_T21?x", "file:///etc/passwd", "mnu_T21"})
        OpenManualLink(QUrl(QLatin1String(link)));
    QVERIFY(FUrls->Urls.isEmpty());
    // DocumentLink builds the form that OpenManualLink accepts, and its document's address goes
    // out exactly once.
    OpenManualLink(DocumentLink(QStringLiteral("mnu_T21")));
    QCOMPARE(FUrls->Urls.size(), 1);
    QCOMPARE(FUrls->Urls[0].toEncoded(), QByteArray(FindReferenceDocument(QStringLiteral("mnu_T21"))->Address));
}

void TestHelp::screenReaderFindsTheManual()
{
    Aide();
    THelpWindow* help = HelpWindow();
    // The window must be reported as a Dialog named with its title.
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(help);
    QVERIFY(window);
    QCOMPARE(window->role(), QAccessible::Dialog);
    QCOMPARE(window->text(QAccessible::Name), QStringLiteral("Aide de Serolis"));

    QAccessibleInterface* text = QAccessible::queryAccessibleInterface(help->Browser());
    QVERIFY(text);
    QCOMPARE(text->text(QAccessible::Name), QStringLiteral("Manuel de Serolis"));
    QVERIFY(text->state().focusable);
    // QTRY waits for focus to reach the browser after Aide.
    QTRY_VERIFY(text->state().focused);
    QVERIFY(text->state().readOnly);
    QAccessibleTextInterface* reading = text->textInterface();
    QVERIFY(reading);
    // Reads the whole text through the accessible text interface, as a screen reader would.
    const QString all = reading->text(0, reading->characterCount());
    QVERIFY(Plain(all).startsWith(QStringLiteral("Serolis : manuel")));
    QVERIFY(all.contains(QStringLiteral("la dernière règle vérifiée décide")));
    // The button that closes it is named too.
    QAccessibleInterface* close = QAccessible::queryAccessibleInterface(help->CloseButton());
    // The close button must be reported as a Button named "Fermer".
    QCOMPARE(close->role(), QAccessible::Button);
    QCOMPARE(close->text(QAccessible::Name), QStringLiteral("Fermer"));
}

int main(int argc, char* argv[])
{
    // A hand-written main, unlike QTEST_MAIN, makes the program's own application class the one
    // that runs. It is built before the test object creates any window.
    TSerolisApplication application(argc, argv);
    TestHelp test;
    // QTEST_SET_MAIN_SOURCE_PATH records this file's directory for QFINDTESTDATA.
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_help.moc"
