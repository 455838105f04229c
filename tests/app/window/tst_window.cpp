/*
 * Tests the main window that CreateMainWindow builds, one fresh window per test. init shows and
 * activates the window, sends error reports into FReports and records opened addresses in a
 * TUrlRecorder. cleanup undoes these steps. Each test drives the window through menu entries
 * (Choose), key, mouse and event calls, then compares a StateOf snapshot or single components with
 * expected values. A French locale is set once before any test, and main points the desktop lookup
 * at an empty directory before the application object exists.
 */
#include "Application.h"
#include "FormatSettings.h"
#include "ReferenceDocuments.h"
#include "SerolisApplication.h"
#include "UrlRecorder.h"
#include "WindowProbe.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenuBar>
#include <QScreen>
#include <QTemporaryDir>
#include <QToolTip>
#include <memory>

namespace {

// Caption colours the tests expect an input panel to take for each rating of its value, compared
// with TWindowState::CaptionColors and single panels.
constexpr TColor kNormal = 0xFF000002u;
constexpr TColor kHigh = 0x0000FFu;
constexpr TColor kLow = 0x0080FFu;
constexpr TColor kVeryLow = 0x000000u;

// Fixed start of the about box text; the about tests append the expected formatted file date to
// it.
const QString kAboutSentence = QStringLiteral(
    "Aide à la mémorisation de profils sérologiques à risque par l'utilisation du Triplo-Test\n\n"
    "Dernière compilation : ");

// Rectangle of widget in the coordinates of ancestor: the origin is mapped and the size is kept.
// mapTo needs ancestor to be in the widget's parent chain.
QRect BoundsIn(const QWidget* widget, const QWidget* ancestor)
{
    return QRect(widget->mapTo(ancestor, QPoint(0, 0)), widget->size());
}

} // namespace

// Qt Test runs every private slot as a test, with init before each one and cleanup after it, so no
// test sees the state another one left.
class TestWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void startsAsDesignedBeforeAnyChange();
    void windowIsFixedCentredAndHasOnlyACloseButton();
    void faceColourAroundTheGradientIsFivePixelsWide();
    void componentsSitWhereTheLayoutPutsThem_data();
    void componentsSitWhereTheLayoutPutsThem();
    void tabGoesDownTheLeftColumn();
    void profileShowsItsAlertsAndFindings_data();
    void profileShowsItsAlertsAndFindings();
    void sloTwiceKeepsItsValueOffTheGridAndOpensItsDocumentEachTime();
    void resetToDefaultsAfterAProfile();
    void panelButtonsResetAndInform();
    void typedValueIsCoupledToTheSlider();
    void documentEntriesOpenTheirAddressAndChangeNothing();
    void shortcutsWorkFromAnEdit();
    void malformationFindingHotTracksAndItsClickChangesNothing();
    void noTooltipIsShown();
    void aboutBoxShowsTheProgramFileDate_data();
    void aboutBoxShowsTheProgramFileDate();
    void aboutBoxWithoutAFileDateReportsTheError();
    void ctrlQEndsTheMessageLoopFromAnEdit();

private:
    // Triggers a menu entry by its object name. If the entry is missing, QVERIFY records the
    // failure and returns from this helper only, so the calling test goes on.
    void Choose(const char* entry)
    {
        // value() gives null for an unknown key without inserting one, which operator[] on the
        // next line would do.
        QVERIFY(F->MenuEntries.value(QLatin1String(entry)));
        F->MenuEntries[entry]->trigger();
    }

    // The window under test, rebuilt by init for each test.
    std::unique_ptr<TForm1> F;
    // Collects every address the window asks to open, so tests can compare them without starting a
    // browser.
    std::unique_ptr<TUrlRecorder> FUrls;
    // Every text the error display received during the current test, in order.
    QStringList FReports;
    // The display that was active before init replaced it; cleanup puts it back.
    Application::TErrorDisplay FPreviousDisplay;
};

void TestWindow::initTestCase()
{
    // A French locale gives the decimal comma seen in the edits ("2,5") and the day/month order of
    // the about box date.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    Locale::SetFormatSettings(NumberText::FrenchFormatSettings());
}

void TestWindow::init()
{
    FReports.clear();
    // SetErrorDisplay returns the display it replaces, which is kept so that cleanup can restore
    // it.
    FPreviousDisplay = Application::SetErrorDisplay([this](const QString& text) { FReports << text; });
    FUrls = std::make_unique<TUrlRecorder>();
    F = CreateMainWindow();
    F->show();
    F->activateWindow();
    // The focus and keyboard checks need the window to be the active one before the test starts.
    QVERIFY(QTest::qWaitForWindowActive(F.get()));
}

void TestWindow::cleanup()
{
    // Teardown runs in the reverse order of init: window, then recorder, then error display.
    F.reset();
    FUrls.reset();
    Application::SetErrorDisplay(FPreviousDisplay);
}

void TestWindow::startsAsDesignedBeforeAnyChange()
{
    // The state before any menu entry or input has run.
    const TWindowState s = StateOf(*F);
    QCOMPARE(s.Title, kFormCaption);
    QCOMPARE(s.EditTexts, QStringList(4, QString()));
    // Only the triple-test slider holds its value as it is; the other three sliders hold tenths,
    // so 10 stands for the edit value 1, and 25 for "2,5" as typedValueIsCoupledToTheSlider shows.
    QCOMPARE(s.SliderPositions, (QList<int>{500, 10, 10, 10}));
    QCOMPARE(s.CaptionColors, QList<TColor>(8, clBlue));
    QCOMPARE(s.Findings, (QStringList{"Dgic", "CAT", "Dgic", "CAT", "Dgic", "CAT", "Dgic", "CAT"}));
    QVERIFY2(s.LampsBlinking.isEmpty() && s.LampsUnlit.isEmpty(), qPrintable(Describe(s)));
    for (TLED* led : AllLamps(*F))
        QCOMPARE(led->ColorOn(), clLime);
    QCOMPARE(F->led_fauxpo->ColorOff(), TColor(0x4080FF));
    QCOMPARE(F->led_chromo->ColorOff(), clRed);
    QCOMPARE(F->led_fauxpo->Interval(), 1500u);
    QCOMPARE(F->led_patho->Interval(), 500u);
    QCOMPARE(F->led_hcg1->Interval(), 200u);
    QCOMPARE(F->panel_triplo->CaptionFontColor(), TColor(0x80FFFF));
    QCOMPARE(F->panel_fauxpo->CaptionFontColor(), TColor(0xFFFF80));
    QCOMPARE(F->panel_patho->CaptionFontColor(), clWhite);
    QCOMPARE(F->panel_afp->Buttons(), (TCapBtnStyles{capClose, capHelp}));
    QVERIFY(F->panel_fauxpo->Buttons().Empty());
    QCOMPARE(F->panel_fauxpo->Color(), clInfoBk);
    // Focus starts on panel_hcg; tabGoesDownTheLeftColumn relies on this starting point.
    QCOMPARE(QApplication::focusWidget(), F->panel_hcg);
}

void TestWindow::windowIsFixedCentredAndHasOnlyACloseButton()
{
    // Only the close button hint is allowed, and equal minimum and maximum sizes make the window
    // non-resizable.
    const Qt::WindowFlags flags = F->windowFlags();
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(flags & Qt::CustomizeWindowHint);
    QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QCOMPARE(F->windowType(), Qt::Window);
    QCOMPARE(F->minimumSize(), F->maximumSize());
    // The client area lies below the menu bar, inside a 2-pixel border.
    QCOMPARE(BoundsIn(F->ClientArea, F.get()), QRect(2, F->MainMenu1->height() + 2, 627, 486));
    // 627 + 4 wide and 486 + 4 plus the menu bar high: the client area with 2 pixels of border on
    // each side.
    QCOMPARE(F->size(), QSize(627 + 4, 486 + 4 + F->MainMenu1->height()));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QCOMPARE(F->frameGeometry().center().x(), screen.center().x());
    // Horizontal centring must be exact, while vertically one pixel of difference either way is
    // accepted.
    QVERIFY(qAbs(F->frameGeometry().center().y() - screen.center().y()) <= 1);
    QCOMPARE(QFontInfo(F->font()).family(), QStringLiteral("Liberation Sans"));
    QCOMPARE(F->font().pixelSize(), 11);
}

// The 2-pixel border and the gradient's 3-pixel margin: five pixels of the face colour between
// the frame (or the menu bar) and the gradient, on every side.
void TestWindow::faceColourAroundTheGradientIsFivePixelsWide()
{
    // Samples the rendered window: from the first pixel inside each edge, five pixels must have
    // the face colour and the sixth must not.
    const QImage window = F->grab().toImage();
    const QColor face = ToQColor(clBtnFace);
    const int top = F->MainMenu1->height();
    const int w = window.width(), h = window.height();
    // Middle of the part below the menu bar, where the left and right samples are taken; the top
    // and bottom samples use x = 20.
    const int midY = top + (h - top) / 2;
    const struct {
        const char* Side;
        QPoint Edge; // the first pixel below the frame or the menu bar
        QPoint Step; // inwards
    } sides[] = {
        {"left", {0, midY}, {1, 0}},
        {"right", {w - 1, midY}, {-1, 0}},
        {"top", {20, top}, {0, 1}},
        {"bottom", {20, h - 1}, {0, -1}},
    };
    for (const auto& side : sides) {
        for (int i = 0; i < 5; ++i)
            QVERIFY2(window.pixelColor(side.Edge + i * side.Step) == face,
                     qPrintable(QStringLiteral("%1: pixel %2 is not the face colour").arg(side.Side).arg(i)));
        QVERIFY2(window.pixelColor(side.Edge + 5 * side.Step) != face,
                 qPrintable(QStringLiteral("%1: the gradient does not start at pixel 5").arg(side.Side)));
    }
}

// Each row names a widget and its expected rectangle in ClientArea coordinates.
void TestWindow::componentsSitWhereTheLayoutPutsThem_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("bounds"); // in the client area

    // Columns: Panel_haut at (40, 47), 12 px of border, 6 px in each column.
    QTest::newRow("gradient fills the client less 3 px") << "Gradient1" << QRect(3, 3, 621, 480);
    QTest::newRow("Panel_haut stays where it was put") << "Panel_haut" << QRect(40, 47, 551, 400);
    // 52 = 40 + 12 of border; the right column starts at 300 = 52 + 248, right where the left one
    // ends.
    QTest::newRow("left column") << "Panel_left" << QRect(52, 59, 248, 376);
    QTest::newRow("right column") << "Panel_right" << QRect(300, 59, 279, 376);
    // 58 = 52 + 6 inside the column; each panel below starts 88 pixels lower: 65, 153, 241, 329.
    QTest::newRow("panel_triplo first") << "panel_triplo" << QRect(58, 65, 236, 88);
    QTest::newRow("panel_afp") << "panel_afp" << QRect(58, 153, 236, 88);
    QTest::newRow("panel_hcg") << "panel_hcg" << QRect(58, 241, 236, 88);
    QTest::newRow("panel_E3 shorter") << "panel_E3" << QRect(58, 329, 236, 83);
    QTest::newRow("panel_fauxpo") << "panel_fauxpo" << QRect(306, 65, 267, 88);
    QTest::newRow("panel_patho shorter") << "panel_patho" << QRect(306, 329, 267, 83);
    // Inside an input panel: 3 px frame, child area from (1, 24) in the client.
    QTest::newRow("slider on top") << "Track_afp" << QRect(58 + 4, 153 + 27, 228, 28);
    QTest::newRow("strip takes the rest") << "Panel1_afp" << QRect(58 + 4, 153 + 55, 228, 29);
    QTest::newRow("estriol strip") << "Panel6" << QRect(58 + 4, 329 + 55, 228, 24);
    QTest::newRow("low lamp at the strip's left") << "led_afp1" << QRect(62 + 3, 208 + 3, 17, 23);
    // 62 + 228 − 3 − 17 = 270: the high lamp's right edge sits 3 pixels inside the strip's right
    // edge.
    QTest::newRow("high lamp at the strip's right") << "led_afp" << QRect(62 + 228 - 3 - 17, 208 + 3, 17, 23);
    QTest::newRow("edit between the lamps") << "edit_afp" << QRect(62 + 22, 208 + 1, 184, 27);
    // Without a high lamp the edit runs to 84 + 205 = 289, one pixel short of the strip's right
    // edge at 290.
    QTest::newRow("triple-test edit without high lamp") << "edit_triplo" << QRect(62 + 22, 65 + 55 + 1, 205, 27);
    // Inside a result panel: labels 259 px wide, the lamp over the bar's right end.
    QTest::newRow("finding label on top") << "label_chromo" << QRect(306 + 4, 153 + 27, 259, 15);
    // 306 + 4 + 259 − 17 = 552: the lamp's right edge meets the label's right edge.
    QTest::newRow("result lamp over the bar") << "led_chromo" << QRect(306 + 3 + 1 + 259 - 17, 153 + 4, 17, 17);
}

void TestWindow::componentsSitWhereTheLayoutPutsThem()
{
    QFETCH(QString, name);
    QFETCH(QRect, bounds);
    auto* widget = F->findChild<QWidget*>(name);
    QVERIFY(widget);
    QRect actual = BoundsIn(widget, F->ClientArea);
    // Label heights follow the font's metrics, so only their position and width are checked.
    if (name.startsWith(QLatin1String("label_")))
        actual.setHeight(bounds.height()); // one line of the font, whatever its exact height
    QCOMPARE(actual, bounds);
}

// Each Tab press records the name of the new focus widget, or an empty string if nothing has
// focus. The twelfth press must bring focus back to panel_hcg, so the cycle holds exactly these
// twelve widgets.
void TestWindow::tabGoesDownTheLeftColumn()
{
    const QStringList expected{"Track_hcg", "edit_hcg", "panel_afp",    "edit_afp",     "Track_afp",   "panel_E3",
                               "Track_E3",  "edit_E3",  "panel_triplo", "Track_triplo", "edit_triplo", "panel_hcg"};
    QStringList visited;
    for (qsizetype i = 0; i < expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString());
    }
    QCOMPARE(visited, expected);
}

// One row per profile menu entry: its window caption, the four edit texts, the eight caption
// colours, the eight finding and action texts, and the lamps that blink.
void TestWindow::profileShowsItsAlertsAndFindings_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("edits");
    QTest::addColumn<QList<TColor>>("alerts");
    QTest::addColumn<QStringList>("findings");
    QTest::addColumn<QStringList>("blinking");

    // The four input panels change colour with their values; the four result panels keep clBlue in
    // every row.
    auto alerts = [](TColor t, TColor a, TColor h, TColor e) {
        return QList<TColor>{t, a, h, e, clBlue, clBlue, clBlue, clBlue};
    };
    // clang-format off
    QTest::newRow("DFTN") << "Spina1" << "DFTN, Rein, Paroi Abdo" << QStringList{"700", "2,5", "1", "1"}
                          << alerts(kNormal, kHigh, kNormal, kNormal)
                          << QStringList{"Métrorragies", "", "", "", "Spina, Anencéphalie, Laparoschosis, Omphalocèle",
                                         // clang-format on
                                         "Contrôle écho, Crâne, Rachis, Ombilic, Reins", "", ""}
                          << QStringList{"led_afp", "led_fauxpo", "led_malfo"};
    // clang-format off
    QTest::newRow("T21") << "T21" << "T21" << QStringList{"100", "0,5", "2", "1"}
                         << alerts(kLow, kLow, kHigh, kNormal)
                         << QStringList{"Déficit congénital en AFP", "Pas de conséquence foetale", "T21", "Caryotype",
                                        // clang-format on
                                        "Syndrôme de Williams", "Echo Cardio", "", ""}
                         << QStringList{"led_triplo", "led_afp1", "led_hcg", "led_fauxpo", "led_chromo", "led_malfo"};
    // clang-format off
    QTest::newRow("RCIU, T18,T13") << "RCIUT18T131" << "RCIU, T18,T13" << QStringList{"700", "1", "0,2", "1"}
                                   << alerts(kNormal, kNormal, kVeryLow, kNormal)
                                   << QStringList{"", "", "T18,T13,Triploidie", "Caryotype", "", "", "RCIU",
                                                  // clang-format on
                                                  "Echographie, Biométrie, Dopplers"}
                                   << QStringList{"led_hcg1", "led_chromo", "led_patho"};
    // clang-format off
    QTest::newRow("HTA") << "HTARCIU1" << "HTA, TRIPLOIDIE" << QStringList{"700", "1", "2,5", "1"}
                         << alerts(kNormal, kNormal, kHigh, kNormal)
                         << QStringList{"Jumeaux, Ins.Rénale Mater.", "Echographie, Biologie",
                                        // clang-format on
                                        "Triploidie, Turner (45 X0), Placenta (T16)", "Caryotype", "Môle",
                                        "Echographie", "HTA,HELLP,LUPUS",
                                        "Echographie, Biométrie, Dopplers Art.U, Biologie"}
                         << QStringList{"led_hcg", "led_fauxpo", "led_chromo", "led_malfo", "led_patho"};
    // clang-format off
    QTest::newRow("MFIU, RCIU, MAP") << "MFIURCIUMAPTRIPLOIDIEGG1" << "MFIU, RCIU, MAP, TRIPLOIDIE, GG"
                                     << QStringList{"700", "2,5", "2", "1"} << alerts(kNormal, kHigh, kHigh, kNormal)
                                     << QStringList{"Gémellaire", "Echographie", "Triploidie, T13", "Caryotype", "", "",
                                                    // clang-format on
                                                    "MFIU, RCIU, MPA, Oligoamnios", "Echographie"}
                                     << QStringList{"led_afp", "led_hcg", "led_fauxpo", "led_chromo", "led_patho"};
    // clang-format off
    QTest::newRow("MFIU") << "MFIU1" << "MFIU" << QStringList{"700", "2,5", "0,5", "1"}
                          << alerts(kNormal, kHigh, kLow, kNormal)
                          << QStringList{"", "", "", "", "", "", "Mort Foetale in Utéro (MFIU)", "Echographie"}
                          << QStringList{"led_afp", "led_hcg1", "led_patho"};
    // clang-format off
    QTest::newRow("RCIU,T18,T13, TRIPLOIDIE") << "RCIUT18T13TRIPLOIDIE1" << "RCIU,T18,T13, TRIPLOIDIE"
                                              << QStringList{"700", "0,5", "0,5", "1"} << alerts(kNormal, kLow, kLow, kNormal)
                                              << QStringList{"", "", "*T18* T13, Triploidie", "Caryotype", "", "", "RCIU",
                       // clang-format on
                       // clang-format on
                       "Echographie, Biométrie, Doppler"}
        << QStringList{"led_afp1", "led_hcg1", "led_chromo", "led_patho"};
    // clang-format off
    QTest::newRow("SLO: 0.14 lands on the slider's 0.1") << "SLO1" << "SLO" << QStringList{"700", "1", "1", "0,1"}
                                                         << alerts(kNormal, kNormal, kNormal, kLow)
                                                         << QStringList{"", "", "Ichtyose X", "", "Syndrome de Smith-Lemli-Opitz (SLO)",
                       // clang-format on
                       "Echographie", "", ""}
        << QStringList{"led_e31", "led_chromo", "led_malfo"};
}

void TestWindow::profileShowsItsAlertsAndFindings()
{
    QFETCH(QString, entry);
    QFETCH(QString, caption);
    QFETCH(QStringList, edits);
    QFETCH(QList<TColor>, alerts);
    QFETCH(QStringList, findings);
    QFETCH(QStringList, blinking);

    // The menu gave the entry an accelerator of its own; the window caption comes without it.
    QVERIFY(F->MenuEntries[entry]->text().contains(u'&'));
    // Object names of the entries are plain ASCII, so the Latin-1 conversion keeps them unchanged.
    Choose(entry.toLatin1().constData());
    const TWindowState s = StateOf(*F);
    QCOMPARE(s.Title, caption);
    QCOMPARE(s.EditTexts, edits);
    QCOMPARE(s.CaptionColors, alerts);
    QCOMPARE(s.Findings, findings);
    // StateOf lists lamps in AllLamps order, while the rows list them in any order; sorting both
    // sides compares them as sets.
    QStringList sortedBlinking = s.LampsBlinking;
    sortedBlinking.sort();
    blinking.sort();
    QCOMPARE(sortedBlinking, blinking);
    QVERIFY2(s.LampsUnlit.isEmpty(), qPrintable(Describe(s))); // a blink restarts from the lit state

    // Among these rows, only the SLO entry also opens a reference document, and it must be the one
    // registered for mnu_SLO.
    const bool opensDocument = entry == QLatin1String("SLO1");
    QCOMPARE(FUrls->Urls.size(), opensDocument ? 1 : 0);
    if (opensDocument)
        QCOMPARE(FUrls->Urls[0].toEncoded(), QByteArray(FindReferenceDocument(QStringLiteral("mnu_SLO"))->Address));
}

// The first SLO run moves the estriol slider from 10 to 1, and the slider writes "0,1" back into
// the edit. The second run finds the slider already at 1, so no write-back happens and "0,14"
// stays in the edit.
void TestWindow::sloTwiceKeepsItsValueOffTheGridAndOpensItsDocumentEachTime()
{
    Choose("SLO1");
    QCOMPARE(F->edit_E3->text(), QStringLiteral("0,1"));
    Choose("SLO1");
    // The slider already stands at 1: the second 0.14 stays as it is, and is still low.
    QCOMPARE(F->edit_E3->text(), QStringLiteral("0,14"));
    QCOMPARE(F->Track_E3->value(), 1);
    QCOMPARE(F->panel_E3->CaptionColor(), kLow);
    QCOMPARE(F->label_malfo->Caption(), QStringLiteral("Syndrome de Smith-Lemli-Opitz (SLO)"));
    QCOMPARE(FUrls->Urls.size(), 2);
    // Both runs must open the same address.
    QCOMPARE(FUrls->Urls[1], FUrls->Urls[0]);

    // "T21" after it: the last interpretation sees all four new values.
    Choose("T21");
    QCOMPARE(StateOf(*F).EditTexts, (QStringList{"100", "0,5", "2", "1"}));
    QCOMPARE(F->label_chromo->Caption(), QStringLiteral("T21"));
    QCOMPARE(F->panel_E3->CaptionColor(), kNormal);
    // With estriol back at 1 MoM, its low lamp stops blinking.
    QVERIFY(!F->led_e31->Active());
}

void TestWindow::resetToDefaultsAfterAProfile()
{
    Choose("T21");
    // The closer must exist before the entry runs: the box is modal, so Choose returns only after
    // the closer's timer has closed it from inside the box's own event loop.
    TBoxCloser closer;
    Choose("InitialiserlesMoM1");
    QCOMPARE(closer.Boxes.size(), 1);
    QCOMPARE(closer.Boxes[0].Title, QStringLiteral("Informations"));
    QCOMPARE(closer.Boxes[0].Text, QStringLiteral("Curseurs placés à leurs valeurs par défaut!"));
    QCOMPARE(closer.Boxes[0].Icon, QMessageBox::Information);
    QCOMPARE(closer.Boxes[0].Buttons.size(), 1);
    const TWindowState s = StateOf(*F);
    QCOMPARE(s.Title, QStringLiteral("MoM"));
    QCOMPARE(s.EditTexts, (QStringList{"700", "1", "1", "1"}));
    // The reset puts the triple-test slider at 700, not at the 500 the window starts with.
    QCOMPARE(s.SliderPositions, (QList<int>{700, 10, 10, 10}));
    // Only the four input captions are checked after the reset.
    QCOMPARE(s.CaptionColors.mid(0, 4), QList<TColor>(4, kNormal));
    QCOMPARE(s.Findings, (QStringList{"...", "", "", "", "", "", "", ""}));
    QCOMPARE(s.LampsBlinking, QStringList{"led_fauxpo"});
}

void TestWindow::panelButtonsResetAndInform()
{
    Choose("T21");
    // The close button of one input panel resets that panel alone: the triple test goes back to
    // 700 and is judged normal again.
    QTest::mouseClick(F->panel_triplo->Button(capClose), Qt::LeftButton);
    QCOMPARE(F->edit_triplo->text(), QStringLiteral("700"));
    QCOMPARE(F->panel_triplo->CaptionColor(), kNormal);
    QCOMPARE(F->edit_afp->text(), QStringLiteral("0,5")); // the other panels keep their values

    TBoxCloser closer;
    const TWindowState before = StateOf(*F);
    QTest::mouseClick(F->panel_hcg->Button(capHelp), Qt::LeftButton);
    QCOMPARE(closer.Boxes.size(), 1);
    QCOMPARE(closer.Boxes[0].Title, QStringLiteral("Bêta-HCG"));
    QCOMPARE(closer.Boxes[0].Icon, QMessageBox::Information);
    const QStringList lines = closer.Boxes[0].Text.split(u'\n');
    QCOMPARE(lines.size(), 9);
    QCOMPARE(lines[1], QStringLiteral("NOM: Fraction bêta de l'Hormone Gonadotrophine Chorionique"));
    QCOMPARE(lines[8], QStringLiteral("NORMES: 0,5 - 2 MoM"));
    QCOMPARE(StateOf(*F), before);
}

void TestWindow::typedValueIsCoupledToTheSlider()
{
    F->edit_E3->setFocus();
    // The slider follows what is typed, and nothing writes back into the text: a first 0 moves
    // the slider from 1 MoM to 0 and stays "0", judged as 0.
    QTest::keyClick(F->edit_E3, Qt::Key_0);
    QCOMPARE(F->edit_E3->text(), QStringLiteral("0"));
    QCOMPARE(F->Track_E3->value(), 0);
    QCOMPARE(F->panel_E3->CaptionColor(), kLow);
    // 0,14 moves the slider to 1 and stays 0,14: a very low estriol.
    QTest::keyClicks(F->edit_E3, QStringLiteral(",14"));
    QCOMPARE(F->edit_E3->text(), QStringLiteral("0,14"));
    QCOMPARE(F->Track_E3->value(), 1);
    QCOMPARE(F->panel_E3->CaptionColor(), kLow);
    QVERIFY(F->led_e31->Active());
    // The other inputs still hold 0 at this first change: AFP and hCG read as both collapsed.
    QCOMPARE(F->label_chromo->Caption(), QStringLiteral("*T18* T13, Triploidie"));

    // Dragging a slider writes its value into the edit.
    F->Track_afp->setValue(25);
    QCOMPARE(F->edit_afp->text(), QStringLiteral("2,5"));
    QCOMPARE(F->panel_afp->CaptionColor(), kHigh);
    QVERIFY(F->led_afp->Active());
}

// A profile is chosen first so that the state to keep is not the default one. Each document entry
// must open exactly its own address, in the order ReferenceDocuments lists them, compared as
// encoded bytes.
void TestWindow::documentEntriesOpenTheirAddressAndChangeNothing()
{
    Choose("HTARCIU1");
    const TWindowState before = StateOf(*F);
    QList<QByteArray> expected;
    QList<QByteArray> opened;
    for (const ReferenceDocument& document : ReferenceDocuments()) {
        Choose(document.Entry);
        expected << QByteArray(document.Address);
    }
    for (const QUrl& url : FUrls->Urls)
        opened << url.toEncoded();
    QCOMPARE(opened, expected);
    QCOMPARE(StateOf(*F), before);
}

void TestWindow::shortcutsWorkFromAnEdit()
{
    // Ctrl+I runs "Boîte à Idées" (which starts the desktop's text editor: this test's desktop
    // has none) without opening the "?Aide" menu and without typing into the edit.
    QSignalSpy ideas(F->MenuEntries.value(QStringLiteral("Ides1")), &QAction::triggered);
    F->edit_hcg->setFocus();
    QTest::keyClick(F->edit_hcg, Qt::Key_I, Qt::ControlModifier);
    QCOMPARE(ideas.count(), 1);
    // The shortcut must fire the action, open no address, leave no menu popup or modal box behind,
    // and type no "I" into the edit.
    QVERIFY(FUrls->Urls.isEmpty());
    QCOMPARE(QApplication::activePopupWidget(), nullptr);
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QCOMPARE(F->edit_hcg->text(), QString());
}

void TestWindow::malformationFindingHotTracksAndItsClickChangesNothing()
{
    QVERIFY(F->label_malfo->font().bold());
    // The handlers run right after the crossing, once Qt is done with it.
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QApplication::sendEvent(F->label_malfo, &enter);
    // Hot tracking takes effect in events posted after the crossing; delivering them here makes
    // the font change visible before the check.
    QCoreApplication::sendPostedEvents(F->label_malfo);
    QVERIFY(F->label_malfo->font().bold() && F->label_malfo->font().underline());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(F->label_malfo, &leave);
    QCoreApplication::sendPostedEvents(F->label_malfo);
    // After leaving, the label loses its bold and underline while keeping its 12-pixel size.
    QVERIFY(!F->label_malfo->font().bold() && !F->label_malfo->font().underline());
    QCOMPARE(F->label_malfo->font().pixelSize(), 12);

    // The other findings have no hot tracking.
    QApplication::sendEvent(F->label_chromo, &enter);
    QCoreApplication::sendPostedEvents(F->label_chromo);
    QVERIFY(F->label_chromo->font().bold() && !F->label_chromo->font().underline());

    const TWindowState before = StateOf(*F);
    // A click on the finding must leave the whole snapshot unchanged and open nothing.
    QTest::mouseClick(F->label_malfo, Qt::LeftButton);
    QCOMPARE(StateOf(*F), before);
    QVERIFY(FUrls->Urls.isEmpty()); // its hint is empty: there is nothing to open
}

void TestWindow::noTooltipIsShown()
{
    // A hint is set so that a tooltip would have something to show; the help event is then
    // delivered straight to the slider.
    F->Track_hcg->setToolTip(QStringLiteral("a hint"));
    QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), F->Track_hcg->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(F->Track_hcg, &help);
    QVERIFY(!QToolTip::isVisible());
}

void TestWindow::aboutBoxShowsTheProgramFileDate_data()
{
    QTest::addColumn<QDateTime>("modified");
    QTest::addColumn<QString>("shown");
    // The file time is shown as day/month/year and time. 7 seconds drops to 6; in the midnight
    // row, 1 second drops to 0, the time becomes 00:00:00 and only the date is shown.
    QTest::newRow("odd seconds drop to even")
        << QDateTime(QDate(2026, 12, 10), QTime(14, 3, 7)) << "10/12/2026 14:03:06";
    QTest::newRow("midnight shows the date alone") << QDateTime(QDate(2009, 3, 1), QTime(0, 0, 1)) << "01/03/2009";
}

void TestWindow::aboutBoxShowsTheProgramFileDate()
{
    QFETCH(QDateTime, modified);
    QFETCH(QString, shown);
    // A fresh empty file with a chosen modification time stands in for the program file whose date
    // the about box reads.
    QTemporaryDir dir;
    QFile program(dir.filePath(QStringLiteral("serolis")));
    QVERIFY(program.open(QIODevice::WriteOnly));
    QVERIFY(program.setFileTime(modified, QFileDevice::FileModificationTime));
    program.close();
    F->ProgramFile = program.fileName();

    // Created before the entry for the same reason as in resetToDefaultsAfterAProfile: the about
    // box is modal.
    TBoxCloser closer;
    Choose("Apropos1");
    // Any error report here is printed, so a failed date lookup shows its message.
    QVERIFY2(FReports.isEmpty(), qPrintable(FReports.join(u'|')));
    QCOMPARE(closer.Boxes.size(), 1);
    QCOMPARE(closer.Boxes[0].Title, QStringLiteral("Informations"));
    QCOMPARE(closer.Boxes[0].Text, kAboutSentence + shown);
    QVERIFY(FReports.isEmpty());
}

void TestWindow::aboutBoxWithoutAFileDateReportsTheError()
{
    // A path that cannot exist, so the file date cannot be read.
    F->ProgramFile = QStringLiteral("/nonexistent/serolis");
    TBoxCloser closer;
    const TWindowState before = StateOf(*F);
    // Through the event loop, as a menu click arrives: the error escapes the handler.
    QMetaObject::invokeMethod(F->MenuEntries["Apropos1"], "trigger", Qt::QueuedConnection);
    // QTRY_COMPARE keeps the event loop running until the report arrives or its timeout ends.
    QTRY_COMPARE(FReports, QStringList{"Argument incorrect pour l'encodage de date."});
    // The failed lookup must show no box and change none of the window's state.
    QVERIFY(closer.Boxes.isEmpty());
    QCOMPARE(StateOf(*F), before);
    // The loop goes on: the window still answers.
    Choose("MFIU1");
    QCOMPARE(F->windowTitle(), QStringLiteral("MFIU"));
}

// Ctrl+Q is sent once the loop below is running. If it does not end the loop, the 5-second timer
// exits with 1, so the check fails instead of hanging.
void TestWindow::ctrlQEndsTheMessageLoopFromAnEdit()
{
    F->edit_afp->setFocus();
    QTimer::singleShot(0, this, [this] { QTest::keyClick(F->edit_afp, Qt::Key_Q, Qt::ControlModifier); });
    QTimer::singleShot(5000, this, [] { QCoreApplication::exit(1); });
    // Only an exit with code 0 passes; the edit must stay empty, so no "q" was typed into it.
    QCOMPARE(QCoreApplication::exec(), 0);
    QCOMPARE(F->edit_afp->text(), QString());
}

int main(int argc, char* argv[])
{
    // A desktop without applications, set before anything reads it: no editor starts.
    QTemporaryDir noDesktop;
    // All four XDG lookup variables point at one empty temporary directory, so no desktop
    // application is found.
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CONFIG_DIRS", "XDG_DATA_DIRS"})
        qputenv(name, QFile::encodeName(noDesktop.path()));
    // The program's own application class is built here, in place of the plain one that QTEST_MAIN
    // would create.
    TSerolisApplication application(argc, argv);
    TestWindow test;
    // Records this file's source directory so that test data paths resolve relative to it.
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_window.moc"
