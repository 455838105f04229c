// The drop-down calculator: key sequences typed into the edit, its error state, the precision
// limit, the change events of the edit around it, and its key layout.

#include "../EntryTestHelpers.h"
#include "Calc.h"
#include "NumEdits.h"

#include <QApplication>
#include <QPushButton>
#include <QtTest>
#include <cfloat>

using namespace EntryTest;

namespace {

// An edit in a shown window, focused, with its change events counted.
struct TEdit {
    // Owns the button and the edit as children, so both are destroyed with the TEdit at the end of
    // each test.
    QWidget window;
    TCalcEdit* edit;
    int changes = 0;

    TEdit()
    {
        window.resize(300, 200);
        // Gives the window a second focusable widget next to the edit.
        auto* first = new QPushButton(QStringLiteral("first"), &window);
        first->setGeometry(220, 150, 60, 24);
        edit = new TCalcEdit(&window);
        edit->setGeometry(10, 10, 184, 21);
        // Captures this, so the count lives as long as the TEdit; tests reset it to 0 just before
        // the step whose reports they check.
        edit->OnChange = [this](TObject*) { ++changes; };
        window.show();
        window.activateWindow();
        edit->setFocus();
    }
    // Reaches the key panel inside the edit's drop-down calculator; the tests call it after Open.
    TLocCalculator* Panel() const { return edit->Calculator()->CalcPanel(); }
    // Alt+Down opens the drop-down; a failed QVERIFY here records the failure and returns from
    // Open only, not from the calling test.
    void Open()
    {
        QTest::keyClick(edit, Qt::Key_Down, Qt::AltModifier);
        QVERIFY(edit->PopupVisible());
    }
};

} // namespace

class TestCalc : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test row, so every expected text uses the French settings: a decimal
    // comma, as in "2,5".
    void init() { Locale::SetFormatSettings(NumberText::FrenchFormatSettings()); }

    // Each row loads start into the edit, opens the calculator, types keys, then checks the text,
    // whether the drop-down is still open and how many beeps the keys caused.
    void keySequences_data()
    {
        QTest::addColumn<double>("start");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("open");
        QTest::addColumn<int>("beeps");
        // clang-format off
        QTest::newRow("2.5 * 4 Enter gives 10 and closes") << 2.5 << "*4\r" << "10" << false << 0;
        // clang-format off
        QTest::newRow("1 + 2 + 3 = chains to 6") << 0.0 << "1+2+3=" << "6" << false << 0;
        // An equals sign right after an operator leaves the display as it was, so 5 stays 5.
        QTest::newRow("5 + = adds nothing") << 0.0 << "5+=" << "5" << false << 0;
        // Operators apply strictly left to right: (2 + 3) * 4 = 20, not 2 + 12 = 14.
        QTest::newRow("no precedence: 2 + 3 * 4 = gives 20") << 0.0 << "2+3*4=" << "20" << false << 0;
        // Percent takes the second number as a share of the first: 200 + 200 * 10 / 100 = 220;
        // likewise 200 - 20 = 180, 200 * 0,1 = 20 and 50 / 0,25 = 200.
        QTest::newRow("200 + 10 % gives 220 and closes") << 0.0 << "200+10%" << "220" << false << 0;
        QTest::newRow("200 - 10 % gives 180") << 0.0 << "200-10%" << "180" << false << 0;
        QTest::newRow("200 * 10 % gives 20") << 0.0 << "200*10%" << "20" << false << 0;
        QTest::newRow("50 / 25 % gives 200") << 0.0 << "50/25%" << "200" << false << 0;
        QTest::newRow("a digit after opening replaces the number") << 2.5 << "7" << "7" << true << 0;
        QTest::newRow("a point types the decimal comma") << 0.0 << "1.5" << "1,5" << true << 0;
        // The underscore toggles the sign, so "5_" shows -5; removing the only digit leaves 0, not
        // a lone minus.
        QTest::newRow("backspace on -5 gives 0") << 0.0 << "5_\b" << "0" << true << 0;
        QTest::newRow("backspace on 12 gives 1") << 0.0 << "12\b" << "1" << true << 0;
        QTest::newRow("backspace on 7 gives 0") << 0.0 << "7\b" << "0" << true << 0;
        // The display holds 15 digits; the refused 16th adds nothing and costs one beep.
        QTest::newRow("the 16th digit is refused") << 0.0 << "1234567890123456" << "123456789012345" << true << 1;
        QTest::newRow("a minus sign allows 16 characters") << 0.0 << "12345678901234_56" << "-123456789012345"
                                                           << true << 1;
        // The separator still fits after 15 digits, but the 6 after it is refused with a beep.
        QTest::newRow("the separator is appended at the limit") << 0.0 << "123456789012345,6"
                                                                << "123456789012345," << true << 1;
        // clang-format on
        // clang-format on
        // A small result shows with an exponent; like a digit, a separator then adds nothing, so the
        // display keeps a number.
        // clang-format off
        QTest::newRow("no separator after an exponent") << 0.0 << "0,000001_," << "-1E-6" << true << 0;
        // clang-format off
        QTest::newRow("q takes the square root") << 0.0 << "9q" << "3" << true << 0;
        // 1 / 4 = 0,25, shown with the French decimal comma.
        QTest::newRow("r takes the reciprocal") << 0.0 << "4r" << "0,25" << true << 0;
        QTest::newRow("c clears") << 0.0 << "12c" << "0" << true << 0;
        // Each error row expects exactly one beep, and the drop-down stays open showing "Error".
        QTest::newRow("1 / 0 = shows Error and stays open") << 0.0 << "1/0=" << "Error" << true << 1;
        QTest::newRow("square root of a negative is an error") << 0.0 << "9_q" << "Error" << true << 1;
        QTest::newRow("reciprocal of 0 is an error") << 0.0 << "0r" << "Error" << true << 1;
        // 1E300 times 1E15 is beyond the double range: an error, never "INF".
        QTest::newRow("an overflowing product is an error") << 1e300 << "*999999999999999=" << "Error" << true << 1;
        // clang-format on
        // clang-format on
    }
    // The key press pause is set to 0 so typed keys are not held down; typedKeysArePressedVisibly
    // shows that the default pause makes a key take at least 20 ms.
    void keySequences()
    {
        QFETCH(double, start);
        QFETCH(QString, keys);
        QFETCH(QString, text);
        QFETCH(bool, open);
        QFETCH(int, beeps);
        TEdit e;
        e.edit->SetValue(start);
        e.Open();
        e.Panel()->SetKeyPressPauseMs(0);
        // Only the beeps caused by the typed keys are counted, whatever earlier steps beeped.
        const int before = Application::BeepCount();
        Type(e.edit, keys);
        QCOMPARE(e.edit->text(), text); // the calculator's display, or the result taken
        QCOMPARE(e.edit->PopupVisible(), open);
        QCOMPARE(Application::BeepCount() - before, beeps);
        // While open, the edit's text must equal the panel's display; once closed, the taken value
        // must equal the expected text read back with the French settings.
        if (open) {
            QCOMPARE(e.Panel()->Text(), text);
        } else {
            long double expected = 0;
            // Reads the expected text, such as "10" or "220", with the same format settings, so
            // the value is compared as a number rather than as text.
            QVERIFY(NumberText::TryConvert(text.toStdU16String(), Locale::FormatSettings(), expected));
            QCOMPARE(e.edit->Value(), expected);
        }
    }

    // In the error state only C leaves it: digits, operators, square root, Enter, backspace, sign
    // and separator all keep "Error".
    void onlyClearLeavesTheError()
    {
        TEdit e;
        e.Open();
        e.Panel()->SetKeyPressPauseMs(0);
        Type(e.edit, QStringLiteral("1/0="));
        QCOMPARE(e.Panel()->Status(), csError);
        // Enter is among these keys, and the drop-down is then checked to be still open: in the
        // error state Enter does not close it.
        Type(e.edit, QStringLiteral("5+=q\r\b_,"));
        QCOMPARE(e.Panel()->Text(), QStringLiteral("Error"));
        QVERIFY(e.edit->PopupVisible());
        Type(e.edit, QStringLiteral("C"));
        QCOMPARE(e.Panel()->Text(), QStringLiteral("0"));
        // After C the status is csFirst, so the next digit starts a new number: 8 rather than 08.
        QCOMPARE(e.Panel()->Status(), csFirst);
        Type(e.edit, QStringLiteral("8"));
        QCOMPARE(e.Panel()->Text(), QStringLiteral("8"));
    }

    // Ctrl+Enter takes the display without finishing; an error display beeps and puts 0 in,
    // which empties the edit: that change is reported, the value having changed.
    void acceptingTheErrorPutsZero()
    {
        TEdit e;
        e.edit->SetValue(3);
        e.Open();
        e.Panel()->SetKeyPressPauseMs(0);
        Type(e.edit, QStringLiteral("1/0="));
        // Resets the count after the error keys, so that only the report caused by Ctrl+Enter is
        // counted.
        e.changes = 0;
        const int before = Application::BeepCount();
        QTest::keyClick(e.edit, Qt::Key_Return, Qt::ControlModifier);
        QVERIFY(!e.edit->PopupVisible());
        QCOMPARE(Application::BeepCount() - before, 1);
        // A value of 0 shows as an empty edit, yet Value reads 0.
        QCOMPARE(e.edit->text(), QString());
        QCOMPARE(e.edit->Value(), 0.0L);
        QCOMPARE(e.changes, 1);
        // The next opening loads the edit's number and leaves the error.
        e.Open();
        // The error is gone once the edit's 0 has been loaded again.
        QCOMPARE(e.Panel()->Status(), csFirst);
        QCOMPARE(e.Panel()->Text(), QStringLiteral("0"));
    }

    // While the calculator is open the edit shows its display and is locked: a paste request is
    // not carried out and does not make the display the edit's number, so cancelling afterwards
    // still brings back the number the edit held.
    void pasteWhileOpenTakesNothing_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::newRow("a number on the display") << "7";
        QTest::newRow("the error display") << "1/0=";
    }
    // Each row leaves a different display in the edit: a number or "Error".
    void pasteWhileOpenTakesNothing()
    {
        QFETCH(QString, keys);
        TEdit e;
        e.edit->SetValue(2.5L);
        e.Open();
        e.Panel()->SetKeyPressPauseMs(0);
        Type(e.edit, keys);
        // Remembers the display so the test can check that Ctrl+V did not replace it with the
        // clipboard's 3.
        const QString display = e.Panel()->Text();
        SetClipboard(QStringLiteral("3"));
        QTest::keyClick(e.edit, Qt::Key_V, Qt::ControlModifier);
        QVERIFY(e.edit->PopupVisible());
        QCOMPARE(e.edit->text(), display);
        // Resets the count so that any report caused by the Escape would show.
        e.changes = 0;
        QTest::keyClick(e.edit, Qt::Key_Escape);
        QVERIFY(!e.edit->PopupVisible());
        // Back to the number held before opening, written with the French comma.
        QCOMPARE(e.edit->text(), QStringLiteral("2,5"));
        QCOMPARE(e.edit->Value(), 2.5L);
        QCOMPARE(e.changes, 0);
    }

    // Opening loads the calculator with the edit's number and reports nothing; cancelling brings
    // the text back as it was and reports nothing; an accepted value is reported once, after the
    // drop-down has closed, when it changed the text, and the edit then reads what it shows.
    void changeEventsAroundTheCalculator_data()
    {
        QTest::addColumn<double>("previous"); // opened and cancelled on this value first
        QTest::addColumn<double>("start");
        QTest::addColumn<bool>("enablePopupChange");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<int>("whileOpen");
        QTest::addColumn<QString>("after");
        // In the French settings digit groups are separated by U+202F, a narrow no-break space, so
        // 1234,5 shows as "1 234,5".
        const QString grouped = QString::fromUtf16(u"1\u202F234,5");
        // -1 stands for no previous value; the test body skips the first open and cancel when
        // previous is below 0.
        const double none = -1;
        QTest::newRow("accepting the number it opened with: no change")
            << none << 1234.5 << false << "\r" << 0 << grouped;
        QTest::newRow("cancelled with Escape: no change") << none << 1234.5 << false << "7\x1b" << 0 << grouped;
        // The edit is opened and cancelled on 2,5 first; start 0 then empties the edit, and Escape
        // must keep it empty.
        QTest::newRow("an empty edit stays empty") << 2.5 << 0.0 << false << "\x1b" << 0 << "";
        QTest::newRow("a calculation accepted: one change") << none << 2.5 << false << "*4\r" << 1 << "10";
        // The edit shows 1/3 with two decimals and its Value is read back from that text as 0,33,
        // not 0,333….
        QTest::newRow("1/3 shows and reads 0,33") << none << 1.0 << false << "/3\r" << 1 << "0,33";
        QTest::newRow("2,495 shows and reads 2,5") << none << 0.0 << false << "2,495\r" << 1 << "2,5";
        // With EnablePopupChange, OnChange also fires for each display shown while the drop-down
        // is open, hence more than one report.
        QTest::newRow("EnablePopupChange reports each display too") << none << 2.5 << true << "*4\r" << 4 << "10";
    }
    void changeEventsAroundTheCalculator()
    {
        QFETCH(double, previous);
        QFETCH(double, start);
        QFETCH(bool, enablePopupChange);
        QFETCH(QString, keys);
        QFETCH(int, whileOpen);
        QFETCH(QString, after);
        TEdit e;
        if (previous >= 0) {
            e.edit->SetValue(previous);
            e.Open();
            QTest::keyClick(e.edit, Qt::Key_Escape);
        }
        // EnablePopupChange is set before the value is loaded and the drop-down opened.
        e.edit->SetEnablePopupChange(enablePopupChange);
        e.edit->SetValue(start);
        int popupChanges = 0;
        // Counted only to prove that opening itself reports nothing.
        e.edit->FOnPopupChange = [&](TObject*) { ++popupChanges; };
        QString reported;
        // Replaces the counter from TEdit so that each report also records the text the edit had
        // at that moment.
        e.edit->OnChange = [&](TObject*) {
            ++e.changes;
            reported = e.edit->text();
        };
        // SetValue and the previous open and cancel may have reported; only reports from Open
        // onwards are counted.
        e.changes = 0;
        e.Open();
        e.Panel()->SetKeyPressPauseMs(0);
        QCOMPARE(e.changes, 0);
        QCOMPARE(popupChanges, 0);
        Type(e.edit, keys);
        QVERIFY(!e.edit->PopupVisible());
        QCOMPARE(e.changes, whileOpen);
        QCOMPARE(e.edit->text(), after);
        if (whileOpen > 0)
            QCOMPARE(reported, after); // the last report sees the text as it stays
        // The expected value is what the shown text reads as, so Value must agree with the rounded
        // display.
        long double shown = 0;
        // Normalising first is needed because the text may contain the group separator, as in the
        // grouped row.
        QVERIFY(
            NumberText::TryConvert(NumberText::NormaliseNumberText(after.toStdU16String(), Locale::FormatSettings()),
                                   Locale::FormatSettings(), shown));
        QCOMPARE(e.edit->Value(), shown);
    }

    // A number assigned while the calculator is open (a slider moved under it, a menu command)
    // closes it without taking its display; the assigned number is the edit's and is reported.
    void assigningWhileOpenClosesWithoutTaking()
    {
        TEdit e;
        e.edit->SetValue(2.5L);
        e.Open();
        e.Panel()->SetKeyPressPauseMs(0);
        // The 7 stays on the display only; the assigned 1,8 below replaces it without it ever
        // being taken.
        Type(e.edit, QStringLiteral("7"));
        e.changes = 0;
        e.edit->SetValue(1.8L);
        QVERIFY(!e.edit->PopupVisible());
        QVERIFY(!e.edit->Calculator()->isVisible());
        QCOMPARE(e.edit->text(), QStringLiteral("1,8"));
        QCOMPARE(e.edit->Value(), 1.8L);
        // Exactly one report, for the assigned number.
        QCOMPARE(e.changes, 1);
    }

    // A cancel brings back the very text the calculator found, however it was written.
    void cancellingBringsBackTheText_data()
    {
        // Texts that the French format would write differently from how they were typed, or not at
        // all.
        QTest::addColumn<QString>("typed");
        QTest::newRow("ungrouped") << "12000";
        QTest::newRow("a trailing separator") << "1,";
        QTest::newRow("a lone minus") << "-";
        QTest::newRow("a leading zero") << "0";
    }
    void cancellingBringsBackTheText()
    {
        QFETCH(QString, typed);
        TEdit e;
        // Typed while the drop-down is shut, so the characters go into the edit's own text.
        Type(e.edit, typed);
        const long double value = e.edit->Value();
        e.changes = 0;
        e.Open();
        e.Panel()->SetKeyPressPauseMs(0);
        // The 9 changes the display, then Escape cancels: the edit must show the typed text
        // exactly, not its value reformatted.
        Type(e.edit, QStringLiteral("9\x1b"));
        QVERIFY(!e.edit->PopupVisible());
        QCOMPARE(e.edit->text(), typed);
        QCOMPARE(e.edit->Value(), value);
        QCOMPARE(e.changes, 0);
    }

    // Leaves the default key press pause, unlike the other tests, to see the key drawn pressed
    // while its character is handled.
    void typedKeysArePressedVisibly()
    {
        TEdit e;
        e.Open();
        TCalcButton* seven = e.Panel()->KeyButton(cbNum7);
        bool pressedDuringClick = false;
        // Called while the typed key is handled; records whether the 7 key is drawn pressed at
        // that moment.
        e.Panel()->OnCalcKey = [&](QObject*, char16_t&) { pressedDuringClick = seven->Pressed(); };
        QElapsedTimer timer;
        timer.start();
        Type(e.edit, QStringLiteral("7"));
        // The pause keeps the key down for at least 20 ms before it is released.
        QVERIFY(timer.elapsed() >= 20);
        QVERIFY(pressedDuringClick);
        QVERIFY(!seven->Pressed());
        QCOMPARE(e.Panel()->Text(), QStringLiteral("7"));
    }

    // Clicked keys act like typed ones: after 4 * 3 the display shows the pending 3, and = closes
    // the drop-down with 4 * 3 = 12 taken.
    void clickingKeys()
    {
        TEdit e;
        e.Open();
        QTest::mouseClick(e.Panel()->KeyButton(cbNum4), Qt::LeftButton);
        QTest::mouseClick(e.Panel()->KeyButton(cbMul), Qt::LeftButton);
        QTest::mouseClick(e.Panel()->KeyButton(cbNum3), Qt::LeftButton);
        QCOMPARE(e.edit->text(), QStringLiteral("3"));
        QVERIFY(e.edit->PopupVisible());
        QTest::mouseClick(e.Panel()->KeyButton(cbEql), Qt::LeftButton);
        QVERIFY(!e.edit->PopupVisible());
        QCOMPARE(e.edit->Value(), 12.0L);
    }

    void layout()
    {
        TEdit e;
        TLocCalculator* panel = e.Panel();
        // The panel's rectangle within the drop-down.
        QCOMPARE(panel->geometry(), QRect(1, 1, 135, 125));
        struct Key {
            TCalcBtnKind kind;
            QRect rect;
            QString caption;
            TColor colour;
        };
        // Only 11 of the 22 keys are checked: keys are 21 wide with 2-pixel gaps, so columns start
        // at 6, 29, 52, 75 and 98; + and = are 44 high, spanning two rows.
        const Key keys[] = {
            {cbNum7, {6, 6, 21, 21}, "7", clBtnText},  {cbDiv, {75, 6, 21, 21}, "/", clPurple},
            {cbSqr, {98, 6, 31, 21}, "sqrt", clNavy},  {cbPcnt, {98, 29, 31, 21}, "%", clNavy},
            {cbRev, {98, 52, 31, 21}, "1/x", clNavy},  {cbDcm, {29, 75, 21, 21}, ",", clBtnText},
            {cbSgn, {52, 75, 21, 21}, "", clBtnText},  {cbAdd, {75, 75, 21, 44}, "+", clPurple},
            {cbEql, {98, 75, 31, 44}, "=", clPurple},  {cbClr, {6, 98, 21, 21}, "C", clMaroon},
            {cbBck, {29, 98, 44, 21}, "<-", clMaroon},
        };
        for (const Key& k : keys) {
            TCalcButton* button = panel->KeyButton(k.kind);
            QVERIFY(button);
            QCOMPARE(button->geometry(), k.rect);
            QCOMPARE(button->Caption(), k.caption);
            QCOMPARE(button->CaptionColor(), k.colour);
            QCOMPARE(button->Style(), bsWin31); // the drop-down's panel is not 3-D
        }
        // 22 keys in all, including those not listed above.
        QCOMPARE(panel->Keys().size(), 22);
        QVERIFY(!panel->KeyButton(cbMS)); // no memory or OK keys in this layout
        QVERIFY(panel->font().bold());
    }

    // Maps a typed character to the key kind that handles it: comma and point both reach the
    // decimal key, Enter (13) the equals key, Escape (27) clear, and backspace (8) the backspace
    // key.
    void findKeyButton_data()
    {
        QTest::addColumn<QChar>("key");
        QTest::addColumn<int>("kind");
        QTest::newRow("comma") << QChar(',') << int(cbDcm);
        QTest::newRow("point") << QChar('.') << int(cbDcm);
        QTest::newRow("Enter") << QChar(13) << int(cbEql);
        QTest::newRow("Escape") << QChar(27) << int(cbClr);
        QTest::newRow("lower-case q") << QChar('q') << int(cbSqr);
        QTest::newRow("underscore") << QChar('_') << int(cbSgn);
        QTest::newRow("backspace") << QChar(8) << int(cbBck);
        QTest::newRow("x has no key") << QChar('x') << int(cbNone);
        QTest::newRow("the null character has no key") << QChar(0) << int(cbNone);
    }
    void findKeyButton()
    {
        QFETCH(QChar, key);
        QFETCH(int, kind);
        // A panel with no parent, built with the clPopup layout, is enough to look up keys.
        TCalculatorPanel panel(nullptr, clPopup);
        TCalcButton* found = panel.FindKeyButton(key.unicode());
        QCOMPARE(found ? int(found->Kind()) : int(cbNone), kind);
    }

    // MS stores 4 and M+ adds the display's 4, giving 8; C clears the display but not the memory,
    // so MR then shows 8; MC sets the memory to 0.
    void memoryKeys()
    {
        TCalculatorPanel panel(nullptr, clPopup);
        panel.SetDisplayValue(4);
        panel.KeyButtonClicked(cbMS);
        panel.KeyButtonClicked(cbMP);
        QCOMPARE(panel.Memory(), 8.0);
        panel.ProcessKey(u'C');
        panel.KeyButtonClicked(cbMR);
        QCOMPARE(panel.Text(), QStringLiteral("8"));
        panel.KeyButtonClicked(cbMC);
        QCOMPARE(panel.Memory(), 0.0);
    }

    // The panel starts from 7 in each row; text is both its display after the paste and what Copy
    // then places on the clipboard.
    void pasteAndCopy_data()
    {
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("text");
        // clang-format off
        QTest::newRow("the currency symbol and blanks are dropped") << QString::fromUtf16(u" 12,5 \u20AC ") << "12,5";
        // clang-format off
        QTest::newRow("an unreadable text gives 0") << "abc" << "0";
        // 1e400 is beyond the double range, so it reads as 0 rather than infinity.
        QTest::newRow("beyond the double range gives 0") << "1e400" << "0";
        // The 19-digit number keeps 15 significant digits and is shown with an exponent.
        QTest::newRow("a long number is rounded to 15 digits") << "1234567890123456789" << "1,23456789012346E18";
        // clang-format on
        // clang-format on
    }
    // After Paste the status is csFirst, so the next digit starts a new number; Copy writes the
    // display text to the system clipboard.
    void pasteAndCopy()
    {
        QFETCH(QString, clipboard);
        QFETCH(QString, text);
        TCalculatorPanel panel(nullptr, clPopup);
        panel.SetDisplayValue(7);
        SetClipboard(clipboard);
        panel.Paste();
        QCOMPARE(panel.Text(), text);
        QCOMPARE(panel.Status(), csFirst);
        panel.Copy();
        QCOMPARE(QGuiApplication::clipboard()->text(), text);
    }
};

// QTEST_MAIN builds a full QApplication, which the widget tests need.
QTEST_MAIN(TestCalc)
#include "tst_calc.moc"
