// The main window as a screen reader sees it through Qt's accessibility (which Qt hands on to
// AT-SPI; the events are caught here before Qt hands them on): names, roles, values, descriptions and texts, the events
// sent when an alert or a finding changes; and the commands that the keyboard alone reaches.

#include "Announcer.h"
#include "Calc.h"
#include "DisplayAccessibility.h"
#include "FormatSettings.h"
#include "SerolisApplication.h"
#include "WindowAccessibility.h"
#include "WindowKeyboard.h"
#include "WindowProbe.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QLineEdit>
#include <QMenuBar>
#include <QSpontaneKeyEvent>
#include <memory>

namespace {

struct TEvent {
    QObject* Object;
    QAccessible::Event Type;
};

QList<TEvent> gEvents;

void RecordEvent(QAccessibleEvent* event)
{
    gEvents.append({event->object(), event->type()});
}

int EventsFor(const QObject* object, QAccessible::Event type)
{
    return static_cast<int>(std::count_if(gEvents.begin(), gEvents.end(),
                                          [&](const TEvent& e) { return e.Object == object && e.Type == type; }));
}

QAccessibleInterface* Of(QObject* object)
{
    return QAccessible::queryAccessibleInterface(object);
}

QString Description(QObject* object)
{
    return Of(object)->text(QAccessible::Description);
}

QString ShownText(QObject* edit)
{
    QAccessibleTextInterface* text = Of(edit)->textInterface();
    return text ? text->text(0, text->characterCount()) : QStringLiteral("<no text interface>");
}

QStringList ChildNames(QAccessibleInterface* iface)
{
    QStringList names;
    for (int i = 0; i < iface->childCount(); ++i)
        names << iface->child(i)->text(QAccessible::Name);
    return names;
}

struct TInput {
    TCaptionPanel* Panel;
    TTrackBar* Slider;
    TCalcEdit* Edit;
};

TInput InputOf(const TForm1& f, MarkerKind kind)
{
    switch (kind) {
    case MarkerKind::triplo: return {f.panel_triplo, f.Track_triplo, f.edit_triplo};
    case MarkerKind::afp: return {f.panel_afp, f.Track_afp, f.edit_afp};
    case MarkerKind::hcg: return {f.panel_hcg, f.Track_hcg, f.edit_hcg};
    case MarkerKind::e3: return {f.panel_E3, f.Track_E3, f.edit_E3};
    }
    return {};
}

} // namespace

Q_DECLARE_METATYPE(MarkerKind)
Q_DECLARE_METATYPE(FindingCategory)

class TestAccessibility : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void treeHoldsTheMenusAndTheEightPanelsOnly();
    void inputPanelsAreNamedAfterTheirMarker_data();
    void inputPanelsAreNamedAfterTheirMarker();
    void alertWordsFollowTheStateAndSignalTheirChange_data();
    void alertWordsFollowTheStateAndSignalTheirChange();
    void resultPanelsExposeFindingActionAndLamp_data();
    void resultPanelsExposeFindingActionAndLamp();
    void editExposesTheTextItShows();
    void editReadsItsTextAsQtsLineEdit_data();
    void editReadsItsTextAsQtsLineEdit();
    void announcesTheFocusedAlertAndTheChangedFindings();
    void announcesASliderMovedByKeyboard();
    void calculatorIsAnnouncedAndItsKeysNamed();
    void altHeldForAnotherKeyNeverOpensTheMenus();
    void captionButtonsPressLikeAClick();
    void keysReachTheCaptionButtons_data();
    void keysReachTheCaptionButtons();
    void tabOrderStaysAsDesigned();

private:
    std::unique_ptr<TForm1> F;
};

void TestAccessibility::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    Locale::SetFormatSettings(NumberText::FrenchFormatSettings());
    // Qt passes accessibility events on only while its bridge to the desktop is active.
    QTRY_VERIFY2_WITH_TIMEOUT(QAccessible::isActive(),
                              "Qt's accessibility did not become active: run the test "
                              "under script/atspi-exec",
                              10000);
    QAccessible::installUpdateHandler(RecordEvent);
}

void TestAccessibility::init()
{
    F = CreateMainWindow();
    F->show();
    F->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(F.get()));
    gEvents.clear();
}

void TestAccessibility::cleanup()
{
    F.reset();
}

void TestAccessibility::treeHoldsTheMenusAndTheEightPanelsOnly()
{
    QAccessibleInterface* window = Of(F.get());
    QCOMPARE(window->role(), QAccessible::Window);
    QCOMPARE(window->text(QAccessible::Name), kFormCaption);
    QCOMPARE(window->childCount(), 10);
    QCOMPARE(window->child(0)->object(), F->MainMenu1);
    // Reading order: the left column, then the right; no layout panel, lamp or gradient between;
    // last the status area of the announcements, empty until the first one.
    QCOMPARE(ChildNames(window).mid(1),
             (QStringList{"TRIPLO-TEST", "AFP", "B-HCG", "Estriol", "Faux positifs", "Aberrations chromosomiques",
                          "Malformations", "Pathologie Obstétricale", TAnnouncer::kName}));
    QCOMPARE(window->child(9)->role(), QAccessible::StatusBar);
    QCOMPARE(window->child(9)->childCount(), 0);

    // Below the menu bar every object has a name and a role of its own, and each knows its place.
    QList<QAccessibleInterface*> pending;
    for (int i = 1; i < window->childCount(); ++i)
        pending << window->child(i);
    int seen = 0;
    while (!pending.isEmpty()) {
        QAccessibleInterface* iface = pending.takeFirst();
        ++seen;
        QVERIFY(iface->isValid());
        QVERIFY2(!iface->text(QAccessible::Name).isEmpty(), qPrintable(iface->object()->objectName()));
        QVERIFY2(iface->role() != QAccessible::Client, qPrintable(iface->object()->objectName()));
        QVERIFY(!qobject_cast<TLED*>(iface->object()));
        QAccessibleInterface* parent = iface->parent();
        QVERIFY(parent);
        QVERIFY(parent->indexOfChild(iface) >= 0);
        QCOMPARE(parent->child(parent->indexOfChild(iface)), iface);
        for (int i = 0; i < iface->childCount(); ++i)
            pending << iface->child(i);
    }
    QCOMPARE(seen, 8 + 4 * 4 + 4 * 2 + 1);
}

void TestAccessibility::inputPanelsAreNamedAfterTheirMarker_data()
{
    QTest::addColumn<MarkerKind>("kind");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("marker");
    QTest::addColumn<QString>("valueName");
    QTest::addColumn<QString>("sliderValue");
    QTest::addColumn<QString>("unit");
    // clang-format off
    QTest::newRow("triplo") << MarkerKind::triplo << "TRIPLO-TEST" << "Triplo-Test" << "Triplo-Test, risque 1/N" << "500"
                            << "";
    // clang-format off
    QTest::newRow("afp") << MarkerKind::afp << "AFP" << "AFP" << "AFP (MoM)" << "1 MoM" << " MoM";
    QTest::newRow("hcg") << MarkerKind::hcg << "B-HCG" << "Bêta-HCG" << "Bêta-HCG (MoM)" << "1 MoM" << " MoM";
    QTest::newRow("e3") << MarkerKind::e3 << "Estriol" << "Estriol" << "Estriol (MoM)" << "1 MoM" << " MoM";
    // clang-format on
    // clang-format on
}

void TestAccessibility::inputPanelsAreNamedAfterTheirMarker()
{
    QFETCH(MarkerKind, kind);
    QFETCH(QString, caption);
    QFETCH(QString, marker);
    QFETCH(QString, valueName);
    QFETCH(QString, sliderValue);
    QFETCH(QString, unit);
    const TInput input = InputOf(*F, kind);
    QAccessibleInterface* panel = Of(input.Panel);
    QCOMPARE(panel->role(), QAccessible::Grouping);
    QCOMPARE(panel->text(QAccessible::Name), caption);
    QVERIFY(panel->state().focusable);
    QCOMPARE(ChildNames(panel),
             (QStringList{"Aide : " + marker, "Valeur par défaut : " + marker, valueName, valueName}));

    QAccessibleInterface* help = panel->child(0);
    QCOMPARE(help->role(), QAccessible::PushButton);
    QCOMPARE(help->actionInterface()->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
    QCOMPARE(help->actionInterface()->keyBindingsForAction(QAccessibleActionInterface::pressAction()),
             QStringList{kMarkerHelpKey.toString(QKeySequence::NativeText)});
    QCOMPARE(panel->child(1)->actionInterface()->keyBindingsForAction(QAccessibleActionInterface::pressAction()),
             QStringList{kMarkerDefaultKey.toString(QKeySequence::NativeText)});

    QAccessibleInterface* slider = panel->child(2);
    QCOMPARE(slider->object(), input.Slider);
    QCOMPARE(slider->role(), QAccessible::Slider);
    // The slider's value in words, as the edit writes numbers: no number for a reader to speak
    // its own way.
    QCOMPARE(slider->text(QAccessible::Value), sliderValue);
    QVERIFY(!slider->valueInterface());
    // Before the first change the panel tells the edit's value (0) and no state yet.
    QCOMPARE(panel->text(QAccessible::Description), "0" + unit + ", non évalué");
    QCOMPARE(slider->text(QAccessible::Description), sliderValue + ", non évalué");
    // The edit sits in a strip that only lays it out: the panel is its parent.
    QAccessibleInterface* edit = panel->child(3);
    QCOMPARE(edit->object(), input.Edit);
    QCOMPARE(edit->role(), QAccessible::EditableText);
    QCOMPARE(edit->parent(), panel);
    QVERIFY(edit->state().editable);
    // Unfocused, an edit that holds 0 shows the digit 0; so does its text.
    QCOMPARE(ShownText(input.Edit), QStringLiteral("0"));

    // The panel, the slider and the edit offer the two buttons' commands with their keys, first.
    for (QAccessibleInterface* part : {panel, slider, edit}) {
        QAccessibleActionInterface* actions = part->actionInterface();
        QVERIFY(actions);
        QCOMPARE(actions->actionNames().mid(0, 2), (QStringList{"Aide : " + marker, "Valeur par défaut : " + marker}));
        QCOMPARE(actions->keyBindingsForAction("Aide : " + marker),
                 QStringList{kMarkerHelpKey.toString(QKeySequence::NativeText)});
        QCOMPARE(actions->keyBindingsForAction("Valeur par défaut : " + marker),
                 QStringList{kMarkerDefaultKey.toString(QKeySequence::NativeText)});
    }
}

void TestAccessibility::alertWordsFollowTheStateAndSignalTheirChange_data()
{
    QTest::addColumn<MarkerKind>("kind");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("words");
    QTest::addColumn<QString>("valueWords");
    QTest::addColumn<QString>("sliderWords");
    // clang-format off
    QTest::newRow("N 249: low") << MarkerKind::triplo << 249.0 << "bas" << "249" << "249";
    // clang-format off
    QTest::newRow("N 700: normal") << MarkerKind::triplo << 700.0 << "normal" << "700" << "700";
    QTest::newRow("AFP 2.5: high") << MarkerKind::afp << 2.5 << "élevé" << "2,5 MoM" << "2,5 MoM";
    QTest::newRow("AFP 0.5: low") << MarkerKind::afp << 0.5 << "bas" << "0,5 MoM" << "0,5 MoM";
    QTest::newRow("hCG 0.2: very low") << MarkerKind::hcg << 0.2 << "très bas" << "0,2 MoM" << "0,2 MoM";
    QTest::newRow("uE3 2: high") << MarkerKind::e3 << 2.0 << "élevé" << "2 MoM" << "2 MoM";
    QTest::newRow("uE3 1: normal") << MarkerKind::e3 << 1.0 << "normal" << "1 MoM" << "1 MoM";
    // clang-format on
    // clang-format on
}

void TestAccessibility::alertWordsFollowTheStateAndSignalTheirChange()
{
    QFETCH(MarkerKind, kind);
    QFETCH(double, value);
    QFETCH(QString, words);
    QFETCH(QString, valueWords);
    QFETCH(QString, sliderWords);
    const TInput input = InputOf(*F, kind);
    QCOMPARE(Description(input.Edit), QStringLiteral("non évalué"));

    input.Edit->SetValue(static_cast<long double>(value));
    // The panel tells its value and state, the slider its own value and the state, the edit
    // (whose text is the value) the state.
    QCOMPARE(Description(input.Panel), valueWords + ", " + words);
    QCOMPARE(Description(input.Slider), sliderWords + ", " + words);
    QCOMPARE(Description(input.Edit), words);
    QCOMPARE(Of(input.Slider)->text(QAccessible::Value), sliderWords);
    for (QWidget* part : std::initializer_list<QWidget*>{input.Panel, input.Slider, input.Edit})
        QCOMPARE(EventsFor(part, QAccessible::DescriptionChanged), 1);
    QCOMPARE(ShownText(input.Edit), input.Edit->DisplayText());

    // Another value in the same state: the panel's description follows the value, the edit's
    // stays and signals nothing.
    gEvents.clear();
    const double same = kind == MarkerKind::triplo ? value - 1
                                                   : value + (words.endsWith(QLatin1String("bas")) ? -0.1 : 0.1);
    input.Edit->SetValue(static_cast<long double>(same));
    QVERIFY(Description(input.Panel).endsWith(", " + words));
    QVERIFY(Description(input.Panel) != valueWords + ", " + words);
    QCOMPARE(EventsFor(input.Panel, QAccessible::DescriptionChanged), 1);
    QCOMPARE(Description(input.Edit), words);
    QCOMPARE(EventsFor(input.Edit, QAccessible::DescriptionChanged), 0);
}

void TestAccessibility::resultPanelsExposeFindingActionAndLamp_data()
{
    QTest::addColumn<FindingCategory>("category");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("finding");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("lamp");
    // After "T21": N = 100, A = 0.5, H = 2.0, E = 1.0.
    // clang-format off
    QTest::newRow("fauxpo") << FindingCategory::fauxpo << "Faux positifs" << "Déficit congénital en AFP"
                            << "Pas de conséquence foetale" << kLampBlinking;
    // clang-format off
    QTest::newRow("chromo") << FindingCategory::chromo << "Aberrations chromosomiques" << "T21" << "Caryotype"
                            << kLampBlinking;
    QTest::newRow("malfo") << FindingCategory::malfo << "Malformations" << "Syndrôme de Williams"
                           << "Echo Cardio" << kLampBlinking;
    QTest::newRow("patho") << FindingCategory::patho << "Pathologie Obstétricale" << "" << "" << kLampSteady;
    // clang-format on
    // clang-format on
}

void TestAccessibility::resultPanelsExposeFindingActionAndLamp()
{
    QFETCH(FindingCategory, category);
    QFETCH(QString, caption);
    QFETCH(QString, finding);
    QFETCH(QString, action);
    QFETCH(QString, lamp);
    const std::pair<TCaptionPanel*, std::pair<QWidget*, QWidget*>> panels[] = {
        {F->panel_fauxpo, {F->label_fauxpo, F->cat_fauxpo}},
        {F->panel_chromo, {F->label_chromo, F->cat_chromo}},
        {F->panel_malfo, {F->label_malfo, F->cat_malfo}},
        {F->panel_patho, {F->label_patho, F->cat_patho}},
    };
    const auto& [panel, labels] = panels[static_cast<int>(category)];
    QAccessibleInterface* iface = Of(panel);
    QCOMPARE(iface->text(QAccessible::Name), caption);
    QCOMPARE(iface->text(QAccessible::Description), kLampSteady);
    QCOMPARE(ChildNames(iface), (QStringList{"Dgic", "CAT"}));

    F->MenuEntries.value(QStringLiteral("T21"))->trigger();
    QCOMPARE(ChildNames(iface), (QStringList{finding, action}));
    QCOMPARE(iface->child(0)->role(), QAccessible::StaticText);
    QCOMPARE(iface->child(0)->text(QAccessible::Description), kFindingDescription);
    QCOMPARE(iface->child(1)->text(QAccessible::Description), kActionDescription);
    QCOMPARE(iface->text(QAccessible::Description), lamp);
    // The profile sets its four values one after the other: the panels pass through the states
    // between, and each change on the way is signalled.
    if (lamp == kLampBlinking)
        QVERIFY(EventsFor(panel, QAccessible::DescriptionChanged) >= 1);
    QVERIFY(EventsFor(labels.first, QAccessible::NameChanged) >= 1);
    QVERIFY(EventsFor(labels.second, QAccessible::NameChanged) >= 1);
    // Setting the texts they already show signals nothing.
    gEvents.clear();
    F->edit_E3->SetValue(1.1L);
    F->edit_E3->SetValue(1.0L);
    QCOMPARE(ChildNames(iface), (QStringList{finding, action}));
    QCOMPARE(EventsFor(labels.first, QAccessible::NameChanged), 0);
    QCOMPARE(EventsFor(panel, QAccessible::DescriptionChanged), 0);
}

void TestAccessibility::editExposesTheTextItShows()
{
    // Unfocused, the formatted value.
    F->edit_triplo->SetValue(1000);
    QCOMPARE(ShownText(F->edit_triplo), F->edit_triplo->DisplayText());
    TCalcEdit* edit = F->edit_afp;
    edit->SetValue(1.5L);
    QCOMPARE(ShownText(edit), QStringLiteral("1,5"));
    QCOMPARE(Of(edit)->text(QAccessible::Value), QStringLiteral("1,5"));
    // Focused, the edit shows the text being typed: empty for 0, then what is typed.
    edit->SetValue(0);
    edit->setFocus();
    QTRY_VERIFY(edit->Editing());
    QCOMPARE(ShownText(edit), QString());
    QTest::keyClicks(edit, QStringLiteral("2,5"));
    QCOMPARE(ShownText(edit), QStringLiteral("2,5"));
    QAccessibleTextInterface* text = Of(edit)->textInterface();
    QCOMPARE(text->cursorPosition(), 3);
    int start = -1, end = -1;
    QCOMPARE(text->textAtOffset(0, QAccessible::CharBoundary, &start, &end), QStringLiteral("2"));
    QVERIFY(text->characterRect(0).isValid());
    // Reading by words a text that starts with a sign (where Qt's own reading never returns).
    QTest::keyClick(edit, Qt::Key_Home);
    QTest::keyClicks(edit, QStringLiteral("+"));
    QCOMPARE(ShownText(edit), QStringLiteral("+2,5"));
    const struct {
        int Offset;
        int Step; // -1 before, 0 at, +1 after
        QString Piece;
        int Start;
    } words[] = {{0, 0, "+", 0},  {0, 1, "2,5", 1}, {2, 0, "2,5", 1}, {2, -1, "+", 0},
                 {0, -1, "", -1}, {4, 0, "", 4},    {4, -1, "2,5", 1}};
    for (const auto& w : words) {
        const QString piece = w.Step < 0   ? text->textBeforeOffset(w.Offset, QAccessible::WordBoundary, &start, &end)
                              : w.Step > 0 ? text->textAfterOffset(w.Offset, QAccessible::WordBoundary, &start, &end)
                                           : text->textAtOffset(w.Offset, QAccessible::WordBoundary, &start, &end);
        QCOMPARE(piece, w.Piece);
        QCOMPARE(start, w.Start);
        QCOMPARE(end, w.Start < 0 ? -1 : w.Start + static_cast<int>(w.Piece.size()));
    }
    QCOMPARE(text->textAtOffset(1, QAccessible::LineBoundary, &start, &end), QStringLiteral("+2,5"));
    // While the calculator is open, the edit shows the calculator's figure.
    edit->OpenDropDown(false);
    QVERIFY(edit->PopupVisible());
    QCOMPARE(ShownText(edit), edit->Popup()->GetPopupText());
    edit->CloseDropDown(false);
}

void TestAccessibility::captionButtonsPressLikeAClick()
{
    TBoxCloser closer;
    F->edit_hcg->SetValue(3);
    QAccessibleInterface* close = Of(F->panel_hcg->Button(capClose));
    close->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // Pressed from the event loop, so that a screen reader is not held up by a box.
    QCOMPARE(F->edit_hcg->text(), QStringLiteral("3"));
    QTRY_COMPARE(F->edit_hcg->text(), QStringLiteral("1"));

    Of(F->panel_hcg->Button(capHelp))->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QTRY_COMPARE(closer.Boxes.size(), 1);
    QCOMPARE(closer.Boxes.front().Title, QStringLiteral("Bêta-HCG"));
}

void TestAccessibility::keysReachTheCaptionButtons_data()
{
    QTest::addColumn<QString>("focused");
    QTest::addColumn<MarkerKind>("kind");
    QTest::addColumn<QString>("helpTitle");
    QTest::addColumn<QString>("defaultText");
    // clang-format off
    QTest::newRow("AFP panel") << "panel_afp" << MarkerKind::afp << "AFP" << "1";
    // clang-format off
    QTest::newRow("uE3 slider") << "Track_E3" << MarkerKind::e3 << "U-E3" << "1";
    QTest::newRow("N edit") << "edit_triplo" << MarkerKind::triplo << "Triplo test" << "700";
    QTest::newRow("hCG edit") << "edit_hcg" << MarkerKind::hcg << "Bêta-HCG" << "1";
    // clang-format on
    // clang-format on
}

void TestAccessibility::keysReachTheCaptionButtons()
{
    QFETCH(QString, focused);
    QFETCH(MarkerKind, kind);
    QFETCH(QString, helpTitle);
    QFETCH(QString, defaultText);
    const TInput input = InputOf(*F, kind);
    input.Edit->SetValue(3);
    auto* target = F->findChild<QWidget*>(focused);
    QVERIFY(target);
    target->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), target);

    TBoxCloser closer;
    QTest::keySequence(target, kMarkerHelpKey);
    QTRY_COMPARE(closer.Boxes.size(), 1);
    QCOMPARE(closer.Boxes.front().Title, helpTitle);
    // The box gave the keyboard back to the same place (a desktop without a window manager does
    // not activate the window again by itself).
    QCOMPARE(F->focusWidget(), target);
    F->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(F.get()));
    QTRY_COMPARE(QApplication::focusWidget(), target);

    QTest::keySequence(target, kMarkerDefaultKey);
    QCOMPARE(input.Edit->text(), defaultText);
    QCOMPARE(closer.Boxes.size(), 1);
    // The other panels keep their values.
    for (MarkerKind other : kAllMarkers)
        if (other != kind)
            QCOMPARE(InputOf(*F, other).Edit->text(), QString());
}

void TestAccessibility::tabOrderStaysAsDesigned()
{
    const QList<QWidget*> expected = {F->panel_hcg, F->Track_hcg,    F->edit_hcg,     F->panel_afp,
                                      F->edit_afp,  F->Track_afp,    F->panel_E3,     F->Track_E3,
                                      F->edit_E3,   F->panel_triplo, F->Track_triplo, F->edit_triplo};
    F->panel_hcg->setFocus();
    for (qsizetype i = 1; i <= expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), expected[i % expected.size()]);
    }
}

void TestAccessibility::editReadsItsTextAsQtsLineEdit_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("focused");
    QTest::addColumn<int>("cursor");
    // As typed (the caret at the end or inside) and as shown once left.
    QTest::newRow("2,6 typed") << "2,6" << true << 3;
    QTest::newRow("2,6, caret after 2") << "2,6" << true << 1;
    QTest::newRow("0,5 typed") << "0,5" << true << 3;
    QTest::newRow("one digit") << "7" << true << 1;
    QTest::newRow("exponent") << "1,25E3" << true << 2;
    QTest::newRow("grouped, shown") << QStringLiteral("12\u202F000") << false << 0;
    QTest::newRow("decimals, shown") << "2,46" << false << 0;
}

void TestAccessibility::editReadsItsTextAsQtsLineEdit()
{
    QFETCH(QString, text);
    QFETCH(bool, focused);
    QFETCH(int, cursor);
    TCalcEdit* edit = F->edit_afp;
    if (focused) {
        edit->setFocus();
        QTRY_VERIFY(edit->Editing());
        edit->setText(text);
        edit->setCursorPosition(cursor);
    } else {
        edit->SetText(text);
        QVERIFY(!edit->Editing());
        QCOMPARE(edit->DisplayText(), text);
    }
    // Qt's own line edit, holding the same text with the caret at the same place.
    QLineEdit qt(text);
    qt.setCursorPosition(cursor);
    QAccessibleTextInterface* theirs = Of(&qt)->textInterface();
    QAccessibleTextInterface* ours = Of(edit)->textInterface();
    QCOMPARE(ours->characterCount(), theirs->characterCount());
    QCOMPARE(ours->cursorPosition(), theirs->cursorPosition());
    const int length = static_cast<int>(text.size());
    for (int offset = -2; offset <= length + 1; ++offset) {
        const int at = offset == -2 ? cursor : offset == -1 ? length : offset;
        QCOMPARE(ours->text(std::max(offset, 0), length), theirs->text(std::max(offset, 0), length));
        for (QAccessible::TextBoundaryType type :
             {QAccessible::CharBoundary, QAccessible::WordBoundary, QAccessible::SentenceBoundary,
              QAccessible::ParagraphBoundary, QAccessible::LineBoundary, QAccessible::NoBoundary}) {
            const QByteArray where = QStringLiteral("offset %1, boundary %2").arg(offset).arg(type).toUtf8();
            int ourStart = 0, ourEnd = 0, theirStart = 0, theirEnd = 0;
            QCOMPARE(ours->textBeforeOffset(offset, type, &ourStart, &ourEnd),
                     theirs->textBeforeOffset(offset, type, &theirStart, &theirEnd));
            QVERIFY2(ourStart == theirStart && ourEnd == theirEnd, where.constData());
            QCOMPARE(ours->textAfterOffset(offset, type, &ourStart, &ourEnd),
                     theirs->textAfterOffset(offset, type, &theirStart, &theirEnd));
            QVERIFY2(ourStart == theirStart && ourEnd == theirEnd, where.constData());
            // Qt 6.4's own reading of the word or sentence at the end never returns: there the
            // piece is empty, at the end.
            if (at == length && (type == QAccessible::WordBoundary || type == QAccessible::SentenceBoundary)) {
                QCOMPARE(ours->textAtOffset(offset, type, &ourStart, &ourEnd), QString());
                QVERIFY2(ourStart == length && ourEnd == length, where.constData());
                continue;
            }
            QCOMPARE(ours->textAtOffset(offset, type, &ourStart, &ourEnd),
                     theirs->textAtOffset(offset, type, &theirStart, &theirEnd));
            QVERIFY2(ourStart == theirStart && ourEnd == theirEnd, where.constData());
        }
        // The attributes run over the whole text (Qt's line edit answers an empty run, which
        // Orca takes for a text one character shorter); outside it, an empty run at the offset.
        int start = 0, end = 0;
        QCOMPARE(ours->attributes(offset, &start, &end), QString());
        if (offset >= 0 && offset <= length)
            QVERIFY2(start == 0 && end == length, qPrintable(QString::number(offset)));
        else
            QVERIFY2(start == offset && end == offset, qPrintable(QString::number(offset)));
    }
}

void TestAccessibility::announcesTheFocusedAlertAndTheChangedFindings()
{
    TAnnouncer* announcer = TAnnouncer::Of(F.get());
    QAccessibleInterface* status = Of(announcer);
    QCOMPARE(status->text(QAccessible::Name), TAnnouncer::kName);
    auto shows = [&] { return EventsFor(announcer->Announcement(), QAccessible::ObjectShow); };

    // Typed into the AFP edit: one announcement once the typing settles, the alert with the
    // value first, then every result panel (all of them changed since the start).
    F->edit_afp->setFocus();
    QTRY_VERIFY(F->edit_afp->Editing());
    gEvents.clear();
    QTest::keyClicks(F->edit_afp, QStringLiteral("2,6"));
    QTRY_COMPARE(shows(), 1);
    const QString typed = QStringLiteral(
        "AFP 2,6 MoM : élevé. Faux positifs : aucun diagnostic. Aberrations chromosomiques : aucun diagnostic. "
        "Malformations : aucun diagnostic. Pathologie Obstétricale : Mort Foetale in Utéro (MFIU), conduite à tenir : "
        "Echographie.");
    QCOMPARE(announcer->Text(), typed);
    // The notification is what the status area holds, named by the text.
    QCOMPARE(status->childCount(), 1);
    QCOMPARE(status->child(0)->role(), QAccessible::Notification);
    QCOMPARE(status->child(0)->text(QAccessible::Name), typed);

    // A change that leaves the state and the findings as they were says nothing.
    gEvents.clear();
    QTest::keyClick(F->edit_afp, Qt::Key_Backspace);
    QTest::keyClicks(F->edit_afp, QStringLiteral("7"));
    QTest::qWait(2 * kAnnounceSettleMs);
    QCOMPARE(shows(), 0);

    // "T21" from the menu, the keyboard on the B-HCG panel: its alert and the panels.
    F->panel_hcg->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), F->panel_hcg);
    gEvents.clear();
    F->MenuEntries.value(QStringLiteral("T21"))->trigger();
    QTRY_COMPARE(shows(), 1);
    QCOMPARE(announcer->Text(),
             QStringLiteral(
                 "Bêta-HCG 2 MoM : élevé. Faux positifs : Déficit congénital en AFP, conduite à tenir : Pas de "
                 "conséquence foetale. Aberrations chromosomiques : T21, conduite à tenir : Caryotype. "
                 "Malformations : Syndrôme de Williams, conduite à tenir : Echo Cardio. Pathologie "
                 "Obstétricale : aucun diagnostic."));

    // Ctrl+0 on the panel: hCG back to 1 MoM. Rule 7 decided "T21" and decides now: no result
    // panel changed, only the alert is told.
    gEvents.clear();
    QTest::keySequence(F->panel_hcg, kMarkerDefaultKey);
    QTRY_COMPARE(shows(), 1);
    QCOMPARE(announcer->Text(), QStringLiteral("Bêta-HCG 1 MoM : normal."));
}

void TestAccessibility::announcesASliderMovedByKeyboard()
{
    TAnnouncer* announcer = TAnnouncer::Of(F.get());
    F->edit_afp->SetValue(1);
    QTest::qWait(2 * kAnnounceSettleMs);
    F->Track_afp->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), F->Track_afp);
    gEvents.clear();
    // One step: the value in words, the state unchanged.
    QTest::keyClick(F->Track_afp, Qt::Key_Right);
    QTRY_COMPARE(EventsFor(announcer->Announcement(), QAccessible::ObjectShow), 1);
    QCOMPARE(announcer->Text(), QStringLiteral("1,1 MoM"));
    // Steps in a row are told as they end; crossing the threshold tells the state.
    gEvents.clear();
    QTest::keyClick(F->Track_afp, Qt::Key_PageUp);
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(F->Track_afp, Qt::Key_Right);
    QTRY_COMPARE(EventsFor(announcer->Announcement(), QAccessible::ObjectShow), 1);
    QVERIFY2(announcer->Text().startsWith(QStringLiteral("AFP 1,8 MoM : normal"))
                 || announcer->Text().startsWith(QStringLiteral("1,8 MoM")),
             qPrintable(announcer->Text()));
    gEvents.clear();
    QTest::keyClick(F->Track_afp, Qt::Key_PageUp);
    QTest::keyClick(F->Track_afp, Qt::Key_PageUp);
    QTest::keyClick(F->Track_afp, Qt::Key_PageUp);
    QTRY_COMPARE(EventsFor(announcer->Announcement(), QAccessible::ObjectShow), 1);
    QVERIFY2(announcer->Text().startsWith(QStringLiteral("AFP 2,4 MoM : normal"))
                 || announcer->Text().startsWith(QStringLiteral("2,4 MoM")),
             qPrintable(announcer->Text()));
    QTest::keyClick(F->Track_afp, Qt::Key_PageUp);
    QTRY_VERIFY2(announcer->Text().startsWith(QStringLiteral("AFP 2,6 MoM : élevé.")), qPrintable(announcer->Text()));
}

void TestAccessibility::calculatorIsAnnouncedAndItsKeysNamed()
{
    TAnnouncer* announcer = TAnnouncer::Of(F.get());
    TCalcEdit* edit = F->edit_afp;
    edit->SetValue(2.5L);
    QTest::qWait(2 * kAnnounceSettleMs);
    edit->setFocus();
    QTRY_VERIFY(edit->Editing());
    gEvents.clear();
    // F4 opens it as Alt+Down does: it is announced with its display.
    QTest::keyClick(edit, Qt::Key_F4);
    QVERIFY(edit->PopupVisible());
    QTRY_COMPARE(announcer->Text(), kCalculatorOpened.arg(QStringLiteral("2,5")));
    // Its display is read as it changes.
    QTest::keyClicks(edit, QStringLiteral("*4"));
    QTRY_COMPARE(announcer->Text(), QStringLiteral("4"));
    QTest::keyClick(edit, Qt::Key_F4); // closes it, taking its figure
    QVERIFY(!edit->PopupVisible());
    QCOMPARE(edit->text(), QStringLiteral("4"));

    // Every key in words, none in the captions' shorthand.
    QAccessibleInterface* calculator = Of(edit->Popup());
    QCOMPARE(calculator->text(QAccessible::Name), QStringLiteral("Calculatrice"));
    QStringList names;
    for (int i = 0; i < calculator->childCount(); ++i)
        for (int k = 0; k < calculator->child(i)->childCount(); ++k)
            names << calculator->child(i)->child(k)->text(QAccessible::Name);
    for (int i = 0; i < calculator->childCount(); ++i)
        if (calculator->child(i)->role() == QAccessible::Button)
            names << calculator->child(i)->text(QAccessible::Name);
    QCOMPARE(names.size(), 22);
    for (const QString& name : names)
        QVERIFY2(!name.isEmpty() && name != QLatin1String("sqrt") && name != QLatin1String("<-")
                     && name != QLatin1String("1/x"),
                 qPrintable(names.join(u'|')));
    for (const char* name : {"Racine carrée", "Effacer le dernier chiffre", "Inverse", "Changer de signe", "Virgule"})
        QVERIFY2(names.contains(QString::fromUtf8(name)), name);
}

void TestAccessibility::altHeldForAnotherKeyNeverOpensTheMenus()
{
    TCalcEdit* edit = F->edit_afp;
    edit->setFocus();
    QTRY_VERIFY(edit->Editing());
    // A key as the window system presses it: the focused widget is asked first whether it
    // overrides a shortcut (straight from the window system), then gets the press.
    auto override = [&](Qt::Key key, Qt::KeyboardModifiers modifiers) {
        QKeyEvent event(QEvent::ShortcutOverride, key, modifiers);
        event.ignore(); // until a widget takes it
        QSpontaneKeyEvent::setSpontaneous(&event);
        qApp->notify(QApplication::focusWidget(), &event); // as the window system sends it
    };
    auto send = [&](QEvent::Type type, Qt::Key key, Qt::KeyboardModifiers modifiers) {
        QKeyEvent event(type, key, modifiers);
        QApplication::sendEvent(QApplication::focusWidget(), &event);
    };
    auto menusActive = [&] { return F->MainMenu1->activeAction() != nullptr || F->MainMenu1->hasFocus(); };

    // Alt+Down with Alt's release handed on before the Down it was held for, as a screen reader
    // that holds each key may do: the menus stay closed, the calculator opens (then closes), once.
    for (int round = 0; round < 2; ++round) {
        override(Qt::Key_Alt, Qt::AltModifier);
        send(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
        override(Qt::Key_Down, Qt::AltModifier);
        // The key as it came opens (or closes) the calculator: its press may come late, or never.
        QCOMPARE(edit->PopupVisible(), round == 0);
        send(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
        QVERIFY(!menusActive());
        send(QEvent::KeyPress, Qt::Key_Down, Qt::AltModifier);
        send(QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier);
        QVERIFY(!menusActive());
        QCOMPARE(QApplication::focusWidget(), edit);
        QCOMPARE(edit->PopupVisible(), round == 0);
    }
    // F4 twice in a row, both presses handed on after both keys came: it opens and closes, once.
    QVERIFY(!edit->PopupVisible());
    override(Qt::Key_F4, Qt::NoModifier);
    QVERIFY(edit->PopupVisible());
    override(Qt::Key_F4, Qt::NoModifier);
    QVERIFY(!edit->PopupVisible());
    send(QEvent::KeyPress, Qt::Key_F4, Qt::NoModifier);
    send(QEvent::KeyPress, Qt::Key_F4, Qt::NoModifier);
    QVERIFY(!edit->PopupVisible());
    // A press that no key announced (sent by a program) does its work itself.
    send(QEvent::KeyPress, Qt::Key_F4, Qt::NoModifier);
    QVERIFY(edit->PopupVisible());
    send(QEvent::KeyPress, Qt::Key_F4, Qt::NoModifier);
    QVERIFY(!edit->PopupVisible());

    // Alt alone still takes the keyboard to the menus.
    override(Qt::Key_Alt, Qt::AltModifier);
    send(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
    send(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
    QTRY_VERIFY(menusActive());
}

int main(int argc, char* argv[])
{
    TSerolisApplication application(argc, argv);
    TestAccessibility test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_accessibility.moc"
