/*
 * Tests the main menu in five parts: the tree read through MenuChildren, HasChildren and
 * MenuItemIndex, the automatic choice of accelerators, the conversion of shortcut codes to key
 * sequences, the bar that BuildMainMenu fills, and the image list. The helpers turn index lists
 * into names or captions and enumerate the tree's levels. Each test that needs a bar builds its
 * own, so the tests share nothing but the tree.
 */
#include "MainMenu.h"
#include "MenuTree.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// Maps indices, as MenuChildren returns them, to each entry's Name read as Latin-1, so a level can
// be compared with a plain list of names.
QStringList Names(const std::vector<int>& items)
{
    QStringList names;
    for (const int i : items)
        names << QString::fromLatin1(MenuTree()[static_cast<std::size_t>(i)].Name);
    return names;
}

// Maps indices to the captions as the tree gives them, before any accelerator is chosen; the
// uniqueness test compares the chosen captions against these.
QStringList Captions(const std::vector<int>& items)
{
    QStringList captions;
    for (const int i : items)
        captions << MenuTree()[static_cast<std::size_t>(i)].Caption;
    return captions;
}

// Every level of the tree: the bar (-1) and each entry that opens a menu.
std::vector<int> Levels()
{
    // The bar is level -1, so it heads the list; each entry with children follows, in tree order.
    std::vector<int> parents{-1};
    for (int i = 0; i < static_cast<int>(MenuTree().size()); ++i)
        if (HasChildren(i))
            parents.push_back(i);
    return parents;
}

} // namespace

// QTest runs the slots in the order they are declared; each _data slot supplies the rows for the
// slot with the same name minus _data.
class TestMenus : public QObject
{
    Q_OBJECT

private slots:
    void treeNestsEntriesByLevel();
    void automaticAccelerators_data();
    void automaticAccelerators();
    void everyLevelOfTheTreeGetsUniqueAccelerators();
    void shortCutCodes_data();
    void shortCutCodes();
    void builtMenuCarriesCaptionsImagesAndShortcuts();
    void barEntriesShowTheirPictureBesideTheirCaption();
    void shortcutsRunTheirEntryFromAnEditWithoutOpeningAMenu();
    void imageListHoldsTwelveDistinctPictures();
};

// MenuChildren must return direct children only, in order: Biliographie1 lists Orphanet1, but not
// Orphanet1's own HELPP1. The leaf checks make sure that the tree's last entries, and those ending
// a submenu, are not taken to open a menu.
void TestMenus::treeNestsEntriesByLevel()
{
    QCOMPARE(Names(MenuChildren(-1)), (QStringList{"Fichiers1", "Profils1", "Biliographie1", "N3"}));
    QCOMPARE(Names(MenuChildren(MenuItemIndex("Biliographie1"))),
             (QStringList{"Orphanet2", "Orphanet1", "Marqueurs1"}));
    QCOMPARE(Names(MenuChildren(MenuItemIndex("Orphanet1"))), (QStringList{"HELPP1", "RCIU1", "N1", "CAT1"}));
    QCOMPARE(Names(MenuChildren(MenuItemIndex("N3"))), (QStringList{"Aide1", "N6", "Ides1", "N9", "Apropos1"}));
    QCOMPARE(Names(MenuChildren(MenuItemIndex("Fichiers1"))),
             (QStringList{"Copierlecompterendu1", "Imprimerlecompterendu1", "N4", "Quitter1"}));
    QCOMPARE(Names(MenuChildren(MenuItemIndex("Profils1"))).size(), 10);
    QVERIFY(MenuChildren(MenuItemIndex("Quitter1")).empty());
    QVERIFY(!HasChildren(MenuItemIndex("InfoBiomnis1"))); // the last entry of its submenu
    QVERIFY(!HasChildren(MenuItemIndex("Apropos1")));     // the last entry of the tree
    QCOMPARE(MenuItemIndex("nothing"), -1);
}

void TestMenus::automaticAccelerators_data()
{
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("given accelerators and separators are kept")
        << QStringList{"&Quitter", "-", "Boîte à &Idées", "-"} << QStringList{"&Quitter", "-", "Boîte à &Idées", "-"};
    // "&Fin" comes after "Fichier", yet F is reserved for it, so Fichier falls back to its next
    // letter, i.
    QTest::newRow("a given letter is not taken again, whatever its place")
        << QStringList{"Fichier", "&Fin"} << QStringList{"F&ichier", "&Fin"};
    QTest::newRow("letters compare without case") << QStringList{"&abc", "Alpha"} << QStringList{"&abc", "A&lpha"};
    // In "Abc Def", A is taken and b comes earlier, but D starts a word, so D is chosen.
    QTest::newRow("a word start is preferred to an earlier letter")
        << QStringList{"&Abc", "Abc Def"} << QStringList{"&Abc", "Abc &Def"};
    // T is taken for T13. "Trisomie 16…" skips the digit word "16" and takes e, which starts "en".
    // "T21" has no free letter, so it takes the digit 2.
    QTest::newRow("a letter is preferred to a digit") << QStringList{"T13", "Trisomie 16 en mosaique", "T21"}
                                                      << QStringList{"&T13", "Trisomie 16 &en mosaique", "T&21"};
    QTest::newRow("accented letters count as letters")
        << QStringList{"&Editer", "Éditer"} << QStringList{"&Editer", "&Éditer"};
    QTest::newRow("a doubled ampersand is a plain character") << QStringList{"A && B"} << QStringList{"&A && B"};
    // A and B are both taken and the captions hold nothing else, so they stay as they are.
    QTest::newRow("no free character leaves the caption as it is")
        << QStringList{"&A", "&B", "AB", "BA"} << QStringList{"&A", "&B", "AB", "BA"};
    // Traced: "MFIU" loses M to the entry above it and takes F. "RCIU,T18,T13, TRIPLOIDIE" finds R
    // and T taken and takes C.
    QTest::newRow("the profiles menu") << QStringList{"&Initialiser les curseurs",
                                                      "-",
                                                      "DFTN, Rein, Paroi Abdo",
                                                      "T21",
                                                      "RCIU, T18,T13",
                                                      "HTA, TRIPLOIDIE",
                                                      "MFIU, RCIU, MAP, TRIPLOIDIE, GG",
                                                      "MFIU",
                                                      "RCIU,T18,T13, TRIPLOIDIE",
                                                      "SLO"}
                                       << QStringList{"&Initialiser les curseurs",
                                                      "-",
                                                      "&DFTN, Rein, Paroi Abdo",
                                                      "&T21",
                                                      "&RCIU, T18,T13",
                                                      "&HTA, TRIPLOIDIE",
                                                      "&MFIU, RCIU, MAP, TRIPLOIDIE, GG",
                                                      "M&FIU",
                                                      "R&CIU,T18,T13, TRIPLOIDIE",
                                                      "&SLO"};
}

// The function is applied to one level's caption list at a time; accelerators only need to differ
// within that list.
void TestMenus::automaticAccelerators()
{
    QFETCH(QStringList, captions);
    QFETCH(QStringList, expected);
    QCOMPARE(WithAutomaticAccelerators(captions), expected);
}

// Runs over the real tree rather than chosen rows. Every caption that is not a separator must end
// up with an accelerator, none repeated within its level. Stripped of its ampersands, each chosen
// caption must equal the one given, so the choice only inserts an "&".
void TestMenus::everyLevelOfTheTreeGetsUniqueAccelerators()
{
    for (const int parent : Levels()) {
        const QStringList original = Captions(MenuChildren(parent));
        const QStringList captions = WithAutomaticAccelerators(original);
        QSet<QChar> letters;
        for (qsizetype k = 0; k < captions.size(); ++k) {
            if (captions[k] == QLatin1String("-"))
                continue;
            const QChar letter = AcceleratorOf(captions[k]);
            QVERIFY2(!letter.isNull(), qPrintable(captions[k]));
            QVERIFY2(!letters.contains(letter), qPrintable(captions[k]));
            letters.insert(letter);
            // Read back without its "&", the caption is the one given.
            QCOMPARE(WithoutAmpersands(captions[k]), WithoutAmpersands(original[k]));
        }
    }
}

// Codes are given either as literal integers or built from scShift, scAlt and scCtrl. A code with
// a modifier but no key it stands for must give an empty sequence.
void TestMenus::shortCutCodes_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QKeySequence>("expected");
    QTest::newRow("Ctrl+Q") << 16465 << QKeySequence(Qt::CTRL | Qt::Key_Q);
    QTest::newRow("Ctrl+I") << 16457 << QKeySequence(Qt::CTRL | Qt::Key_I);
    QTest::newRow("Shift+Alt+5") << (scShift | scAlt | '5') << QKeySequence(Qt::SHIFT | Qt::ALT | Qt::Key_5);
    QTest::newRow("Alt+Down, the drop-down's key") << 32808 << QKeySequence(Qt::ALT | Qt::Key_Down);
    QTest::newRow("F4") << 0x73 << QKeySequence(Qt::Key_F4);
    QTest::newRow("none") << 0 << QKeySequence();
    QTest::newRow("a code that stands for no key") << (scCtrl | 0xFF) << QKeySequence();
}

// Converts the code to a sequence; the reverse check below runs only when a key is expected, since
// an empty sequence has no first key to read back.
void TestMenus::shortCutCodes()
{
    QFETCH(int, code);
    QFETCH(QKeySequence, expected);
    const QKeySequence sequence = ShortCutToKeySequence(static_cast<TShortCut>(code));
    QCOMPARE(sequence, expected);
    // Both ways: the key the sequence names gives the code back.
    if (!expected.isEmpty())
        QCOMPARE(ShortCutOfKey(expected[0].key(), expected[0].keyboardModifiers()), static_cast<TShortCut>(code));
}

// Builds into a bare QMenuBar and gets one action per tree entry, keyed by Name. Matching the
// tree's size means no entry is dropped and no two share a name.
void TestMenus::builtMenuCarriesCaptionsImagesAndShortcuts()
{
    QMenuBar bar;
    const QHash<QString, QAction*> actions = BuildMainMenu(bar);
    QCOMPARE(actions.size(), qsizetype(MenuTree().size()));

    // The bar's menus in order, with the accelerators chosen for them.
    QStringList barCaptions;
    for (QAction* action : bar.actions())
        barCaptions << action->text();
    QCOMPARE(barCaptions, (QStringList{"&Fichiers", "&Profils", "&Bibliographie", "&?Aide"}));

    // A caption without its own "&" reads back with one; the profiles strip it again.
    QCOMPARE(actions["T21"]->text(), QStringLiteral("&T21"));
    // Stripping the ampersands restores the tree caption exactly, commas and spaces included.
    QCOMPARE(WithoutAmpersands(actions["RCIUT18T13TRIPLOIDIE1"]->text()), QStringLiteral("RCIU,T18,T13, TRIPLOIDIE"));
    QCOMPARE(actions["mnu_T21"]->text(), QStringLiteral("T&21"));
    QVERIFY(actions["N2"]->isSeparator());
    QCOMPARE(actions["Orphanet2"]->menu()->actions().size(), 9);
    QCOMPARE(actions["Orphanet2"]->objectName(), QStringLiteral("Orphanet2"));

    // An icon is set exactly when the entry names an image. Every entry starts enabled and not
    // checkable.
    for (const TMenuItemData& item : MenuTree()) {
        QAction* action = actions.value(QString::fromLatin1(item.Name));
        QVERIFY2(action, item.Name);
        QCOMPARE(action->icon().isNull(), item.ImageIndex == kNoImage);
        QVERIFY(action->isEnabled() && !action->isCheckable());
    }
    QCOMPARE(actions["Copierlecompterendu1"]->text(), QStringLiteral("&Copier le compte rendu"));
    QCOMPARE(actions["Copierlecompterendu1"]->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    QCOMPARE(actions["Imprimerlecompterendu1"]->text(), QStringLiteral("&Imprimer le compte rendu..."));
    QCOMPARE(actions["Imprimerlecompterendu1"]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
    QCOMPARE(actions["Quitter1"]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    QCOMPARE(actions["Ides1"]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_I));
    QCOMPARE(actions["Apropos1"]->shortcut(), QKeySequence());
    // The bar's "&Fichiers" shows image 7.
    QCOMPARE(actions["Fichiers1"]->icon().pixmap(16).toImage(), MenuImages()[7].pixmap(16).toImage());
}

// Renders the bar offscreen and checks two bar entries pixel by pixel. Logical coordinates are
// scaled by the shot's devicePixelRatio before each pixel is read, so the test also holds on
// high-DPI screens.
void TestMenus::barEntriesShowTheirPictureBesideTheirCaption()
{
    QMenuBar bar;
    const QHash<QString, QAction*> actions = BuildMainMenu(bar);
    bar.resize(600, bar.sizeHint().height());
    const QImage shot = bar.grab().toImage();
    const qreal ratio = shot.devicePixelRatio();
    for (const char* name : {"Fichiers1", "Profils1"}) {
        QAction* action = actions[name];
        const QRect item = bar.actionGeometry(action);
        // TextShowMnemonic measures the caption with its "&" shown as an underline rather than as
        // a character, matching how the bar draws it.
        const int textWidth = bar.fontMetrics().size(Qt::TextShowMnemonic, action->text()).width();
        QVERIFY2(item.width() >= 16 + textWidth, name); // room for both, nothing clipped

        // A pixel from the middle of the picture, and dark caption pixels right of the picture.
        const QImage image = action->icon().pixmap(16).toImage();
        QHash<QRgb, int> opaque;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                if (qAlpha(image.pixel(x, y)) == 255)
                    ++opaque[image.pixel(x, y)];
        QVERIFY(!opaque.isEmpty());
        // The colour shared by the most fully opaque pixels serves as the mark that must appear
        // somewhere in the entry's rectangle.
        const QRgb mark = std::max_element(opaque.keyValueBegin(), opaque.keyValueEnd(), [](auto a, auto b) {
                              return a.second < b.second;
                          })->first;
        bool picture = false, caption = false;
        for (int y = item.top(); y <= item.bottom(); ++y)
            for (int x = item.left(); x <= item.right(); ++x) {
                const QRgb pixel = shot.pixel(QPoint(x, y) * ratio);
                picture = picture || pixel == mark;
                // Picture and caption are assumed centred together. Example: an item 100 wide with
                // 60 of text starts its content (100-16-60)/2 = 12 in, so the caption area begins
                // past left+29, the 16-pixel picture plus one pixel of gap.
                const bool rightOfPicture = x > item.left() + (item.width() - 16 - textWidth) / 2 + 17;
                caption = caption || (rightOfPicture && qGray(pixel) < 80);
            }
        QVERIFY2(picture, name);
        QVERIFY2(caption, name);
    }
}

// Builds a real window with the focus in a QLineEdit, the situation in which a text field would
// otherwise swallow the keys.
void TestMenus::shortcutsRunTheirEntryFromAnEditWithoutOpeningAMenu()
{
    QWidget window;
    auto* bar = new QMenuBar(&window);
    auto* edit = new QLineEdit(&window);
    auto* layout = new QVBoxLayout(&window);
    layout->setMenuBar(bar);
    layout->addWidget(edit);
    const QHash<QString, QAction*> actions = BuildMainMenu(*bar);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());

    QSignalSpy quit(actions["Quitter1"], &QAction::triggered);
    QSignalSpy ideas(actions["Ides1"], &QAction::triggered);
    QSignalSpy copy(actions["Copierlecompterendu1"], &QAction::triggered);
    QSignalSpy print(actions["Imprimerlecompterendu1"], &QAction::triggered);
    // keyClick delivers synchronously, so each spy's count can be checked right after the key.
    QTest::keyClick(edit, Qt::Key_I, Qt::ControlModifier);
    QCOMPARE(ideas.count(), 1);
    QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(copy.count(), 1);
    QTest::keyClick(edit, Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(print.count(), 1);
    QCOMPARE(quit.count(), 0);
    QCOMPARE(QApplication::activePopupWidget(), nullptr);
    // Ctrl+Q comes last and its spy is checked first at zero, which proves the earlier keys did
    // not trigger quitting.
    QTest::keyClick(edit, Qt::Key_Q, Qt::ControlModifier);
    QCOMPARE(quit.count(), 1);
    QCOMPARE(edit->text(), QString()); // the keys went to the shortcuts, not into the edit
}

// Every image must be 16×16, have at least one fully transparent pixel, and differ from every
// image before it; QImage equality compares the pixels.
void TestMenus::imageListHoldsTwelveDistinctPictures()
{
    const QList<QIcon> images = MenuImages();
    QCOMPARE(images.size(), 12);
    QList<QImage> pictures;
    for (const QIcon& icon : images) {
        const QImage picture = icon.pixmap(16).toImage();
        QCOMPARE(picture.size(), QSize(16, 16));
        // Drawn over a transparent ground: some pixels let the menu show through.
        bool seeThrough = false;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                seeThrough = seeThrough || qAlpha(picture.pixel(x, y)) == 0;
        QVERIFY(seeThrough);
        QVERIFY(!pictures.contains(picture));
        pictures << picture;
    }
}

// QTEST_MAIN creates the QApplication that the widget tests need and runs every slot.
QTEST_MAIN(TestMenus)
#include "tst_menus.moc"
