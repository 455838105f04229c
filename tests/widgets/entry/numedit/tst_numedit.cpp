// The numeric edit: its two views, the typed-character filter, limits, the change events and
// the button picture. French and C number formats.

#include "../EntryTestHelpers.h"
#include "NumEdits.h"

#include <QApplication>
#include <QImage>
#include <QPushButton>
#include <QtTest>
#include <climits>
#include <memory>

using namespace EntryTest;

namespace {

// U+202F, the narrow no-break space that the French settings group digits with.
const QString kGroup = QString::fromUtf16(u"\u202F");

// A shown edit of the main window's size, with its change events counted.
struct TEdit {
    QWidget window;
    // Placed after the edit, it still takes the focus first when the window is shown, so the edit
    // starts in its display view.
    QPushButton* first;
    TCalcEdit* edit;
    int changes = 0;

    TEdit()
    {
        window.resize(240, 60);
        // The window's first control takes the focus when it is shown, as on the main window.
        first = new QPushButton(QStringLiteral("first"), &window);
        first->setGeometry(200, 35, 30, 20);
        edit = new TCalcEdit(&window);
        edit->setGeometry(10, 10, 184, 21);
        edit->OnChange = [this](TObject*) { ++changes; };
        window.show();
    }
    void Focus()
    {
        // Focus waits until the edit has switched to its editing view, not merely until it has the
        // focus.
        window.activateWindow();
        edit->setFocus();
        QVERIFY(QTest::qWaitFor([this] { return edit->Editing(); }));
    }
};

// The columns of `image` inside `area` that hold a dark (text) pixel.
QList<int> DarkColumns(const QImage& image, const QRect& area)
{
    // Each column is scanned top to bottom and added at its first pixel darker than grey 128, then
    // the scan breaks, so each column appears at most once and the list is in ascending order.
    QList<int> columns;
    for (int x = area.left(); x <= area.right(); ++x)
        for (int y = area.top(); y <= area.bottom(); ++y)
            if (qGray(image.pixel(x, y)) < 128) {
                columns << x;
                break;
            }
    return columns;
}

} // namespace

class TestNumEdit : public QObject
{
    Q_OBJECT

private slots:
    void init() { Locale::SetFormatSettings(NumberText::FrenchFormatSettings()); }

    void displayView_data()
    {
        // `text` is what the edit's text holds, `display` what DisplayText gives and is painted
        // without the focus.
        QTest::addColumn<QString>("locale");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("display");
        // clang-format off
        QTest::newRow("fr 0: empty text, painted 0") << "fr" << 0.0 << "" << "0";
        // clang-format off
        QTest::newRow("fr 2.5") << "fr" << 2.5 << "2,5" << "2,5";
        QTest::newRow("fr 5000 grouped") << "fr" << 5000.0 << "5" + kGroup + "000" << "5" + kGroup + "000";
        QTest::newRow("C 1234.5 grouped") << "C" << 1234.5 << "1,234.5" << "1,234.5";
        // -0.004 is formatted with no decimals as 0 and is shown without a minus sign.
        QTest::newRow("C -0.004 rounds to 0 without a sign") << "C" << -0.004 << "0" << "0";
        // clang-format on
        // clang-format on
    }
    void displayView()
    {
        QFETCH(QString, locale);
        QFETCH(double, value);
        QFETCH(QString, text);
        QFETCH(QString, display);
        // Applies the named number format for the scope of this row.
        TLocaleScope scope(SettingsNamed(locale));
        TCalcEdit edit;
        edit.SetValue(value);
        QCOMPARE(edit.text(), text);
        QCOMPARE(edit.DisplayText(), display);
    }

    // Without the focus the value is painted right-aligned in the formatting rectangle; with
    // the focus the text box shows its (empty) text.
    void paintsTheValueUnlessEditing()
    {
        TEdit e;
        const QRect r = e.edit->FormattingRect();
        // The right edge of the formatting rectangle is 184 - (3 + 21 + 2) = 158: the edit's width
        // less the 21-pixel button and the margins on each side of it.
        QCOMPARE(r.left() + r.width(), 184 - (3 + 21 + 2));
        QVERIFY(QTest::qWaitForWindowExposed(&e.window));
        QVERIFY(!e.edit->Editing());
        QImage shot = e.edit->grab().toImage();
        QList<int> dark = DarkColumns(shot, r);
        QVERIFY2(!dark.isEmpty(), "no 0 painted");
        // An empty edit paints "0", so right alignment puts its first dark column no further than
        // one "0" width and one pixel left of the rectangle's right edge.
        const int textWidth = e.edit->fontMetrics().horizontalAdvance(u'0');
        QVERIFY(dark.first() >= r.left() + r.width() - textWidth - 1);

        e.edit->SetAlignment(Qt::AlignLeft);
        dark = DarkColumns(e.edit->grab().toImage(), r);
        QVERIFY(!dark.isEmpty());
        // Left aligned, the last dark column lies within one "0" width and one pixel of the
        // rectangle's left edge.
        QVERIFY(dark.last() <= r.left() + textWidth + 1);

        e.Focus();
        QCOMPARE(e.edit->text(), QString());
        // Nothing but the caret at the left edge.
        dark = DarkColumns(e.edit->grab().toImage(), r.adjusted(3, 0, 0, 0));
        QVERIFY2(dark.isEmpty(), "the editing view paints the value");
    }

    // The value shown follows a change of the edit's font, as an edit made in that font shows it.
    void paintsTheValueInItsFont()
    {
        TEdit e;
        e.edit->SetValue(1234.5L);
        (void)e.edit->grab();
        QFont font = e.edit->font();
        // pixelSize() is -1 for a font sized in points; 15 pixels is then used instead.
        font.setPixelSize(font.pixelSize() > 0 ? font.pixelSize() + 3 : 15);
        font.setBold(true);
        e.edit->setFont(font);
        TEdit fresh;
        fresh.edit->setFont(font);
        fresh.edit->SetValue(1234.5L);
        // The two edits must paint identical pixels.
        QCOMPARE(e.edit->grab().toImage(), fresh.edit->grab().toImage());
    }

    void limits_data()
    {
        // The rows give the rule: a limit of 0 is no limit on that side, and when both limits are
        // set with the maximum below the minimum neither applies.
        QTest::addColumn<double>("min");
        QTest::addColumn<double>("max");
        QTest::addColumn<double>("assigned");
        QTest::addColumn<double>("stored");
        QTest::newRow("0..10: 12 stores 10") << 0.0 << 10.0 << 12.0 << 10.0;
        QTest::newRow("0..10: -1 stores 0") << 0.0 << 10.0 << -1.0 << 0.0;
        QTest::newRow("min 5 max 0: 3 stores 5") << 5.0 << 0.0 << 3.0 << 5.0;
        QTest::newRow("min 5 max 0: 1000 stays") << 5.0 << 0.0 << 1000.0 << 1000.0;
        QTest::newRow("min 0 max -5: only the upper limit") << 0.0 << -5.0 << 3.0 << -5.0;
        QTest::newRow("min 3 max 2: no limit") << 3.0 << 2.0 << 100.0 << 100.0;
        QTest::newRow("0 and 0: no limit") << 0.0 << 0.0 << -7.0 << -7.0;
    }
    void limits()
    {
        QFETCH(double, min);
        QFETCH(double, max);
        QFETCH(double, assigned);
        QFETCH(double, stored);
        TCalcEdit edit;
        edit.SetMinValue(min);
        edit.SetMaxValue(max);
        edit.SetValue(assigned);
        // Value is a long double; it is narrowed to compare with the double column.
        QCOMPARE(static_cast<double>(edit.Value()), stored);
    }

    void decimalPlaceRoundAndFormats()
    {
        TCalcEdit edit;
        // With one decimal and rounding on, 2.25 shows as "2,3" and -2.25 as "-2,3": the half
        // rounds away from zero on both sides.
        edit.SetDecimalPlaces(1);
        edit.SetDecimalPlaceRound(true);
        edit.SetValue(2.25L);
        QCOMPARE(edit.text(), QStringLiteral("2,3"));
        edit.SetValue(-2.25L);
        QCOMPARE(edit.text(), QStringLiteral("-2,3"));
        // A custom display pattern is dropped when the decimals change.
        edit.SetDisplayFormat(QStringLiteral("0.000"));
        // The pattern's point stands for the decimal separator, written as the French comma: -2.3
        // becomes "-2,300".
        QCOMPARE(edit.DisplayText(), QStringLiteral("-2,300"));
        edit.SetDecimalPlacesAlwaysShown(true);
        // Switching the decimals on replaces the "0.000" pattern with ",0.0": digit groups and one
        // decimal, matching DecimalPlaces.
        QCOMPARE(edit.DisplayFormat(), QStringLiteral(",0.0"));
        edit.SetDisplayFormat(QString()); // the general rendering
        edit.SetValue(1e20L);
        // The general rendering writes 1e20 in exponent form as "1E20".
        QCOMPARE(edit.DisplayText(), QStringLiteral("1E20"));
    }

    void asIntegerTruncatesAndSaturates()
    {
        TCalcEdit edit;
        edit.SetValue(-2.7L);
        // -2.7 is truncated towards zero to -2, not rounded to -3.
        QCOMPARE(edit.AsInteger(), -2);
        edit.SetValue(1e30L);
        // Values beyond the int range saturate to INT_MAX and INT_MIN.
        QCOMPARE(edit.AsInteger(), INT_MAX);
        edit.SetValue(-1e30L);
        QCOMPARE(edit.AsInteger(), INT_MIN);
    }

    void typedFilter_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("positiveLimits"); // MinValue 0, MaxValue 10
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        // Each refused character beeps once: in "a1b" both letters beep, and in "1,25e3" both the
        // "e" and the third decimal "3".
        QTest::addColumn<int>("beeps");
        // clang-format off
        QTest::newRow("fr: a point becomes the comma") << "fr" << false << "1.25" << "1,25" << 1.25 << 0;
        // clang-format off
        QTest::newRow("fr: a third decimal is refused") << "fr" << false << "1,256" << "1,25" << 1.25 << 1;
        QTest::newRow("fr: a second separator is refused") << "fr" << false << "1,2,3" << "1,23" << 1.23 << 1;
        // clang-format on
        // clang-format on
        // The edit reads its text without an exponent mark: typing one would show a number it
        // does not judge.
        // clang-format off
        QTest::newRow("fr: an exponent mark is refused") << "fr" << false << "1E3" << "13" << 13.0 << 1;
        // clang-format off
        QTest::newRow("fr: after the mark, a third decimal too") << "fr" << false << "1,25e3" << "1,25" << 1.25 << 2;
        QTest::newRow("fr: letters are refused") << "fr" << false << "a1b" << "1" << 1.0 << 2;
        QTest::newRow("fr: a lone minus is kept") << "fr" << false << "-" << "-" << 0.0 << 0;
        QTest::newRow("fr: a lone plus is refused") << "fr" << false << "+" << "" << 0.0 << 1;
        QTest::newRow("fr: the group separator passes") << "fr" << false << "12" + kGroup + "345" << "12" + kGroup + "345"
                                                        << 12345.0 << 0;
        QTest::newRow("C: a point is the decimal separator") << "C" << false << "2.75" << "2.75" << 2.75 << 0;
        // In C settings the comma is a group separator, so "1,5" reads as 15.
        QTest::newRow("C: a comma is a digit group") << "C" << false << "1,5" << "1,5" << 15.0 << 0;
        QTest::newRow("C: a third decimal is refused") << "C" << false << "0.125" << "0.12" << 0.12 << 1;
        // A digit group stands in the integer part, after a first non-zero digit.
        QTest::newRow("C: a comma after a lone 0 is refused") << "C" << false << "0,5" << "05" << 5.0 << 1;
        QTest::newRow("C: a comma among the decimals is refused") << "C" << false << "0.2,6" << "0.26" << 0.26 << 1;
        QTest::newRow("fr: a group separator among the decimals is refused") << "fr" << false << "0,2" + kGroup + "6"
                                                                             << "0,26" << 0.26 << 1;
        QTest::newRow("0..10: the digit after a minus is refused") << "fr" << true << "-5" << "-" << 0.0 << 1;
        // A value above the maximum can still be typed and shows as "12", while the value read
        // from it is 10.
        QTest::newRow("0..10: above the limit can be typed") << "fr" << true << "12" << "12" << 10.0 << 0;
        // clang-format on
        // clang-format on
    }
    void typedFilter()
    {
        QFETCH(QString, locale);
        QFETCH(bool, positiveLimits);
        QFETCH(QString, typed);
        QFETCH(QString, text);
        QFETCH(double, value);
        QFETCH(int, beeps);
        TLocaleScope scope(SettingsNamed(locale));
        TEdit e;
        if (positiveLimits) {
            e.edit->SetMinValue(0);
            e.edit->SetMaxValue(10);
        }
        e.Focus();
        // BeepCount keeps counting across tests, so only the beeps of this row are compared.
        const int beepsBefore = Application::BeepCount();
        e.changes = 0;
        Type(e.edit, typed);
        QCOMPARE(e.edit->text(), text);
        QCOMPARE(static_cast<double>(e.edit->Value()), value);
        QCOMPARE(Application::BeepCount() - beepsBefore, beeps);
        // For example "1,256" keeps 4 characters and so gives 4 change events, with no event for
        // the refused "6".
        QCOMPARE(e.changes, text.size()); // one change per character kept
    }

    // The deleting keys type no character, whatever text the window system attaches to them:
    // X11 sends DEL (U+007F) with Delete and Ctrl+Delete.
    void deletingKeysAreNoCharacters_data()
    {
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("text");
        // With "1234" and the caret after "1", Delete removes "2"; Ctrl+Delete removes "234", the
        // rest of the word.
        QTest::newRow("Delete removes the character after the caret") << int(Qt::NoModifier) << "134";
        QTest::newRow("Ctrl+Delete removes the rest of the word") << int(Qt::ControlModifier) << "1";
    }
    void deletingKeysAreNoCharacters()
    {
        QFETCH(int, modifiers);
        QFETCH(QString, text);
        TEdit e;
        e.Focus();
        Type(e.edit, QStringLiteral("1234"));
        e.edit->setCursorPosition(1);
        e.changes = 0;
        const int beepsBefore = Application::BeepCount();
        const auto mods = static_cast<Qt::KeyboardModifiers>(modifiers);
        // The DEL character is attached to the key events explicitly, so the filter must neither
        // insert it nor beep at it.
        QTest::sendKeyEvent(QTest::Press, e.edit, Qt::Key_Delete, QString(QChar(0x7F)), mods);
        QTest::sendKeyEvent(QTest::Release, e.edit, Qt::Key_Delete, QString(QChar(0x7F)), mods);
        QCOMPARE(e.edit->text(), text);
        QCOMPARE(Application::BeepCount() - beepsBefore, 0);
        // One deletion, one change event, whatever the number of characters removed.
        QCOMPARE(e.changes, 1);
    }

    void noBeepWhenSwitchedOff()
    {
        TEdit e;
        e.Focus();
        e.edit->SetBeepOnError(false);
        const int before = Application::BeepCount();
        // "x" is refused, and with beeping switched off the refusal makes no sound.
        Type(e.edit, QStringLiteral("x"));
        QCOMPARE(Application::BeepCount(), before);
    }

    void escapeRewritesFromTheStoredValue()
    {
        TEdit e;
        e.edit->SetValue(2.5L);
        e.Focus();
        e.edit->selectAll();
        Type(e.edit, QStringLiteral("7"));
        QCOMPARE(e.edit->text(), QStringLiteral("7"));
        e.changes = 0;
        QTest::keyClick(e.edit, Qt::Key_Escape);
        // Escape rewrites the text from the stored 2.5 rather than undoing the typing, then
        // selects it and reports one change.
        QCOMPARE(e.edit->text(), QStringLiteral("2,5"));
        QCOMPARE(e.edit->selectedText(), QStringLiteral("2,5"));
        QCOMPARE(e.changes, 1);
    }

    void formatOnEditingGroupsWhileTyping()
    {
        TEdit e;
        e.edit->SetFormatOnEditing(true);
        e.Focus();
        Type(e.edit, QStringLiteral("12345"));
        // The group separator appears once the fifth digit makes a group; the caret stays at the
        // end, past the inserted separator.
        QCOMPARE(e.edit->text(), "12" + kGroup + "345");
        QCOMPARE(e.edit->cursorPosition(), e.edit->text().size());
        // The regrouping adds no change events beyond one for each of the 5 digits.
        QCOMPARE(e.changes, 5);
    }

    void assigningTextConverts()
    {
        TCalcEdit edit;
        edit.SetText(QStringLiteral(" 1.5 "));
        // Assigned text is trimmed and read with the point as decimal separator, then written back
        // with the French comma.
        QCOMPARE(edit.text(), QStringLiteral("1,5"));
        // A text that cannot be read throws EConvertError and leaves the previous text "1,5" in
        // place.
        QVERIFY_THROWS_EXCEPTION(NumberText::EConvertError, edit.SetText(QStringLiteral("1,2,3")));
        QCOMPARE(edit.text(), QStringLiteral("1,5"));
        edit.Clear();
        QCOMPARE(edit.text(), QString());
    }

    void buttonShowsTheCalculatorPicture()
    {
        TEdit e;
        QCOMPARE(e.edit->ButtonWidth(), 21);
        // The button host sits 3 pixels from the edit's right edge, at x 184 - 21 - 3 = 160, and 2
        // pixels from its top, 21 by 17 pixels.
        QCOMPARE(e.edit->ButtonHost()->geometry(), QRect(184 - 21 - 3, 2, 21, 17));
        QVERIFY(TCustomComboEdit::DefaultImages().Count() >= 2);
        QVERIFY(QTest::qWaitForWindowExposed(&e.window));
        const QImage button = e.edit->Button()->grab().toImage();
        // Each pixel is compared with the exact colours: the teal pixels show the calculator
        // picture was drawn.
        int teal = 0, magenta = 0;
        for (int y = 0; y < button.height(); ++y)
            for (int x = 0; x < button.width(); ++x) {
                teal += button.pixel(x, y) == qRgb(0, 128, 128);
                magenta += button.pixel(x, y) == qRgb(255, 0, 255);
            }
        QVERIFY(teal > 20);
        QCOMPARE(magenta, 0); // magenta is the transparent colour
    }
};

QTEST_MAIN(TestNumEdit)
#include "tst_numedit.moc"
