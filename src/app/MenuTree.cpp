/*
 * Holds the main menu as one flat table in menu order, where the level alone places each entry: an
 * entry's children are the entries after it one level deeper, up to the first entry at its own
 * level or shallower. MenuChildren and HasChildren read the tree from those levels only, and
 * WithAutomaticAccelerators gives the captions of one level distinct accelerator letters. The
 * table is built on its first use, reading the example profiles' captions from the profile table
 * at that moment.
 */
#include "MenuTree.h"

#include "ExampleProfiles.h"

#include <QSet>

#include <array>
#include <functional>

namespace {

using L = TMenuLevel;

// The example profiles name their own menu entries: the captions come from the profile table.
QString ProfileCaption(const char* entry)
{
    const std::string_view caption = FindProfileByMenuEntry(entry)->caption;
    // Converted with an explicit length, so the caption needs no terminating zero.
    return QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size()));
}

// Entries that have a submenu take no image or shortcut here. Built on first use, after the profile
// table it reads from.
const std::vector<TMenuItemData>& Tree()
{
    // A function-local static, made once on the first call. The order is the tree: "Profils1" at
    // Bar level is followed by its Menu entries, and "Orphanet2" at Menu level by its Submenu
    // entries.
    static const std::vector<TMenuItemData> tree{
        {"Fichiers1", QStringLiteral("&Fichiers"), L::Bar, 7, 0},
        {"Copierlecompterendu1", QStringLiteral("Copier le compte rendu"), L::Menu, kNoImage, kCtrlShiftC},
        {"Imprimerlecompterendu1", QStringLiteral("Imprimer le compte rendu..."), L::Menu, kNoImage, kCtrlP},
        {"N4", QStringLiteral("-"), L::Menu, kNoImage, 0},
        {"Quitter1", QStringLiteral("&Quitter"), L::Menu, 5, kCtrlQ},
        {"Profils1", QStringLiteral("Profils"), L::Bar, 6, 0},
        {"InitialiserlesMoM1", QStringLiteral("&Initialiser les curseurs"), L::Menu, 6, 0},
        {"N2", QStringLiteral("-"), L::Menu, kNoImage, 0},
        {"Spina1", ProfileCaption("Spina1"), L::Menu, kNoImage, 0},
        {"T21", ProfileCaption("T21"), L::Menu, kNoImage, 0},
        {"RCIUT18T131", ProfileCaption("RCIUT18T131"), L::Menu, kNoImage, 0},
        {"HTARCIU1", ProfileCaption("HTARCIU1"), L::Menu, kNoImage, 0},
        {"MFIURCIUMAPTRIPLOIDIEGG1", ProfileCaption("MFIURCIUMAPTRIPLOIDIEGG1"), L::Menu, kNoImage, 0},
        {"MFIU1", ProfileCaption("MFIU1"), L::Menu, kNoImage, 0},
        {"RCIUT18T13TRIPLOIDIE1", ProfileCaption("RCIUT18T13TRIPLOIDIE1"), L::Menu, kNoImage, 0},
        {"SLO1", ProfileCaption("SLO1"), L::Menu, kNoImage, 0},
        {"Biliographie1", QStringLiteral("Bibliographie"), L::Bar, kNoImage, 0},
        {"Orphanet2", QStringLiteral("Orphanet"), L::Menu, kNoImage, 0},
        {"mnu_DEFAFP", QStringLiteral("Déficit congénitale en AFP"), L::Submenu, kNoImage, 0},
        {"mnu_ICHTYOSE", QStringLiteral("Ichtyose X"), L::Submenu, kNoImage, 0},
        {"mnu_T13", QStringLiteral("T13"), L::Submenu, kNoImage, 0},
        {"mnu_T16", QStringLiteral("Trisomie 16 en mosaique"), L::Submenu, kNoImage, 0},
        {"mnu_T21", QStringLiteral("T21"), L::Submenu, kNoImage, 0},
        {"mnu_T18", QStringLiteral("T18"), L::Submenu, kNoImage, 0},
        {"mnu_TRIPLOIDIE", QStringLiteral("Triploidie"), L::Submenu, kNoImage, 0},
        {"mnu_SLO", QStringLiteral("SLO"), L::Submenu, kNoImage, 0},
        {"mnu_WILLIAMS", QStringLiteral("Syndrome de Williams"), L::Submenu, kNoImage, 0},
        {"Orphanet1", QStringLiteral("CNGOF"), L::Menu, kNoImage, 0},
        {"HELPP1", QStringLiteral("HELPP"), L::Submenu, kNoImage, 0},
        {"RCIU1", QStringLiteral("RCIU"), L::Submenu, kNoImage, 0},
        {"N1", QStringLiteral("-"), L::Submenu, kNoImage, 0},
        {"CAT1", QStringLiteral("CAT"), L::Submenu, kNoImage, 0},
        {"Marqueurs1", QStringLiteral("Marqueurs"), L::Menu, kNoImage, 0},
        {"Marqueuratypique1", QStringLiteral("Marqueur atypique"), L::Submenu, kNoImage, 0},
        {"InfoBiomnis1", QStringLiteral("Info Biomnis"), L::Submenu, kNoImage, 0},
        {"N3", QStringLiteral("&?Aide"), L::Bar, kNoImage, 0},
        {"Aide1", QStringLiteral("Aide"), L::Menu, kNoImage, 0},
        {"N6", QStringLiteral("-"), L::Menu, kNoImage, 0},
        {"Ides1", QStringLiteral("Boîte à &Idées"), L::Menu, 4, kCtrlI},
        {"N9", QStringLiteral("-"), L::Menu, kNoImage, 0},
        {"Apropos1", QStringLiteral("A propos"), L::Menu, kNoImage, 0},
    };
    return tree;
}

int LevelOf(int index)
{
    // The enum's own values, 1 to 3, are the depths compared below.
    return static_cast<int>(Tree()[static_cast<std::size_t>(index)].Level);
}

bool IsWordStart(const QString& text, qsizetype at)
{
    // A word starts at the first character or after any character that is neither letter nor
    // digit: the "H" of "Bêta-HCG" starts a word.
    return at == 0 || !text.at(at - 1).isLetterOrNumber();
}

} // namespace

const std::vector<TMenuItemData>& MenuTree()
{
    return Tree();
}

int MenuItemIndex(const QString& name)
{
    // A linear search; the first entry of that name wins.
    for (std::size_t i = 0; i < Tree().size(); ++i)
        if (name == QLatin1String(Tree()[i].Name))
            return static_cast<int>(i);
    return -1;
}

std::vector<int> MenuChildren(int parent)
{
    const int count = static_cast<int>(Tree().size());
    // The scan stops at the first entry no deeper than the parent and keeps only those exactly one
    // level down. Example: "Profils1" at index 5 is at Bar level, so level is 2; indices 6 to 15
    // qualify, and "Biliographie1" at 16 ends the scan. For -1 every entry is at least Bar level,
    // so the whole table is read.
    const int level = parent < 0 ? static_cast<int>(TMenuLevel::Bar) : LevelOf(parent) + 1;
    std::vector<int> children;
    for (int i = parent + 1; i < count && LevelOf(i) >= level; ++i)
        if (LevelOf(i) == level)
            children.push_back(i);
    return children;
}

bool HasChildren(int index)
{
    const int next = index + 1;
    // Only the next entry is checked: being deeper means it is a child. Index -1 and the last
    // entry both give false.
    return index >= 0 && next < static_cast<int>(Tree().size()) && LevelOf(next) > LevelOf(index);
}

QChar AcceleratorOf(const QString& caption)
{
    // A trailing "&" has no character after it and gives no accelerator. "Boîte à &Idées" gives
    // 'I'; "&?Aide" gives '?'.
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption.at(i) != u'&')
            continue;
        if (caption.at(i + 1) != u'&')
            return caption.at(i + 1).toUpper();
        ++i; // "&&" is a literal ampersand
    }
    return {};
}

QStringList WithAutomaticAccelerators(const QStringList& captions)
{
    // The letters the captions claim themselves are collected first, so an automatic choice never
    // takes one of them, whatever the captions' order.
    QSet<QChar> used;
    for (const QString& caption : captions) {
        const QChar letter = AcceleratorOf(caption);
        if (!letter.isNull())
            used.insert(letter);
    }
    QStringList result = captions;
    for (QString& caption : result) {
        if (caption == QLatin1String("-") || !AcceleratorOf(caption).isNull())
            continue;
        // First choice: a letter that starts a word; then any letter; then any digit.
        const std::array<std::function<bool(qsizetype)>, 3> passes{
            [&](qsizetype i) { return caption.at(i).isLetter() && IsWordStart(caption, i); },
            [&](qsizetype i) { return caption.at(i).isLetter(); },
            [&](qsizetype i) { return caption.at(i).isDigit(); },
        };
        // The three tests are tried in turn, and once a character is chosen the inner loops stop
        // at once, so the first pass that finds a free character decides.
        qsizetype chosen = -1;
        for (const auto& suits : passes)
            for (qsizetype i = 0; i < caption.size() && chosen < 0; ++i)
                if (suits(i) && !used.contains(caption.at(i).toUpper()))
                    chosen = i;
        if (chosen < 0)
            continue;
        // Recorded at once, so later captions of the same list choose another letter. Example:
        // with "&Quitter" claiming Q, "Copier le compte rendu" becomes "&Copier..." and "Imprimer
        // le compte rendu..." becomes "&Imprimer...".
        used.insert(caption.at(chosen).toUpper());
        caption.insert(chosen, u'&');
    }
    return result;
}

QString WithoutAmpersands(QString caption)
{
    // Every "&" goes, both of a "&&" pair included: "&Quitter" gives "Quitter".
    return caption.remove(u'&');
}
