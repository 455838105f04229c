// A handler may free the widget whose event runs it (a caption panel closed by its own close
// button, a label whose link opens another page): the widget's code, and Qt's around it, must not
// touch the freed widget afterwards. Each row frees the widget (or the edit that owns it) from one
// event handler, through the event as the user causes it, and then checks that the window lives on.

#include "Calc.h"
#include "CaptionPanel.h"
#include "FormatSettings.h"
#include "Gradient.h"
#include "LED.h"
#include "LinkLabel.h"
#include "NumEdits.h"
#include "SpeedButton.h"
#include "TrackBar.h"

#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QWheelEvent>
#include <QtTest>
#include <functional>

namespace {

// One window per row. Target is a QPointer, so it turns null as soon as the widget is deleted by
// any path. Handled counts handler runs: the test asks for exactly one, so a handler that fires
// again on the freed widget fails the row.
struct TScene {
    QWidget Window;
    QLineEdit* Other = nullptr; // somewhere else for the focus to go
    QPointer<QWidget> Target;   // what the handler frees
    int Handled = 0;

    TScene()
    {
        // At this size, the point (300, 150) that several rows move or release at lies on bare
        // window, clear of every target and of Other.
        Window.resize(360, 260);
        Other = new QLineEdit(&Window);
        // Other sits low on the right, away from the targets at the top left, so focus can move
        // there without the pointer or a click touching them.
        Other->setGeometry(200, 220, 100, 21);
    }
    // A failed QVERIFY here returns only from Show, not from the row's lambda.
    // handlerFreesItsWidget catches the failure afterwards through QTest::currentTestFailed.
    void Show()
    {
        Window.show();
        Window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&Window));
        // The pointer starts over an empty corner, wherever the last window left it.
        QTest::mouseMove(&Window, QPoint(Window.width() - 3, 3));
    }
    void Free()
    {
        // The count rises before the delete, so a second call still shows up in Handled even
        // though deleting the now-null pointer does nothing.
        ++Handled;
        delete Target.data();
    }
    TNotifyEvent Freeing()
    {
        // The lambda holds the scene's address. The scene outlives every target, since each target
        // is a child of Window.
        return [this](TObject*) { Free(); };
    }
};

QPoint Centre(const QWidget* w)
{
    // Returned in the widget's own coordinates, which is what the QTest mouse functions expect for
    // the widget passed to them.
    return w->rect().center();
}

TCaptionPanel* NewPanel(TScene& s)
{
    auto* panel = new TCaptionPanel(&s.Window);
    panel->SetCaptionPosition(dpTop);
    panel->SetOutlookLook(true);
    panel->SetFlatButtons(true);
    panel->SetResizable(false);
    panel->SetButtons({capClose, capHelp});
    panel->SetCaption(QStringLiteral("AFP"));
    panel->setGeometry(10, 10, 236, 88);
    // Rows that hook a handler on one of the panel's buttons still count success by the whole
    // panel being freed.
    s.Target = panel;
    return panel;
}

TCalcEdit* NewEdit(TScene& s)
{
    auto* edit = new TCalcEdit(&s.Window);
    edit->setGeometry(10, 10, 184, 21);
    edit->Calculator()->CalcPanel()->SetKeyPressPauseMs(0);
    s.Target = edit;
    return edit;
}

// The edit, holding `value`, shown and focused, with its calculator open.
TCalcEdit* OpenCalculator(TScene& s, long double value = 0)
{
    TCalcEdit* edit = NewEdit(s);
    edit->SetValue(value);
    s.Show();
    edit->setFocus();
    // Opens the calculator drop-down with Alt+Down, as a user would. Later rows type into the edit
    // while it is open and expect the calculator to act on those keys.
    QTest::keyClick(edit, Qt::Key_Down, Qt::AltModifier);
    return edit;
}

TTrackBar* NewSlider(TScene& s)
{
    auto* slider = new TTrackBar(&s.Window);
    slider->setGeometry(10, 10, 200, 28);
    slider->SetMax(100);
    slider->SetPosition(50);
    slider->SetPageSize(10);
    // Any change of position frees the slider, so each slider row only has to move the position
    // once.
    slider->OnChange = s.Freeing();
    s.Target = slider;
    return slider;
}

// A point of the slider's channel, as the style lays it out, `fraction` of the way along.
QPoint GroovePoint(const TTrackBar* slider, double fraction)
{
    // The option copies the slider's range, position and ticks, so subControlRect returns the same
    // groove the style paints. For example, with a groove at left 5 and width 190, a fraction of
    // 0.95 gives x = 5 + int(180.5) = 185.
    QStyleOptionSlider option;
    option.initFrom(slider);
    // Fixed to horizontal, which matches the sliders these rows build.
    option.orientation = Qt::Horizontal;
    option.minimum = slider->minimum();
    option.maximum = slider->maximum();
    option.sliderPosition = slider->Position();
    option.sliderValue = slider->Position();
    option.tickPosition = slider->tickPosition();
    option.subControls = QStyle::SC_All;
    const QRect groove = slider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, slider);
    return {groove.left() + int(fraction * groove.width()), groove.center().y()};
}

// Name serves as the data tag. Run builds the scene's widgets and causes the one event that frees
// the target.
struct TCase {
    const char* Name;
    std::function<void(TScene&)> Run;
};

// The handlers capture the scene by reference. This holds because the scene lives in
// handlerFreesItsWidget until all of its checks are done.
const TCase kCases[] = {
    {"caption panel: close button click frees the panel",
     [](TScene& s) {
         TCaptionPanel* panel = NewPanel(s);
         // The handler frees the panel for any button, but only the close button is clicked.
         panel->OnButtonClick = [&s](TObject*, TCapBtnStyle) { s.Free(); };
         s.Show();
         QTest::mouseClick(panel->Button(capClose), Qt::LeftButton, {}, Centre(panel->Button(capClose)));
     }},
    {"caption panel: start of a drag frees the panel",
     [](TScene& s) {
         TCaptionPanel* panel = NewPanel(s);
         panel->OnStartAutoDrag = [&s](TObject*, bool&) { s.Free(); };
         s.Show();
         QTest::mousePress(panel, Qt::LeftButton, {}, panel->ClientOrigin() + QPoint(60, 5));
         // The release goes to the window because OnStartAutoDrag has already deleted the panel by
         // then.
         QTest::mouseRelease(&s.Window, Qt::LeftButton, {}, QPoint(70, 15));
     }},
    {"caption panel: end of a drag frees the panel",
     [](TScene& s) {
         TCaptionPanel* panel = NewPanel(s);
         panel->OnEndAutoDrag = s.Freeing();
         s.Show();
         QTest::mousePress(panel, Qt::LeftButton, {}, panel->ClientOrigin() + QPoint(60, 5));
         // Here the panel must still be alive at the release, since it is the end of the drag that
         // frees it. Pressing and releasing at the same point ends the drag without any motion.
         QTest::mouseRelease(panel, Qt::LeftButton, {}, panel->ClientOrigin() + QPoint(60, 5));
     }},
    {"caption button: pointer entering frees the panel",
     [](TScene& s) {
         TCaptionPanel* panel = NewPanel(s);
         panel->Button(capHelp)->OnMouseEnter = s.Freeing();
         s.Show();
         // Moving to bare window first makes the next move a real entry into the help button.
         QTest::mouseMove(&s.Window, QPoint(300, 150));
         QTest::mouseMove(panel->Button(capHelp), Centre(panel->Button(capHelp)));
     }},
    {"caption button: pointer leaving frees the panel",
     [](TScene& s) {
         TCaptionPanel* panel = NewPanel(s);
         panel->Button(capHelp)->OnMouseLeave = s.Freeing();
         s.Show();
         // Entering first gives the following move something to leave.
         QTest::mouseMove(panel->Button(capHelp), Centre(panel->Button(capHelp)));
         QTest::mouseMove(&s.Window, QPoint(300, 150));
     }},
    {"link label: link click frees the label",
     [](TScene& s) {
         auto* label = new TLinkLabel(&s.Window);
         label->setGeometry(10, 10, 200, 17);
         label->SetCaption(QStringLiteral("<link=page>Caryotype</link>"));
         label->OnLinkClick = [&s](TObject*, int, const QString&, const QString&) { s.Free(); };
         s.Target = label;
         s.Show();
         // The caption begins with the link, so (8, 6), near the start of the first line, lands on
         // the link text.
         QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(8, 6));
     }},
    {"link label: pointer leaving frees the label",
     [](TScene& s) {
         auto* label = new TLinkLabel(&s.Window);
         label->setGeometry(10, 10, 200, 17);
         label->SetHotLinks(true);
         label->SetCaption(QStringLiteral("<link=page>Caryotype</link>"));
         label->OnMouseLeave = s.Freeing();
         s.Target = label;
         s.Show();
         QTest::mouseMove(label, QPoint(8, 6));
         QTest::mouseMove(&s.Window, QPoint(300, 150));
     }},
    {"lamp: blink tick frees the lamp",
     [](TScene& s) {
         auto* led = new TLED(&s.Window);
         // The shortest interval, so the first tick and its OnChange come well within the
         // two-second wait.
         led->SetInterval(1);
         led->OnChange = s.Freeing();
         s.Target = led;
         s.Show();
         led->SetActive(true);
     }},
    {"gradient: paint handler frees the gradient",
     [](TScene& s) {
         auto* gradient = new TGradient(&s.Window);
         // With alignment off, the geometry set next is the one the gradient keeps.
         SetAlign(gradient, alNone);
         gradient->setGeometry(0, 0, 360, 200);
         gradient->OnPaint = [&s](TObject*, QPainter* canvas) {
             // The handler uses the canvas while the widget is still alive, and only then frees
             // it.
             canvas->drawPoint(0, 0);
             s.Free();
         };
         s.Target = gradient;
         s.Show(); // its first paint builds the image; the handler runs after that paint
     }},
    {"speed button: click frees the button",
     [](TScene& s) {
         auto* button = new TSpeedButton(&s.Window);
         button->setGeometry(10, 10, 23, 22);
         button->OnClick = s.Freeing();
         s.Target = button;
         s.Show();
         QTest::mouseClick(button, Qt::LeftButton, {}, Centre(button));
     }},
    {"slider: arrow key frees the slider",
     [](TScene& s) {
         TTrackBar* slider = NewSlider(s);
         s.Show();
         slider->setFocus();
         // One step right moves the position from 50 and fires OnChange.
         QTest::keyClick(slider, Qt::Key_Right);
     }},
    {"slider: press on the channel frees the slider",
     [](TScene& s) {
         TTrackBar* slider = NewSlider(s);
         s.Show();
         // 95% of the groove lies well past the thumb at 50, so the press pages the position
         // instead of grabbing the thumb.
         QTest::mousePress(slider, Qt::LeftButton, {}, GroovePoint(slider, 0.95));
         // The release goes to the window since the slider is already gone.
         QTest::mouseRelease(&s.Window, Qt::LeftButton, {}, QPoint(300, 150));
     }},
    {"slider: dragging the thumb frees the slider",
     [](TScene& s) {
         TTrackBar* slider = NewSlider(s);
         s.Show();
         QTest::mousePress(slider, Qt::LeftButton, {}, GroovePoint(slider, 0.5));
         // The press at 0.5 is on the thumb, and this move drags it toward 0.8, which changes the
         // position.
         QTest::mouseMove(slider, GroovePoint(slider, 0.8));
         QTest::mouseRelease(&s.Window, Qt::LeftButton, {}, QPoint(300, 150));
     }},
    {"slider: wheel frees the slider",
     [](TScene& s) {
         TTrackBar* slider = NewSlider(s);
         s.Show();
         const QPointF at(20, 10);
         // A hand-built wheel event with angle delta (0, 120), one standard notch, and no pixel
         // delta, sent straight to the slider without a pointer move.
         QWheelEvent wheel(at, slider->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                           Qt::NoScrollPhase, false);
         QApplication::sendEvent(slider, &wheel);
     }},
    {"numeric edit: typed digit frees the edit",
     [](TScene& s) {
         TCalcEdit* edit = NewEdit(s);
         edit->OnChange = s.Freeing();
         s.Show();
         edit->setFocus();
         // The typed digit changes the edit's text, which fires OnChange.
         QTest::keyClick(edit, Qt::Key_5);
     }},
    {"numeric edit: focus entering frees the edit",
     [](TScene& s) {
         TCalcEdit* edit = NewEdit(s);
         edit->OnEnter = s.Freeing();
         s.Show();
         // Focus goes to Other first, so the edit's setFocus is a real entry that fires OnEnter.
         s.Other->setFocus();
         edit->setFocus(Qt::TabFocusReason);
     }},
    {"numeric edit: focus leaving frees the edit",
     [](TScene& s) {
         TCalcEdit* edit = NewEdit(s);
         edit->OnExit = s.Freeing();
         s.Show();
         edit->setFocus();
         // Tabbing focus to Other takes it away from the edit, which fires OnExit.
         s.Other->setFocus(Qt::TabFocusReason);
     }},
    {"numeric edit: button click frees the edit",
     [](TScene& s) {
         TCalcEdit* edit = NewEdit(s);
         edit->OnButtonClick = s.Freeing();
         s.Show();
         QTest::mouseClick(edit->Button(), Qt::LeftButton, {}, Centre(edit->Button()));
     }},
    {"numeric edit: the value accepted by a press on the button frees the edit",
     [](TScene& s) {
         // A press on the button while the calculator is open takes its value: a change,
         // reported once the drop-down has closed.
         TCalcEdit* edit = OpenCalculator(s, 2.5L);
         // Types 2.5 * 4 into the open calculator. The handler is hooked only after typing, so
         // only the change the press accepts counts toward Handled.
         QTest::keyClicks(edit, QStringLiteral("*4"));
         edit->OnChange = s.Freeing();
         // The press alone closes the drop-down; the button is gone before any release.
         QTest::mousePress(edit->Button(), Qt::LeftButton, {}, Centre(edit->Button()));
     }},
    {"numeric edit: drop-down shown frees the edit",
     [](TScene& s) {
         TCalcEdit* edit = NewEdit(s);
         edit->OnPopupShown = s.Freeing();
         s.Show();
         edit->setFocus();
         // The same Alt+Down that OpenCalculator uses, now with OnPopupShown hooked before the
         // drop-down opens.
         QTest::keyClick(edit, Qt::Key_Down, Qt::AltModifier);
     }},
    {"numeric edit: drop-down hidden frees the edit",
     [](TScene& s) {
         TCalcEdit* edit = OpenCalculator(s);
         edit->OnPopupHidden = s.Freeing();
         // Escape closes the open drop-down, which fires OnPopupHidden.
         QTest::keyClick(edit, Qt::Key_Escape);
     }},
    {"calculator: the result accepted by a click on its = key frees the edit",
     [](TScene& s) {
         TCalcEdit* edit = OpenCalculator(s, 2.5L);
         QTest::keyClicks(edit, QStringLiteral("*4"));
         edit->OnChange = s.Freeing();
         TLocCalculator* panel = edit->Calculator()->CalcPanel();
         // Clicking = completes 2.5 * 4 and accepts the result into the edit, a change from 2.5.
         QTest::mouseClick(panel->KeyButton(cbEql), Qt::LeftButton, {}, Centre(panel->KeyButton(cbEql)));
     }},
    {"calculator: value taken on closing frees the edit",
     [](TScene& s) {
         // An error display taken with Ctrl+Enter puts 0 in the edit: a change, reported as the
         // drop-down closes.
         TCalcEdit* edit = OpenCalculator(s, 3);
         QTest::keyClicks(edit, QStringLiteral("1/0="));
         edit->OnChange = s.Freeing();
         // Ctrl+Return takes the error display while the drop-down is open.
         QTest::keyClick(edit, Qt::Key_Return, Qt::ControlModifier);
     }},
    {"calculator: display reported while open frees the edit (its key clicked)",
     [](TScene& s) {
         TCalcEdit* edit = OpenCalculator(s);
         // With this on, changes in the open calculator reach the edit's OnChange right away,
         // without waiting for the drop-down to close.
         edit->SetEnablePopupChange(true);
         edit->OnChange = s.Freeing();
         TLocCalculator* panel = edit->Calculator()->CalcPanel();
         QTest::mouseClick(panel->KeyButton(cbNum7), Qt::LeftButton, {}, Centre(panel->KeyButton(cbNum7)));
     }},
    {"calculator: display reported while open frees the edit (key typed)",
     [](TScene& s) {
         TCalcEdit* edit = OpenCalculator(s);
         edit->SetEnablePopupChange(true);
         edit->OnChange = s.Freeing();
         QTest::keyClick(edit, Qt::Key_7);
     }},
    {"calculator: error frees the edit",
     [](TScene& s) {
         TCalcEdit* edit = OpenCalculator(s);
         // The division by zero typed next raises the calculator's error.
         edit->Calculator()->CalcPanel()->OnError = s.Freeing();
         QTest::keyClicks(edit, QStringLiteral("1/0="));
     }},
    {"calculator: key handler frees the edit",
     [](TScene& s) {
         TCalcEdit* edit = OpenCalculator(s);
         // The handler frees the edit and leaves the key untouched.
         edit->Calculator()->CalcPanel()->OnCalcKey = [&s](QObject*, char16_t&) { s.Free(); };
         QTest::keyClick(edit, Qt::Key_4);
     }},
    {"calculator: display change frees the edit",
     [](TScene& s) {
         TCalcEdit* edit = OpenCalculator(s);
         edit->Calculator()->CalcPanel()->OnDisplayChange = s.Freeing();
         // The 9 alone changes the display, which is enough to fire the handler.
         QTest::keyClicks(edit, QStringLiteral("9Q"));
     }},
    {"calculator: text change frees the edit",
     [](TScene& s) {
         TCalcEdit* edit = OpenCalculator(s);
         edit->Calculator()->CalcPanel()->OnTextChange = s.Freeing();
         TLocCalculator* panel = edit->Calculator()->CalcPanel();
         // Clicking the 8 key changes the calculator's text, which fires OnTextChange.
         QTest::mouseClick(panel->KeyButton(cbNum8), Qt::LeftButton, {}, Centre(panel->KeyButton(cbNum8)));
     }},
};

} // namespace

class TestFreeingHandlers : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every row, so each one starts from the same number format settings whatever an
    // earlier row did.
    void init() { Locale::SetFormatSettings(NumberText::FrenchFormatSettings()); }

    void handlerFreesItsWidget_data()
    {
        QTest::addColumn<int>("row");
        // One row per entry of kCases, with its index as the datum and its name as the tag.
        for (int i = 0; i < int(std::size(kCases)); ++i)
            QTest::newRow(kCases[i].Name) << i;
    }

    void handlerFreesItsWidget()
    {
        QFETCH(int, row);
        TScene scene;
        kCases[row].Run(scene);
        // Show's QVERIFY may have failed inside Run. Stopping here avoids waiting on a scene that
        // never got its event.
        if (QTest::currentTestFailed())
            return;
        // Polls for up to two seconds while processing events, because some frees arrive late: a
        // timer tick, a paint, or a queued event.
        QTRY_VERIFY_WITH_TIMEOUT(scene.Target.isNull(), 2000);
        // Exactly one run: if the handler never ran, or ran again after the free, the row fails.
        QCOMPARE(scene.Handled, 1);
        // The window goes on: it paints, and takes the pointer and the keyboard where the freed
        // widget was.
        QCoreApplication::processEvents();
        // Forces the window to paint with the widget gone.
        scene.Window.grab();
        // (20, 15) lies inside the rectangle each row's setGeometry gave its widget, so the click
        // lands where the freed widget used to be.
        QTest::mouseClick(&scene.Window, Qt::LeftButton, {}, QPoint(20, 15));
        // Tab makes focus move through the remaining children, which must not include the freed
        // widget.
        QTest::keyClick(&scene.Window, Qt::Key_Tab);
        QCoreApplication::processEvents();
    }
};

// Supplies main(), which creates the QApplication these widgets need and runs every row.
QTEST_MAIN(TestFreeingHandlers)
#include "tst_freeing_handlers.moc"
