// Bad input typed key by key and pasted into a numeric edit: each class has one visible
// outcome, and nothing else changes: not the other edit, not the slider, not the calculator's
// memory.

#include "../EntryTestHelpers.h"
#include "Calc.h"
#include "NumEdits.h"
#include "TrackBar.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QPushButton>
#include <QtTest>

using namespace EntryTest;

namespace {

// One window holding a button, two calculator edits and a slider, with a counter for each
// OnChange. The counters let a test prove that bad input raised no change anywhere else.
struct TPanel {
    QWidget window;
    TCalcEdit* edit;
    TCalcEdit* other;
    TTrackBar* slider;
    int changes = 0;
    int otherChanges = 0;
    int sliderChanges = 0;

    TPanel()
    {
        window.resize(400, 120);
        auto* first = new QPushButton(QStringLiteral("first"), &window);
        first->setGeometry(300, 80, 60, 24);
        edit = new TCalcEdit(&window);
        edit->setGeometry(10, 10, 184, 21);
        other = new TCalcEdit(&window);
        other->setGeometry(10, 40, 184, 21);
        // The values set here for the other edit and the slider are the ones
        // VerifyNothingElseChanged expects.
        other->SetValue(1.5L);
        slider = new TTrackBar(&window);
        slider->setGeometry(200, 10, 180, 28);
        slider->SetMax(35);
        slider->SetPosition(10);
        // Something in the calculator's memory.
        TLocCalculator* panel = edit->Calculator()->CalcPanel();
        panel->SetDisplayValue(42);
        panel->KeyButtonClicked(cbMS);
        panel->ProcessKey(u'C');
        // Empties the edit before the handlers are attached, so the setup raises no counted
        // change.
        edit->setText(QString());
        edit->OnChange = [this](TObject*) { ++changes; };
        other->OnChange = [this](TObject*) { ++otherChanges; };
        slider->OnChange = [this](TObject*) { ++sliderChanges; };
        window.show();
        window.activateWindow();
        // Focuses the edit so that the keys sent to it behave as typed keys.
        edit->setFocus();
    }
    // Also checks that no input opened the calculator popup.
    void VerifyNothingElseChanged() const
    {
        QCOMPARE(static_cast<double>(other->Value()), 1.5);
        QCOMPARE(otherChanges, 0);
        QCOMPARE(slider->Position(), 10);
        QCOMPARE(sliderChanges, 0);
        QCOMPARE(edit->Calculator()->CalcPanel()->Memory(), 42.0);
        QVERIFY(!edit->PopupVisible());
    }
};

// Per the row names: a no-break space, which is refused, and a narrow no-break space, which the
// French format uses to group digits.
const QString kNoBreak = QString::fromUtf16(u"\u00A0");
const QString kNarrowNoBreak = QString::fromUtf16(u"\u202F");
// Two digits that are not Latin, in two scripts. The edit refuses both.
const QString kArabicIndic = QString::fromUtf16(u"\u0661\u0662");
const QString kFullWidth = QString::fromUtf16(u"\uFF11\uFF12");

} // namespace

class TestBadInput : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each row, so every test starts in the French format, with a decimal comma and
    // U+202F grouping.
    void init() { Locale::SetFormatSettings(NumberText::FrenchFormatSettings()); }

    // What is left after typing the input key by key into the empty edit. A character that would
    // leave a text reading as another number than it shows is refused with a beep.
    void typed_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        // Beeps are counted as the difference in Application::BeepCount around the typing.
        QTest::addColumn<int>("beeps");
        // clang-format off
        QTest::newRow("empty text") << "" << "" << 0.0 << 0;
        // clang-format off
        QTest::newRow("lone plus: refused") << "+" << "" << 0.0 << 1;
        // A lone minus is kept as the start of a number and reads 0.
        QTest::newRow("lone minus: kept, reads 0") << "-" << "-" << 0.0 << 0;
        QTest::newRow("a decimal separator first: kept, then 0,5") << ",5" << ",5" << 0.5 << 0;
        QTest::newRow("a decimal point first: the comma, then -0,5") << "-.5" << "-,5" << -0.5 << 0;
        QTest::newRow("both separators") << "1" + kNarrowNoBreak + "234,5" << "1" + kNarrowNoBreak + "234,5" << 1234.5 << 0;
        // The second comma beeps, then 3 is accepted, giving "1,23".
        QTest::newRow("a second decimal separator: refused") << "1,2,3" << "1,23" << 1.23 << 1;
        QTest::newRow("a third decimal digit: refused") << "1,234" << "1,23" << 1.23 << 1;
        // Only E is refused, so the digits typed run together as 23.
        QTest::newRow("exponent form: the mark refused") << "2E3" << "23" << 23.0 << 1;
        QTest::newRow("1e400: the mark refused") << "1e400" << "1400" << 1400.0 << 1;
        // Three letters, three beeps, and nothing left.
        QTest::newRow("inf: every letter refused") << "inf" << "" << 0.0 << 3;
        QTest::newRow("nan: every letter refused") << "nan" << "" << 0.0 << 3;
        QTest::newRow("surrounding blanks") << " 12 " << " 12 " << 12.0 << 0;
        // The blank is kept, but the 2 after it would split the number.
        QTest::newRow("a blank inside: the digit after it refused") << "1 2" << "1 " << 1.0 << 1;
        QTest::newRow("U+00A0: refused") << "1" + kNoBreak + "234" << "1234" << 1234.0 << 1;
        QTest::newRow("U+202F: the group separator") << "1" + kNarrowNoBreak + "234" << "1" + kNarrowNoBreak + "234"
                                                     << 1234.0 << 0;
        QTest::newRow("Arabic-Indic digits: refused") << kArabicIndic << "" << 0.0 << 2;
        QTest::newRow("full-width digits: refused") << kFullWidth << "" << 0.0 << 2;
        QTest::newRow("Arabic-Indic digits after Latin ones: refused") << "1" + kArabicIndic << "1" << 1.0 << 2;
        QTest::newRow("a 16th significant digit: refused") << "1234567890123456" << "123456789012345"
                                                           << 123456789012345.0 << 1;
        // Trailing zeros add no significant digit, so they do not hit the 15-digit limit.
        QTest::newRow("zeros beyond the 15th digit: kept") << "1000000000000000000" << "1000000000000000000" << 1e18
                                                           << 0;
        // Line feed, tab and control characters vanish without a beep, while DEL beeps.
        QTest::newRow("a line feed is dropped") << "12\n34" << "1234" << 1234.0 << 0;
        QTest::newRow("a tab is dropped") << "12\t3" << "123" << 123.0 << 0;
        QTest::newRow("a control character is not inserted") << QString("1") + QChar(1) + "2" << "12" << 12.0 << 0;
        QTest::newRow("DEL as a character: refused") << QString("1") + QChar(0x7F) + "2" << "12" << 12.0 << 1;
        // clang-format on
        // clang-format on
    }
    // Each row builds a fresh panel, so rows do not affect each other.
    void typed()
    {
        QFETCH(QString, input);
        QFETCH(QString, text);
        QFETCH(double, value);
        QFETCH(int, beeps);
        TPanel p;
        const int before = Application::BeepCount();
        Type(p.edit, input);
        QCOMPARE(p.edit->text(), text);
        QCOMPARE(static_cast<double>(p.edit->Value()), value);
        QCOMPARE(Application::BeepCount() - before, beeps);
        p.VerifyNothingElseChanged();
    }

    // A character beyond the basic plane arrives as one key carrying two UTF-16 units.
    void typedCharacterBeyondTheBasicPlaneIsRefused()
    {
        // Two UTF-16 units in one key event. The whole key is refused with one beep, and no change
        // is raised.
        TPanel p;
        Type(p.edit, QStringLiteral("1"));
        // Resets the counter after typing "1", so only the refused key is counted.
        p.changes = 0;
        const int before = Application::BeepCount();
        const QString boldOne = QString::fromUcs4(U"\U0001D7CF"); // MATHEMATICAL BOLD DIGIT ONE
        QTest::sendKeyEvent(QTest::Press, p.edit, Qt::Key_unknown, boldOne, Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, p.edit, Qt::Key_unknown, boldOne, Qt::NoModifier);
        QCOMPARE(p.edit->text(), QStringLiteral("1"));
        QCOMPARE(Application::BeepCount() - before, 1);
        QCOMPARE(p.changes, 0);
    }

    // Text an input method commits is typed text, also when it meant to replace text around the
    // caret.
    void committedTextIsTyped()
    {
        TPanel p;
        QInputMethodEvent commit(QString(), {});
        // The replacement range is ignored and the Arabic-Indic digits are dropped, leaving "2,5".
        commit.setCommitString(QStringLiteral("2") + kArabicIndic + QStringLiteral(",5"), -1, 1);
        QApplication::sendEvent(p.edit, &commit);
        QCOMPARE(p.edit->text(), QStringLiteral("2,5"));
        QCOMPARE(static_cast<double>(p.edit->Value()), 2.5);
    }

    // What is left after pasting the input over the whole text of the edit holding 7. A paste is
    // judged by the text it would leave, before anything changes: refused, it raises no change.
    void pasted_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("refused");
        // Too long to paste, even though every character is a digit.
        const QString tenThousandDigits(10000, u'9');
        const QString fr = QStringLiteral("fr");
        const QString seven = QStringLiteral("7");
        // clang-format off
        QTest::newRow("empty clipboard: nothing pasted") << fr << "" << seven << 7.0 << false;
        // clang-format off
        QTest::newRow("lone plus: refused") << fr << "+" << seven << 7.0 << true;
        QTest::newRow("lone minus: refused") << fr << "-" << seven << 7.0 << true;
        QTest::newRow("lone decimal separator: refused") << fr << "," << seven << 7.0 << true;
        QTest::newRow("both separators") << fr << "1" + kNarrowNoBreak + "234,5" << "1" + kNarrowNoBreak + "234,5"
                                         << 1234.5 << false;
        QTest::newRow("decimal comma") << fr << "2,46" << "2,46" << 2.46 << false;
        // In the French format a pasted point is taken as the decimal separator and shown as a
        // comma.
        QTest::newRow("decimal point: shown as the comma") << fr << "2.46" << "2,46" << 2.46 << false;
        // A space used for grouping is shown as the French group separator.
        QTest::newRow("grouped by a space") << fr << "5 000" << "5" + kNarrowNoBreak + "000" << 5000.0 << false;
        QTest::newRow("grouped by U+00A0") << fr << "1" + kNoBreak + "234" << "1" + kNarrowNoBreak + "234" << 1234.0
                                           << false;
        QTest::newRow("surrounding blanks: trimmed") << fr << " 0,14\t" << "0,14" << 0.14 << false;
        // Both the point and the comma are read as decimal separators, so there are two of them.
        QTest::newRow("a point and a comma read as two separators: refused") << fr << "1.234,5" << seven << 7.0 << true;
        QTest::newRow("a second decimal separator: refused") << fr << "1.2.3" << seven << 7.0 << true;
        QTest::newRow("a third decimal digit: refused") << fr << "2,495" << seven << 7.0 << true;
        QTest::newRow("a group of two digits: refused") << fr << "50 00" << seven << 7.0 << true;
        QTest::newRow("exponent form: refused") << fr << "1E3" << seven << 7.0 << true;
        QTest::newRow("1e400: refused") << fr << "1e400" << seven << 7.0 << true;
        QTest::newRow("inf: refused") << fr << "inf" << seven << 7.0 << true;
        QTest::newRow("nan: refused") << fr << "nan" << seven << 7.0 << true;
        QTest::newRow("blanks only: refused") << fr << " \t " << seven << 7.0 << true;
        QTest::newRow("Arabic-Indic digits: refused") << fr << kArabicIndic << seven << 7.0 << true;
        QTest::newRow("full-width digits: refused") << fr << kFullWidth << seven << 7.0 << true;
        QTest::newRow("10,000 digits: refused") << fr << tenThousandDigits << seven << 7.0 << true;
        QTest::newRow("10,000 letters: refused") << fr << QString(10000, u'x') << seven << 7.0 << true;
        // Only the text before the first line break is pasted.
        QTest::newRow("text after a line break is left out") << fr << "12\r\n34" << "12" << 12.0 << false;
        QTest::newRow("control characters: refused") << fr << QString("1") + QChar(1) + "2" << seven << 7.0 << true;
        QTest::newRow("C: decimal point") << "C" << "2.46" << "2.46" << 2.46 << false;
        QTest::newRow("C: grouped by commas") << "C" << "1,234.5" << "1,234.5" << 1234.5 << false;
        QTest::newRow("C: grouped by a space: shown with the comma") << "C" << "5 000" << "5,000" << 5000.0 << false;
        // In the C format a comma groups digits, and a group needs three digits.
        QTest::newRow("C: a decimal comma is no digit group: refused") << "C" << "2,46" << seven << 7.0 << true;
        QTest::newRow("C: a group after a leading 0: refused") << "C" << "0,500" << seven << 7.0 << true;
        // clang-format on
        // clang-format on
    }
    // TLocaleScope restores the format init set once the row ends. Selecting everything makes the
    // paste replace the whole "7".
    void pasted()
    {
        QFETCH(QString, locale);
        QFETCH(QString, input);
        QFETCH(QString, text);
        QFETCH(double, value);
        QFETCH(bool, refused);
        TLocaleScope scope(SettingsNamed(locale));
        TPanel p;
        p.edit->SetValue(7);
        p.edit->selectAll();
        p.changes = 0;
        SetClipboard(input);
        const int before = Application::BeepCount();
        QTest::keyClick(p.edit, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(p.edit->text(), text);
        QCOMPARE(static_cast<double>(p.edit->Value()), value);
        QCOMPARE(Application::BeepCount() - before, refused ? 1 : 0);
        // A change is expected only when the text ends up different from "7". An empty clipboard
        // leaves it unchanged.
        QCOMPARE(p.changes, text == u"7" ? 0 : 1);
        if (refused) {
            // A refused paste leaves the edit unmodified, with its old text still selected.
            QVERIFY(!p.edit->isModified());
            QCOMPARE(p.edit->selectedText(), text); // left as it was, and selected
        }
        p.VerifyNothingElseChanged();
    }

    // The text a paste leaves counts, not the pasted text alone.
    void pasteIsJudgedWithTheTextAroundIt_data()
    {
        // Pasted at the caret after "2,4": "6" makes "2,46", "66" would give a third decimal, and
        // ",5" a second separator.
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("text");
        // clang-format off
        QTest::newRow("a second decimal: taken") << "6" << "2,46";
        // clang-format off
        QTest::newRow("a third decimal: refused") << "66" << "2,4";
        QTest::newRow("a second separator: refused") << ",5" << "2,4";
        // clang-format on
        // clang-format on
    }
    void pasteIsJudgedWithTheTextAroundIt()
    {
        QFETCH(QString, pasted);
        QFETCH(QString, text);
        TPanel p;
        Type(p.edit, QStringLiteral("2,4"));
        p.changes = 0;
        SetClipboard(pasted);
        QTest::keyClick(p.edit, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(p.edit->text(), text);
        QCOMPARE(p.changes, text == u"2,4" ? 0 : 1);
    }
};

// Creates the application object and runs every slot of TestBadInput.
QTEST_MAIN(TestBadInput)
#include "tst_badinput.moc"
