/*
 * Tests the routines that turn numbers into text and back for a numeric edit: formatting with a
 * pattern, building the editing pattern, general rendering, normalising typed text, converting it
 * to a long double, applying limits, UTF-8 round trips, and judging typed and pasted text. Each
 * test pairs a _data function with a slot that Qt Test runs once per row. The rows name a locale,
 * and Settings turns that name into format settings. U and Q carry texts between QString, which Qt
 * Test prints, and the std::u16string that the routines take and return. No test depends on
 * another, so they can run in any order.
 */
#include "NumberText.h"

#include <QtTest>
#include <cfloat>
#include <cmath>

using namespace NumberText;

namespace {
// Only "de" is built here, and only "fr" gets FrenchFormatSettings. Every other name, "C"
// included, falls through to CFormatSettings.
TFormatSettings Settings(const QString& name)
{
    if (name == "de") // the separators swapped: a decimal comma, points between digit groups
        return {u",", u".", u"€"};
    return name == "fr" ? FrenchFormatSettings() : CFormatSettings();
}
std::u16string U(const QString& s)
{
    return s.toStdU16String();
}
QString Q(const std::u16string& s)
{
    return QString::fromStdU16String(s);
}
// Digit groups in French are separated by U+202F.
const QString kNnbsp = QString(QChar(0x202F));
} // namespace

// Each slot with a _data partner is run once for each row that partner adds. The slots without one
// (convertExtremes, applyLimitsRaises, applyLimitsNeverBreaksOnExtremes, utf8RoundTrip) run once
// and set up their own values.
class TestNumberText : public QObject
{
    Q_OBJECT

private slots:
    void formatFloat_data();
    void formatFloat();
    void editingFormat_data();
    void editingFormat();
    void generalRendering_data();
    void generalRendering();
    void normalise_data();
    void normalise();
    void convertReads_data();
    void convertReads();
    void convertRefuses_data();
    void convertRefuses();
    void convertExtremes();
    void formattedTextsReadBack_data();
    void formattedTextsReadBack();
    void applyLimits_data();
    void applyLimits();
    void applyLimitsRaises();
    void applyLimitsNeverBreaksOnExtremes();
    void utf8RoundTrip();
    void enteredText_data();
    void enteredText();
    void pastedText_data();
    void pastedText();
};

// In the pattern, a leading comma turns on digit grouping ("0.##" prints 123456 ungrouped), 0
// marks a required digit and # an optional decimal. The rounding rows expect half away from zero:
// 0.125 gives 0.13 and -0.125 gives -0.13. They also expect 2.675 and 1.005 to round up, even
// though their nearest doubles lie just below the half.
void TestNumberText::formatFloat_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");

    // clang-format off
    QTest::newRow("fr 2.5") << "fr" << ",0.##" << 2.5 << "2,5";
    // clang-format off
    QTest::newRow("fr 0.14") << "fr" << ",0.##" << 0.14 << "0,14";
    QTest::newRow("fr 700") << "fr" << ",0.##" << 700.0 << "700";
    QTest::newRow("fr 5000 grouped") << "fr" << ",0.##" << 5000.0 << "5" + kNnbsp + "000";
    QTest::newRow("fr 1234567.891") << "fr" << ",0.##" << 1234567.891 << "1" + kNnbsp + "234" + kNnbsp + "567,89";
    QTest::newRow("C 5000 grouped") << "C" << ",0.##" << 5000.0 << "5,000";
    QTest::newRow("C 2.5") << "C" << ",0.##" << 2.5 << "2.5";
    QTest::newRow("half away up") << "C" << ",0.##" << 0.125 << "0.13";
    QTest::newRow("half away negative") << "C" << ",0.##" << -0.125 << "-0.13";
    QTest::newRow("binary 2.675 still rounds up") << "C" << ",0.##" << 2.675 << "2.68";
    QTest::newRow("1.005 rounds up") << "C" << ",0.##" << 1.005 << "1.01";
    QTest::newRow("no decimals half") << "C" << ",0" << 2.5 << "3";
    QTest::newRow("no decimals -0.5") << "C" << ",0" << -0.5 << "-1";
    // 999.999 rounds to 1000.00, the optional decimals drop, and the new fourth digit brings a
    // group separator: "1,000".
    QTest::newRow("carry into new digit") << "C" << ",0.##" << 999.999 << "1,000";
    QTest::newRow("zero") << "C" << ",0.##" << 0.0 << "0";
    // -0.001 rounds to zero and must print as "0", with no minus sign kept from the input.
    QTest::newRow("tiny negative is no -0") << "C" << ",0.##" << -0.001 << "0";
    QTest::newRow("required decimals") << "C" << ",0.00" << 2.5 << "2.50";
    QTest::newRow("mixed decimals") << "fr" << ",0.0#" << 3.0 << "3,0";
    QTest::newRow("no grouping") << "C" << "0.##" << 123456.0 << "123456";
    // A decimal point with no digit places after it allows no decimals, so 7.4 prints as "7".
    QTest::newRow("pattern point no digits") << "C" << ",0." << 7.4 << "7";
    QTest::newRow("small value") << "C" << ",0.##" << 0.004 << "0";
    // Large values stay in fixed notation but keep only 15 significant digits. 123456789012345678
    // rounds at its 15th digit (…345 followed by 6) to …346, and the remaining places print as
    // zeros.
    QTest::newRow("1e20 fixed") << "C" << ",0" << 1e20 << "100,000,000,000,000,000,000";
    QTest::newRow("15 significant digits") << "C" << "0.##" << 123456789012345678.0 << "123456789012346000";
    // clang-format on
    // clang-format on
}

// The pattern goes in as UTF-16, is formatted with the row's locale settings, and the result is
// compared as a QString.
void TestNumberText::formatFloat()
{
    QFETCH(QString, locale);
    QFETCH(QString, pattern);
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(Q(FormatFloat(U(pattern), value, Settings(locale))), expected);
}

// With always false the decimals are optional #, and with true they are required 0. Zero places
// leaves out the decimal point entirely.
void TestNumberText::editingFormat_data()
{
    QTest::addColumn<unsigned>("places");
    QTest::addColumn<bool>("always");
    QTest::addColumn<QString>("expected");
    QTest::newRow("default") << 2u << false << ",0.##";
    QTest::newRow("none") << 0u << false << ",0";
    QTest::newRow("none always") << 0u << true << ",0";
    QTest::newRow("three always") << 3u << true << ",0.000";
    // 4000000000 places is cut down to kMaxDecimalPlaces optional digits, so the pattern's length
    // stays bounded.
    QTest::newRow("huge capped") << 4000000000u << false << ",0." + QString(int(kMaxDecimalPlaces), '#');
}

void TestNumberText::editingFormat()
{
    QFETCH(unsigned, places);
    QFETCH(bool, always);
    QFETCH(QString, expected);
    QCOMPARE(Q(EditingFormat(places, always)), expected);
}

// The rows expect no grouping, at most 15 significant digits (one third shows fifteen 3s), and "E"
// notation with no plus sign or padded exponent. The switch to an exponent comes below 0.00001 and
// from 16 integer digits up. Infinity prints as "INF".
void TestNumberText::generalRendering_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("zero") << "C" << 0.0 << "0";
    QTest::newRow("negative zero") << "C" << -0.0 << "0";
    QTest::newRow("fr decimal") << "fr" << 1234.5 << "1234,5";
    QTest::newRow("no grouping") << "C" << 1234567.0 << "1234567";
    QTest::newRow("0.1") << "C" << 0.1 << "0.1";
    QTest::newRow("one third") << "C" << 1.0 / 3 << "0.333333333333333";
    QTest::newRow("0.00001 fixed") << "C" << 0.00001 << "0.00001";
    QTest::newRow("0.000001 exponent") << "C" << 0.000001 << "1E-6";
    QTest::newRow("15 integer digits fixed") << "C" << 123456789012345.0 << "123456789012345";
    QTest::newRow("16 integer digits exponent") << "C" << 1234567890123456.0 << "1.23456789012346E15";
    // 999999999999999.9 rounds at 15 digits to 1000000000000000. That has 16 integer digits, so
    // the rounded value crosses into exponent form as "1E15".
    QTest::newRow("rounding crosses to exponent") << "C" << 999999999999999.9 << "1E15";
    QTest::newRow("1e40") << "fr" << 1e40 << "1E40";
    QTest::newRow("negative exponent mantissa") << "fr" << -2.5e-7 << "-2,5E-7";
    QTest::newRow("infinity") << "C" << double(INFINITY) << "INF";
}

void TestNumberText::generalRendering()
{
    QFETCH(QString, locale);
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(Q(GeneralRendering(value, kSignificantDigits, Settings(locale))), expected);
}

// Full strips a text down to what can be converted, while KeepAllCharacters only trims the outer
// blanks. Empty or blank text becomes "0", and a lone minus becomes "-0". In "fr", group
// separators and U+00A0 are removed and a point turns into the decimal comma.
void TestNumberText::normalise_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("full");
    QTest::addColumn<QString>("expected");
    // clang-format off
    QTest::newRow("empty") << "fr" << "" << true << "0";
    // clang-format off
    QTest::newRow("blanks only") << "fr" << "   " << true << "0";
    QTest::newRow("lone minus") << "fr" << "-" << true << "-0";
    QTest::newRow("fr group removed") << "fr" << "1" + kNnbsp + "000" << true << "1000";
    QTest::newRow("fr point becomes comma") << "fr" << "2.5" << true << "2,5";
    QTest::newRow("fr nbsp is dropped") << "fr" << QString("1") + QChar(0x00A0) + "000" << true << "1000";
    QTest::newRow("C comma is the group") << "C" << "1,000.5" << true << "1000.5";
    // Full drops the exponent mark like any other letter, which leaves the digits on either side
    // joined: "1E3" becomes "13".
    QTest::newRow("exponent mark dropped") << "fr" << "1E3" << true << "13";
    QTest::newRow("exponent kept for typing") << "fr" << "1E3" << false << "1E3";
    QTest::newRow("letters dropped") << "C" << "abc" << true << "0";
    QTest::newRow("outer spaces") << "C" << "  12  " << true << "12";
    QTest::newRow("inner space kept for typing") << "C" << " 1 2 " << false << "1 2";
    // The point becomes a comma and the existing comma stays, so the expected result holds two
    // commas; normalising does not check how many separators are left.
    QTest::newRow("both separators fr") << "fr" << "1.234,5" << true << "1,234,5";
    // clang-format on
    // clang-format on
}

void TestNumberText::normalise()
{
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QFETCH(bool, full);
    QFETCH(QString, expected);
    QCOMPARE(Q(NormaliseNumberText(U(text), Settings(locale), full ? TNormalise::Full : TNormalise::KeepAllCharacters)),
             expected);
}

// Conversion takes E in either case, a bare "1E" or "1E+" as no exponent, a sign, outer blanks,
// and a separator with digits on only one side. It also reads long runs of digits or leading
// zeros.
void TestNumberText::convertReads_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");
    // clang-format off
    QTest::newRow("integer") << "C" << "700" << 700.0;
    // clang-format off
    QTest::newRow("fr decimal") << "fr" << "2,5" << 2.5;
    QTest::newRow("C decimal") << "C" << "2.5" << 2.5;
    QTest::newRow("1E3") << "C" << "1E3" << 1000.0;
    QTest::newRow("1e-2") << "fr" << "1e-2" << 0.01;
    QTest::newRow("1E") << "C" << "1E" << 1.0;
    QTest::newRow("1E+") << "C" << "1E+" << 1.0;
    QTest::newRow("-0 from lone minus") << "C" << "-0" << 0.0;
    QTest::newRow("plus sign") << "C" << "+3" << 3.0;
    QTest::newRow("blanks around") << "C" << "  4.5  " << 4.5;
    QTest::newRow("leading separator") << "fr" << ",5" << 0.5;
    QTest::newRow("trailing separator") << "fr" << "5," << 5.0;
    QTest::newRow("forty digits") << "C" << "1" + QString(40, '0') << 1e40;
    // 1E999 is beyond the largest double but within the long double that convert returns;
    // convertReads checks it separately.
    QTest::newRow("1E999 fits the type") << "C" << "1E999" << double(INFINITY);
    // A value too small to represent reads as 0 and raises no error.
    QTest::newRow("underflow reads 0") << "C" << "1E-99999" << 0.0;
    QTest::newRow("many leading zeros") << "C" << QString(5000, '0') + "7" << 7.0;
    // clang-format on
    // clang-format on
}

// convert returns a long double. An expected infinity marks the row whose value exceeds a double,
// so for it the test only requires a finite result above 1e998.
void TestNumberText::convertReads()
{
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QFETCH(double, expected);
    const long double value = convert(U(text), Settings(locale));
    if (std::isinf(expected)) {
        // 1E999 exceeds a double but not the edit's extended precision.
        QVERIFY(std::isfinite(value));
        QVERIFY(value > 1e998L);
    } else {
        QCOMPARE(double(value), expected);
    }
}

// Refused: a point in "fr" where the comma is the decimal separator, group separators (only
// normalising removes them), inner blanks, a newline, the words inf and nan, an exponent with no
// mantissa, and values or exponents too large for the type.
void TestNumberText::convertRefuses_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    // clang-format off
    QTest::newRow("empty") << "C" << "";
    // clang-format off
    QTest::newRow("lone minus") << "C" << "-";
    QTest::newRow("lone plus") << "C" << "+";
    QTest::newRow("separator only") << "fr" << ",";
    QTest::newRow("point in fr") << "fr" << "2.5";
    QTest::newRow("two separators") << "C" << "1.2.3";
    QTest::newRow("group separator") << "C" << "1,000";
    QTest::newRow("letters") << "C" << "abc";
    QTest::newRow("inf") << "C" << "inf";
    QTest::newRow("nan") << "C" << "nan";
    QTest::newRow("exponent only") << "C" << "E5";
    QTest::newRow("inner blank") << "C" << "1 2";
    QTest::newRow("overflow of the type") << "C" << "1E5000";
    QTest::newRow("overflow huge exponent") << "C" << "9E99999999999999999999";
    QTest::newRow("newline") << "C" << "1\n";
    // clang-format on
    // clang-format on
}

// Each refusal must throw EConvertError, and the message must quote the text exactly as given. A
// conversion that returns normally fails the row.
void TestNumberText::convertRefuses()
{
    QFETCH(QString, locale);
    QFETCH(QString, text);
    try {
        convert(U(text), Settings(locale));
        QFAIL("no error raised");
    } catch (const EConvertError& error) {
        QCOMPARE(QString::fromUtf8(error.what()), "'" + text + "' n'est pas une valeur en virgule flottante correcte");
    }
}

// TryConvert reports failure by returning false instead of throwing, so no try block is needed.
// The rows expect the type's largest finite value to lie between 1.1E4932 and 1.2E4932.
void TestNumberText::convertExtremes()
{
    // The largest finite value still converts; one order above it does not.
    long double v = 0;
    QVERIFY(TryConvert(u"1.1E4932", CFormatSettings(), v));
    QVERIFY(std::isfinite(v));
    QVERIFY(!TryConvert(u"1.2E4932", CFormatSettings(), v));
    // A 10,000-digit text is read without trouble (and is far too large for the type).
    QVERIFY(!TryConvert(std::u16string(10000, u'9'), CFormatSettings(), v));
}

void TestNumberText::formattedTextsReadBack_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<double>("value");
    // Eight values in each of two locales give sixteen rows, named by locale and value, for
    // example "C 1234567.25".
    for (const char* locale : {"fr", "C"})
        for (double value : {0.14, 2.5, 5000.0, 1234567.25, 1e20, 1e40, 1.7e308, -3.5})
            QTest::addRow("%s %g", locale, value) << QString(locale) << value;
}

// Take 1234567.25 in "C": it formats as "1,234,567.25", normalises to "1234567.25", converts back,
// and must format to the same text again. 1.7e308 checks the same round trip through a 309-digit
// fixed text.
void TestNumberText::formattedTextsReadBack()
{
    // What the edit writes for a value must read back as that value (after normalising),
    // whatever its magnitude.
    QFETCH(QString, locale);
    QFETCH(double, value);
    const TFormatSettings s = Settings(locale);
    const std::u16string text = FormatFloat(u",0.##", value, s);
    const long double back = convert(NormaliseNumberText(text, s), s);
    QCOMPARE(FormatFloat(u",0.##", back, s), text);
    // Besides matching text, the value read back may differ from the original by at most a
    // relative 1e-14.
    QVERIFY(std::fabs(double(back) - value) <= std::fabs(value) * 1e-14);
}

// The rows fix how zeros and order are read. 0 to 10 clamps on both sides, a min of 5 with a max
// of 0 clamps only below, a min of 0 with a max of -5 pulls 3 down to -5, and a min of 7 over a
// max of 3 clamps nothing. Rounding goes to two places, half away from zero: 1.005 gives 1.01 and
// -1.236 gives -1.24.
void TestNumberText::applyLimits_data()
{
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");
    QTest::addColumn<bool>("round");
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("expected");
    QTest::newRow("no limits") << 0.0 << 0.0 << false << -12.0 << -12.0;
    QTest::newRow("clamped high") << 0.0 << 10.0 << false << 12.0 << 10.0;
    QTest::newRow("clamped low") << 0.0 << 10.0 << false << -1.0 << 0.0;
    QTest::newRow("only min") << 5.0 << 0.0 << false << 3.0 << 5.0;
    QTest::newRow("only min leaves large") << 5.0 << 0.0 << false << 1000.0 << 1000.0;
    QTest::newRow("only max") << 0.0 << -5.0 << false << 3.0 << -5.0;
    QTest::newRow("inverted both non-zero") << 7.0 << 3.0 << false << 100.0 << 100.0;
    QTest::newRow("round half up") << 0.0 << 0.0 << true << 1.005 << 1.01;
    QTest::newRow("round negative") << 0.0 << 0.0 << true << -1.236 << -1.24;
    QTest::newRow("round keeps") << 0.0 << 0.0 << true << 2.5 << 2.5;
}

// The third argument of ApplyLimits is false here, so out-of-range values are clamped instead of
// raising, as applyLimitsRaises does with true.
void TestNumberText::applyLimits()
{
    QFETCH(double, min);
    QFETCH(double, max);
    QFETCH(bool, round);
    QFETCH(double, value);
    QFETCH(double, expected);
    TNumberLimits limits{min, max, 2, round};
    QCOMPARE(double(ApplyLimits(value, limits, false, CFormatSettings())), expected);
}

// With raising on, a value equal to the maximum passes unchanged. A value above it throws
// ERangeError, whose message prints both limits with two decimals using the French decimal comma.
void TestNumberText::applyLimitsRaises()
{
    TNumberLimits limits{0, 10, 2, false};
    QCOMPARE(double(ApplyLimits(10, limits, true, FrenchFormatSettings())), 10.0);
    try {
        ApplyLimits(12, limits, true, FrenchFormatSettings());
        QFAIL("no error raised");
    } catch (const ERangeError& error) {
        QCOMPARE(QString::fromUtf8(error.what()), "Value must be between 0,00 and 10,00");
    }
}

// With 4000000000 places and rounding on, LDBL_MAX must come back unchanged and 0 must stay 0.
// After dropping to 2 places, LDBL_MAX must still come back unchanged.
void TestNumberText::applyLimitsNeverBreaksOnExtremes()
{
    TNumberLimits limits{0, 0, 4000000000u, true};
    const long double huge = LDBL_MAX;
    QCOMPARE(ApplyLimits(huge, limits, false, CFormatSettings()), huge);
    QCOMPARE(double(ApplyLimits(0, limits, false, CFormatSettings())), 0.0);
    limits.DecimalPlaces = 2;
    QCOMPARE(ApplyLimits(huge, limits, false, CFormatSettings()), huge);
}

void TestNumberText::utf8RoundTrip()
{
    // The text mixes an accented letter, U+202F, the euro sign and a character beyond the BMP,
    // which is a surrogate pair in UTF-16. Together they need two-, three- and four-byte UTF-8
    // sequences.
    const std::u16string text = u"Biométrie \u202F€ 𝄞";
    QCOMPARE(FromUtf8(ToUtf8(text)), text);
    QCOMPARE(QString::fromUtf8(ToUtf8(text)), QString::fromStdU16String(text));
    // 0xff never occurs in UTF-8, and 0xc3 starts a sequence that is cut off. Each bad byte
    // becomes its own U+FFFD.
    QCOMPARE(FromUtf8("\xff\xc3"), std::u16string(u"\uFFFD\uFFFD"));
}

// A text being entered: whether it reads as the number it shows (two decimals, no limits).
void TestNumberText::enteredText_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("keeps");
    // clang-format off
    QTest::newRow("fr: 0,14") << "fr" << "0,14" << true;
    // clang-format off
    QTest::newRow("fr: grouped") << "fr" << "12" + kNnbsp + "345,5" << true;
    // A lone separator, or a minus followed by one, is allowed as a number still being typed; a
    // lone plus is not.
    QTest::newRow("fr: on the way: a lone separator") << "fr" << "," << true;
    QTest::newRow("fr: on the way: minus and separator") << "fr" << "-," << true;
    QTest::newRow("fr: a lone plus") << "fr" << "+" << false;
    QTest::newRow("fr: an exponent mark") << "fr" << "1E3" << false;
    QTest::newRow("fr: a third decimal") << "fr" << "2,495" << false;
    QTest::newRow("fr: Arabic-Indic digits") << "fr" << QString::fromUtf16(u"\u0661") << false;
    QTest::newRow("fr: a group among the decimals") << "fr" << "0,2" + kNnbsp + "6" << false;
    QTest::newRow("fr: a group before any digit") << "fr" << kNnbsp + "5" << false;
    // Fifteen significant digits are allowed and a 16th is refused. Leading zeros, and zeros after
    // the 15th digit of an integer, do not count toward the fifteen.
    QTest::newRow("fr: 15 significant digits") << "fr" << "1234567890123,45" << true;
    QTest::newRow("fr: a 16th significant digit") << "fr" << "1234567890123,456" << false;
    QTest::newRow("fr: zeros beyond the 15th digit") << "fr" << "10000000000000000000" << true;
    QTest::newRow("fr: leading zeros do not count") << "fr" << "000000000000000000001" << true;
    QTest::newRow("C: a comma groups") << "C" << "1,5" << true;
    // In "C" a comma groups digits, but a first group of just 0 is refused, and so is a comma
    // after the decimal point.
    QTest::newRow("C: a comma after a lone 0") << "C" << "0,5" << false;
    QTest::newRow("C: a comma among the decimals") << "C" << "1.2,5" << false;
    QTest::newRow("de: a point groups") << "de" << "1.234,5" << true;
    // clang-format on
    // clang-format on
}

void TestNumberText::enteredText()
{
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QFETCH(bool, keeps);
    QCOMPARE(EnteredTextKeepsNumber(U(text), TNumberLimits{}, Settings(locale)), keeps);
}

// A paste: the text it puts in, and whether its digit groups are regular.
void TestNumberText::pastedText_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("regular");
    const QString nbsp(QChar(0x00A0));
    // clang-format off
    QTest::newRow("fr: a decimal point") << "fr" << "2.46" << "2,46" << true;
    // clang-format off
    QTest::newRow("fr: blanks around") << "fr" << "\t 0,14 " + nbsp << "0,14" << true;
    QTest::newRow("fr: spaces between groups") << "fr" << "1 234 567,5" << "1" + kNnbsp + "234" + kNnbsp + "567,5" << true;
    QTest::newRow("fr: a no-break space between groups") << "fr" << "5" + nbsp + "000" << "5" + kNnbsp + "000" << true;
    QTest::newRow("fr: a space before a sign is kept") << "fr" << "- 5" << "- 5" << true;
    // These pasted texts keep their separators, but their groups are not three digits after a
    // first group of one to three, so they count as irregular.
    QTest::newRow("fr: a group of two") << "fr" << "50 00" << "50" + kNnbsp + "00" << false;
    QTest::newRow("fr: a group of four") << "fr" << "5 0000" << "5" + kNnbsp + "0000" << false;
    QTest::newRow("fr: four digits before a group") << "fr" << "5000 000" << "5000" + kNnbsp + "000" << false;
    QTest::newRow("C: commas between groups") << "C" << "1,234.5" << "1,234.5" << true;
    QTest::newRow("C: a space between groups") << "C" << "5 000" << "5,000" << true;
    // In "C" the comma stays a group separator, so "2,46" is kept as is but reads as an irregular
    // group of two.
    QTest::newRow("C: a decimal comma") << "C" << "2,46" << "2,46" << false;
    QTest::newRow("C: a first group of 0") << "C" << "0,500" << "0,500" << false;
    QTest::newRow("de: points between groups") << "de" << "1.234,5" << "1.234,5" << true;
    QTest::newRow("de: a decimal point") << "de" << "2.46" << "2.46" << false;
    // clang-format on
    // clang-format on
}

void TestNumberText::pastedText()
{
    QFETCH(QString, locale);
    QFETCH(QString, pasted);
    QFETCH(QString, text);
    QFETCH(bool, regular);
    // The digit-group check runs on the cleaned text, not the pasted one, so both assertions judge
    // the same string.
    const std::u16string cleaned = PastedNumberText(U(pasted), Settings(locale));
    QCOMPARE(Q(cleaned), text);
    QCOMPARE(DigitGroupsRegular(cleaned, Settings(locale)), regular);
}

// Nothing here needs widgets, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestNumberText)
#include "tst_numbertext.moc"
