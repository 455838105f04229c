// The drop-down of the numeric edit in a real window: opening, every way of closing it, focus
// entry and exit. Run under Xvfb, where focus and pop-up windows are real.

#include "../EntryTestHelpers.h"
#include "Calc.h"
#include "NumEdits.h"
#include "TrackBar.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QScreen>
#include <QtTest>
#include <functional>
#include <memory>

using namespace EntryTest;

namespace {

// A window with the edit under test, a second numeric edit and a slider, like an input panel.
struct TWindow {
    QWidget window;
    // The edit under test, and the only control whose change events are counted.
    TCalcEdit* edit;
    // The second edit, which takes the presses and the focus that must close the drop-down.
    TCalcEdit* other;
    TTrackBar* slider;
    // Counts the OnChange events of `edit` only.
    int changes = 0;

    explicit TWindow(QPoint at = QPoint(100, 100))
    {
        // At the default position (100, 100) the window spans 420 by 160 pixels, which the
        // screenshot region in the first test covers.
        window.setGeometry(QRect(at, QSize(420, 160)));
        edit = new TCalcEdit(&window);
        edit->setGeometry(20, 20, 184, 21);
        other = new TCalcEdit(&window);
        other->setGeometry(20, 60, 184, 21);
        slider = new TTrackBar(&window);
        slider->setGeometry(220, 20, 180, 28);
        slider->SetMax(35);
        edit->OnChange = [this](TObject*) { ++changes; };
        window.show();
        window.activateWindow();
    }
    bool Ready()
    {
        // Ready returns false if the window never becomes active or the edit never takes the
        // focus, so every test checks it before any key is sent.
        if (!QTest::qWaitForWindowActive(&window))
            return false;
        edit->setFocus();
        return QTest::qWaitFor([this] { return edit->hasFocus(); });
    }
    TPopupCalculator* Calculator() const { return edit->Calculator(); }
};

void AltDown(QWidget* w)
{
    // Alt+Down toggles the drop-down: the tests use it both to open it and, in the "alt-down" row,
    // to close it.
    QTest::keyClick(w, Qt::Key_Down, Qt::AltModifier);
}

// Long enough for the posted close request and the focus changes of the window system.
constexpr int kSettleMs = 2000;

} // namespace

class TestDropDown : public QObject
{
    Q_OBJECT

private slots:
    void init() { Locale::SetFormatSettings(NumberText::FrenchFormatSettings()); }

    void opensUnderTheEditWithoutTakingTheFocus()
    {
        TWindow w;
        QVERIFY(w.Ready());
        w.edit->SetValue(2.5L);
        AltDown(w.edit);
        QVERIFY(w.edit->PopupVisible());
        TPopupCalculator* calc = w.Calculator();
        QVERIFY(calc->isVisible());
        // The drop-down is a fixed 137 by 127 pixels, whatever the edit's width.
        QCOMPARE(calc->size(), QSize(137, 127));
        // epaRight: the drop-down's right edge on the edit's right edge, right under it.
        const QPoint edit = w.edit->mapToGlobal(QPoint(0, 0));
        // With the edit 184 wide and 21 high, the left edge is the edit's left plus 184 - 137 = 47
        // and the top is the edit's top plus 21.
        QCOMPARE(calc->pos(), QPoint(edit.x() + 184 - 137, edit.y() + 21));
        QTest::qWait(50);
        QVERIFY(w.edit->hasFocus());
        QVERIFY(w.window.isActiveWindow());
        QVERIFY(w.edit->isReadOnly()); // locked while open
        QCOMPARE(w.edit->text(), QStringLiteral("2,5"));
        QCOMPARE(calc->GetPopupText(), QStringLiteral("2,5"));

        // The screenshot is only taken when the variable names a directory; it types "*4" into the
        // calculator first so the picture shows a calculation.
        const QString shots = qEnvironmentVariable("SEROLIS_SHOT_DIR");
        if (!shots.isEmpty()) {
            Type(w.edit, QStringLiteral("*4"));
            QTest::qWait(100);
            QDir().mkpath(shots);
            QGuiApplication::primaryScreen()->grabWindow(0, 90, 90, 440, 260).save(shots + "/calculator-open.png");
        }
    }

    void opensAboveWhenThereIsNoRoomBelow()
    {
        const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
        // The window stands 100 pixels above the bottom of the work area, too little for the
        // 127-pixel drop-down below the edit, so it must open above.
        TWindow w(QPoint(300, work.bottom() - 100));
        QVERIFY(w.Ready());
        AltDown(w.edit);
        QVERIFY(w.edit->PopupVisible());
        const QPoint edit = w.edit->mapToGlobal(QPoint(0, 0));
        // Above means the drop-down's bottom on the edit's top: its top is the edit's top less its
        // height of 127.
        QCOMPARE(w.Calculator()->pos().y(), edit.y() - 127);
    }

    void closing_data()
    {
        // Each row gives the way of closing, whether the typed 7 becomes the value and whether the
        // edit still has the focus afterwards.
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("accepts");
        QTest::addColumn<bool>("focusStays");
        QTest::newRow("Enter finishes and accepts") << "enter" << true << true;
        QTest::newRow("Ctrl+Enter accepts the display") << "ctrl-enter" << true << true;
        QTest::newRow("Escape cancels") << "escape" << false << true;
        QTest::newRow("Alt+Down accepts") << "alt-down" << true << true;
        QTest::newRow("a click on the button accepts without reopening") << "button" << true << true;
        QTest::newRow("DoClick accepts") << "doclick" << true << true;
        QTest::newRow("a press in the text area cancels") << "text-press" << false << true;
        QTest::newRow("a press on another control cancels") << "other-press" << false << false;
        QTest::newRow("the focus moving on cancels, later") << "focus" << false << false;
        QTest::newRow("a release on the drop-down's border cancels") << "border-release" << false << true;
    }
    void closing()
    {
        QFETCH(QString, how);
        QFETCH(bool, accepts);
        QFETCH(bool, focusStays);
        TWindow w;
        QVERIFY(w.Ready());
        w.edit->SetValue(2.5L);
        AltDown(w.edit);
        QVERIFY(w.edit->PopupVisible());
        // While the drop-down is open, keys typed in the edit go to the calculator, whose display
        // the edit shows.
        Type(w.edit, QStringLiteral("7"));
        QCOMPARE(w.edit->text(), QStringLiteral("7")); // the calculator's display, copied
        // Reset after typing so only the change events of the closing itself are counted.
        w.changes = 0;

        if (how == u"enter")
            QTest::keyClick(w.edit, Qt::Key_Return);
        else if (how == u"ctrl-enter")
            QTest::keyClick(w.edit, Qt::Key_Return, Qt::ControlModifier);
        else if (how == u"escape")
            QTest::keyClick(w.edit, Qt::Key_Escape);
        else if (how == u"alt-down")
            AltDown(w.edit);
        else if (how == u"button")
            QTest::mouseClick(w.edit->Button(), Qt::LeftButton, {}, QPoint(10, 8));
        else if (how == u"doclick")
            w.edit->DoClick();
        else if (how == u"text-press")
            QTest::mouseClick(w.edit, Qt::LeftButton, {}, QPoint(30, 10));
        else if (how == u"other-press")
            QTest::mouseClick(w.other, Qt::LeftButton, {}, QPoint(30, 10));
        else if (how == u"focus")
            w.other->setFocus();
        else if (how == u"border-release")
            QTest::mouseRelease(w.Calculator(), Qt::LeftButton, {}, QPoint(0, 60));

        // Some ways of closing take effect only after a posted request or a focus change of the
        // window system, so the check retries for up to kSettleMs.
        QTRY_VERIFY_WITH_TIMEOUT(!w.edit->PopupVisible(), kSettleMs);
        QVERIFY(!w.Calculator()->isVisible());
        // Accepting stores the calculator's 7; cancelling keeps the 2.5 set before opening.
        QCOMPARE(w.edit->Value(), accepts ? 7.0L : 2.5L);
        QCOMPARE(w.edit->text(), accepts ? QStringLiteral("7") : QStringLiteral("2,5"));
        // The accepted value is reported once, the restored text not at all.
        QCOMPARE(w.changes, accepts ? 1 : 0);
        QVERIFY(!w.edit->isReadOnly());
        // The wait lets any posted event run, so a drop-down that reopens after closing is caught.
        QTest::qWait(50);
        QVERIFY2(!w.edit->PopupVisible(), "the drop-down opened again");
        // Closing never takes the focus back from the control it moved to.
        QCOMPARE(w.edit->hasFocus(), focusStays);
        QCOMPARE(w.other->hasFocus(), !focusStays);
    }

    void altDownWorksWithTheButtonHidden()
    {
        TWindow w;
        QVERIFY(w.Ready());
        // Hiding the button leaves its width at 21 pixels, and Alt+Down still opens and closes the
        // drop-down.
        w.edit->SetShowButton(false);
        QVERIFY(!w.edit->ButtonHost()->isVisible());
        QCOMPARE(w.edit->ButtonWidth(), 21);
        AltDown(w.edit);
        QVERIFY(w.edit->PopupVisible());
        AltDown(w.edit);
        QVERIFY(!w.edit->PopupVisible());
    }

    void focusShowsTheEditingViewAndSelectsAll()
    {
        TWindow w;
        QVERIFY(w.Ready());
        w.other->setFocus();
        QTRY_VERIFY(w.other->hasFocus());
        QVERIFY(!w.edit->Editing());
        w.edit->SetValue(5000);
        // With the French settings of init, 5000 is grouped with a narrow no-break space.
        QCOMPARE(w.edit->text(), QString::fromUtf16(u"5\u202F000"));
        // Backtab moves the focus backwards, from `other` to `edit`.
        QTest::keyClick(&w.window, Qt::Key_Backtab); // from `other` back to `edit`
        QTRY_VERIFY(w.edit->hasFocus());
        QVERIFY(w.edit->Editing());
        // Entering by the keyboard selects the whole text, so typing replaces it.
        QCOMPARE(w.edit->selectedText(), w.edit->text());
    }

    void leavingWithUnreadableTextReportsAndKeepsTheFocus_data()
    {
        // Both rows leave text the edit cannot accept: a lone "+" with no exit check, and 12 over
        // a 0..10 range that is checked on exit.
        QTest::addColumn<bool>("checkOnExit");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("report");
        QTest::newRow("a lone plus left by deleting its digit")
            << false << QString() << QString("'+' n'est pas une valeur en virgule flottante correcte.");
        QTest::newRow("outside the limits, checked on exit")
            << true << QString("12") << QString("Value must be between 0,00 and 10,00.");
    }
    void leavingWithUnreadableTextReportsAndKeepsTheFocus()
    {
        QFETCH(bool, checkOnExit);
        QFETCH(QString, typed);
        QFETCH(QString, report);
        // Collects the error reports of the row in errors.Reports.
        TErrorRecorder errors;
        TWindow w;
        // The exit check and the limits are set before the edit takes the focus.
        w.edit->SetCheckOnExit(checkOnExit);
        if (checkOnExit) {
            w.edit->SetMinValue(0);
            w.edit->SetMaxValue(10);
        }
        QVERIFY(w.Ready());
        if (typed.isEmpty()) {
            // A "+" alone cannot be typed: type "5", put "+" before it, delete the digit.
            Type(w.edit, QStringLiteral("5"));
            QTest::keyClick(w.edit, Qt::Key_Home);
            Type(w.edit, QStringLiteral("+"));
            QTest::keyClick(w.edit, Qt::Key_End);
            Type(w.edit, QStringLiteral("\b"));
            QCOMPARE(w.edit->text(), QStringLiteral("+"));
        } else {
            Type(w.edit, typed);
        }
        const QString left = w.edit->text();
        // Moving the focus away starts the check; the report is already recorded when the next
        // line runs, but the focus comes back only later.
        w.other->setFocus();
        QCOMPARE(errors.Reports, QStringList{report});
        QTRY_VERIFY_WITH_TIMEOUT(w.edit->hasFocus(), kSettleMs);
        // The text is kept as it was left, all of it selected, and the edit stays in its editing
        // view.
        QCOMPARE(w.edit->text(), left);
        QCOMPARE(w.edit->selectedText(), left);
        QVERIFY(w.edit->Editing());
    }

    void leavingReformatsWithoutReporting()
    {
        TWindow w;
        QVERIFY(w.Ready());
        Type(w.edit, QStringLiteral("1000"));
        // Four characters typed, four change events, one each.
        QCOMPARE(w.changes, 4);
        w.other->setFocus();
        QTRY_VERIFY(!w.edit->Editing());
        // Leaving reformats 1000 as "1 000" with the group separator, yet the change count stays
        // at 4: the reformatting is not reported.
        QCOMPARE(w.edit->text(), QString::fromUtf16(u"1\u202F000"));
        QCOMPARE(w.changes, 4);
    }
};

QTEST_MAIN(TestDropDown)
#include "tst_dropdown.moc"
