/*
 * Formats and parses decimal numbers as UTF-16 text under a TFormatSettings that supplies the
 * decimal and thousand separators. Formatting goes through TDecimal: ToDecimal takes digits from
 * std::to_chars in scientific form, RoundToDecimals rounds them half away from zero, and
 * FormatFloat or GeneralRendering lays them out. Parsing runs the other way: TryConvert reads a
 * sign, digits, one decimal separator and an optional exponent, and hands a locale-free ASCII
 * string to std::from_chars. The remaining functions serve a number edit: they normalise typed or
 * pasted text, check that it still reads as a number within limits and regular digit groups, clamp
 * a value to limits, and convert between UTF-16 and UTF-8.
 */
#include "NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <system_error>

namespace NumberText {

namespace {

// A value's decimal form: magnitude = 0.digits × 10^exponent, digits without leading zeros
// (empty for zero).
struct TDecimal {
    bool negative = false;
    // For example, 123.45 is digits "12345" with exponent 3, and 0.05 is digits "5" with exponent
    // -1.
    std::string digits;
    int exponent = 0;
};

// Zero returns no digits but keeps the sign bit, so -0.0 stays negative. For example, 1234.5 with
// 5 significant digits prints as "1.2345e+03" and becomes digits "12345" with exponent 4. The
// digits may end in zeros that to_chars padded.
TDecimal ToDecimal(long double value, int significant)
{
    TDecimal result;
    result.negative = std::signbit(value);
    if (value == 0)
        return result;
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific,
                                       significant - 1);
    // "d.ddddde+xx" or "de+xx"
    const std::string_view text(buffer, static_cast<std::size_t>(written.ptr - buffer));
    const auto e = text.find('e');
    for (char c : text.substr(0, e))
        if (c != '.')
            result.digits.push_back(c);
    int scientific = 0;
    // The '+' is skipped because std::from_chars accepts a leading '-' but not a '+'.
    std::from_chars(text.data() + e + 1 + (text[e + 1] == '+' ? 1 : 0), text.data() + text.size(), scientific);
    // Converts from the d.ddd form to the 0.dddd form, which needs one more power of ten.
    result.exponent = scientific + 1;
    return result;
}

// Rounds the decimal form to `decimals` places after the point, halves away from zero.
void RoundToDecimals(TDecimal& d, int decimals)
{
    // keep counts the digits that survive. For digits "12345" with exponent 2 (12.345) and 2
    // decimals, keep is 4 and the cut digit '5' rounds up to "1235", which is 12.35. A keep below
    // 0 means the first digit lies past the next place, so the value rounds to zero.
    const long long keep = static_cast<long long>(d.exponent) + decimals;
    if (keep >= static_cast<long long>(d.digits.size()))
        return;
    if (keep < 0) {
        d.digits.clear();
        return;
    }
    const bool up = d.digits[static_cast<std::size_t>(keep)] >= '5';
    d.digits.resize(static_cast<std::size_t>(keep));
    // The carry turns trailing nines into zeros. For "999" all of them become zeros, so a '1' is
    // prepended and the exponent rises: 9.996 at 2 decimals becomes 10. For 0.006 at 2 decimals,
    // keep is 0 and the carry makes digits "1" with exponent -1, which is 0.01.
    if (up) {
        std::size_t i = d.digits.size();
        while (i > 0 && d.digits[i - 1] == '9') {
            d.digits[i - 1] = '0';
            --i;
        }
        if (i == 0) {
            d.digits.insert(d.digits.begin(), '1');
            ++d.exponent;
        } else {
            ++d.digits[i - 1];
        }
    }
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
    // A value rounded to zero gets exponent 0, matching what ToDecimal gives for zero; the sign
    // flag is left for callers to ignore.
    if (d.digits.empty())
        d.exponent = 0;
}

std::u16string Widen(std::string_view ascii)
{
    return std::u16string(ascii.begin(), ascii.end());
}

std::u16string Group(const std::string& integerDigits, const std::u16string& separator)
{
    // A separator goes before every digit that leaves a multiple of three digits after it, so
    // "1234567" becomes "1,234,567".
    std::u16string out;
    const std::size_t n = integerDigits.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += separator;
        out.push_back(static_cast<char16_t>(integerDigits[i]));
    }
    return out;
}

// `text` without the characters that `blank` accepts at either end.
template <typename Blank>
std::u16string_view Trimmed(std::u16string_view text, Blank blank)
{
    std::size_t first = 0, last = text.size();
    while (first < last && blank(text[first]))
        ++first;
    while (last > first && blank(text[last - 1]))
        --last;
    return text.substr(first, last - first);
}

bool IsSpace(char16_t c)
{
    return c == u' ';
}

bool StartsWith(std::u16string_view text, std::size_t at, std::u16string_view prefix)
{
    // An empty prefix never matches, so loops that advance by the prefix's size cannot stall on
    // it.
    return !prefix.empty() && text.size() >= at && text.size() - at >= prefix.size()
           && text.compare(at, prefix.size(), prefix) == 0;
}

// Scans left to right without overlapping, and inserted text is never scanned again.
std::u16string ReplaceAll(std::u16string_view text, std::u16string_view from, std::u16string_view to)
{
    std::u16string out;
    std::size_t i = 0;
    while (i < text.size()) {
        if (StartsWith(text, i, from)) {
            out += to;
            i += from.size();
        } else {
            out.push_back(text[i++]);
        }
    }
    return out;
}

std::u16string NonFinite(long double value)
{
    if (std::isnan(value))
        return u"NAN";
    return value < 0 ? u"-INF" : u"INF";
}

} // namespace

// Only U+0020 counts as a blank here; tabs and other spaces stay.
std::u16string_view TrimBlanks(std::u16string_view text)
{
    return Trimmed(text, IsSpace);
}

TFormatSettings FrenchFormatSettings()
{
    // Comma for the decimal point and U+202F between digit groups.
    return {u",", u"\u202F", u"€"};
}

TFormatSettings CFormatSettings()
{
    return {u".", u",", u"$"};
}

namespace {

// Built by appending: GCC 12 at -O3 takes `"'" + std::string&&` for an overlapping copy.
std::string ConvertErrorText(std::u16string_view text)
{
    std::string message = "'";
    message += ToUtf8(text);
    message += "' n'est pas une valeur en virgule flottante correcte";
    return message;
}

} // namespace

EConvertError::EConvertError(std::u16string_view text)
    : std::runtime_error(ConvertErrorText(text))
{
}

// Pattern characters: before the point, each '0' is a minimum integer digit and ',' turns on
// grouping; after it, '0' is a required decimal and '#' an optional one. Anything else is ignored.
// With ",0.0#" and C settings, 1234.567 becomes "1,234.57" and 2 becomes "2.0".
std::u16string FormatFloat(std::u16string_view pattern, long double value, const TFormatSettings& settings)
{
    if (!std::isfinite(value))
        return NonFinite(value);

    int minIntegerDigits = 0, requiredDecimals = 0, optionalDecimals = 0;
    bool grouping = false, afterPoint = false;
    for (char16_t c : pattern) {
        if (c == u'.') {
            afterPoint = true;
        } else if (c == u',') {
            if (!afterPoint)
                grouping = true;
        } else if (c == u'0') {
            if (afterPoint)
                ++requiredDecimals;
            else
                ++minIntegerDigits;
        } else if (c == u'#') {
            if (afterPoint)
                ++optionalDecimals;
        }
    }
    const int decimals = requiredDecimals + optionalDecimals;

    // Rounding from the decimal digits, not from the binary value, keeps halves such as 2.675
    // rounding up as printed.
    TDecimal d = ToDecimal(value, kSignificantDigits);
    RoundToDecimals(d, decimals);

    std::string integerDigits, fraction;
    if (d.exponent > 0) {
        const auto intCount = static_cast<std::size_t>(d.exponent);
        integerDigits = d.digits.substr(0, std::min(intCount, d.digits.size()));
        integerDigits.append(intCount - integerDigits.size(), '0');
        if (d.digits.size() > intCount)
            fraction = d.digits.substr(intCount);
    } else {
        // A value below one has only fraction digits. Digits "5" with exponent -1 give fraction
        // "05"; the integer part is then padded to the pattern's '0' count.
        fraction.assign(static_cast<std::size_t>(-d.exponent), '0');
        fraction += d.digits;
    }
    if (static_cast<int>(integerDigits.size()) < minIntegerDigits)
        integerDigits.insert(0, static_cast<std::size_t>(minIntegerDigits) - integerDigits.size(), '0');
    fraction.resize(static_cast<std::size_t>(decimals), '0');
    // Optional decimals that are zero drop off, but never below the required count.
    while (static_cast<int>(fraction.size()) > requiredDecimals && fraction.back() == '0')
        fraction.pop_back();

    std::u16string out;
    // The minus appears only when a non-zero digit survives rounding, so -0.001 with "0.00" reads
    // "0.00".
    if (d.negative && !d.digits.empty())
        out += u'-';
    out += grouping ? Group(integerDigits, settings.ThousandSeparator) : Widen(integerDigits);
    if (!fraction.empty()) {
        out += settings.DecimalSeparator;
        out += Widen(fraction);
    }
    return out;
}

std::u16string EditingFormat(unsigned decimalPlaces, bool decimalPlacesAlwaysShown)
{
    // Zero places gives a grouped integer. Three places give ",0.000" when always shown and
    // ",0.###" otherwise; the count is capped at kMaxDecimalPlaces.
    if (decimalPlaces == 0)
        return u",0";
    const unsigned shown = std::min(decimalPlaces, kMaxDecimalPlaces);
    return u",0." + std::u16string(shown, decimalPlacesAlwaysShown ? u'0' : u'#');
}

std::u16string GeneralRendering(long double value, int precision, const TFormatSettings& settings)
{
    if (!std::isfinite(value))
        return NonFinite(value);
    precision = std::clamp(precision, 1, 18);
    TDecimal d = ToDecimal(value, precision);
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
    // Zero of either sign returns before the sign is written, so -0.0 reads "0".
    if (d.digits.empty())
        return u"0";

    std::u16string out = d.negative ? u"-" : u"";
    const int scientific = d.exponent - 1;
    if (scientific >= -5 && d.exponent <= precision) {
        if (d.exponent <= 0) {
            out += u'0';
            out += settings.DecimalSeparator;
            out += std::u16string(static_cast<std::size_t>(-d.exponent), u'0');
            out += Widen(d.digits);
        } else {
            const auto intCount = static_cast<std::size_t>(d.exponent);
            std::string integerDigits = d.digits.substr(0, std::min(intCount, d.digits.size()));
            integerDigits.append(intCount - integerDigits.size(), '0');
            out += Widen(integerDigits);
            if (d.digits.size() > intCount) {
                out += settings.DecimalSeparator;
                out += Widen(d.digits.substr(intCount));
            }
        }
        return out;
    }
    out += static_cast<char16_t>(d.digits[0]);
    if (d.digits.size() > 1) {
        out += settings.DecimalSeparator;
        out += Widen(d.digits.substr(1));
    }
    out += u'E';
    out += Widen(std::to_string(scientific));
    return out;
}

// With C settings, " 1,234.5 " becomes "1234.5". With the French settings, "12.5" becomes "12,5".
// Only a '.' or ',' that is not the thousand separator is mapped to the decimal separator.
std::u16string NormaliseNumberText(std::u16string_view text, const TFormatSettings& settings, TNormalise steps)
{
    const std::u16string& dec = settings.DecimalSeparator;
    const std::u16string& thou = settings.ThousandSeparator;

    std::u16string s(Trimmed(text, IsSpace));

    // Skipped when both separators are the same, because removing one would also remove the
    // decimal point.
    if (dec != thou && !thou.empty())
        s = ReplaceAll(s, thou, u"");
    if (dec != u"." && thou != u".")
        s = ReplaceAll(s, u".", dec);
    if (dec != u"," && thou != u",")
        s = ReplaceAll(s, u",", dec);

    // Full keeps only separators, signs and ASCII digits; KeepAllCharacters leaves every other
    // character for the caller to judge.
    if (steps == TNormalise::Full) {
        std::u16string kept;
        std::size_t i = 0;
        while (i < s.size()) {
            if (StartsWith(s, i, dec)) {
                kept += dec;
                i += dec.size();
            } else if (StartsWith(s, i, thou)) {
                kept += thou;
                i += thou.size();
            } else {
                const char16_t c = s[i++];
                if (c == u'+' || c == u'-' || (c >= u'0' && c <= u'9'))
                    kept.push_back(c);
            }
        }
        s = std::move(kept);
    }

    // An empty result reads as "0", and a lone minus reads as "-0", so both still parse.
    if (s.empty())
        return u"0";
    if (s == u"-")
        return u"-0";
    return s;
}

// Accepts optional blanks, one sign, digits with at most one decimal separator, an optional E
// exponent with its own sign, then blanks. Anything else returns false. At least one mantissa
// digit is needed: "5." and ".5" pass, while "." and "-" do not.
bool TryConvert(std::u16string_view text, const TFormatSettings& settings, long double& value)
{
    const std::u16string& dec = settings.DecimalSeparator;
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n && text[i] == u' ')
        ++i;

    std::string ascii;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        if (text[i] == u'-')
            ascii.push_back('-');
        ++i;
    }
    std::string integerDigits, fractionDigits;
    bool seenSeparator = false;
    while (i < n) {
        const char16_t c = text[i];
        if (c >= u'0' && c <= u'9') {
            (seenSeparator ? fractionDigits : integerDigits).push_back(static_cast<char>(c));
            ++i;
        } else if (!seenSeparator && StartsWith(text, i, dec)) {
            seenSeparator = true;
            i += dec.size();
        } else {
            break;
        }
    }
    if (integerDigits.empty() && fractionDigits.empty())
        return false;

    long long exponent = 0;
    if (i < n && (text[i] == u'E' || text[i] == u'e')) {
        ++i;
        bool negativeExponent = false;
        if (i < n && (text[i] == u'+' || text[i] == u'-')) {
            negativeExponent = text[i] == u'-';
            ++i;
        }
        // Capping the exponent stops the accumulation from overflowing long long. Such an exponent
        // then reaches the out-of-range branch below.
        constexpr long long kExponentCap = 1'000'000'000;
        while (i < n && text[i] >= u'0' && text[i] <= u'9') {
            exponent = std::min(kExponentCap, exponent * 10 + (text[i] - u'0'));
            ++i;
        }
        if (negativeExponent)
            exponent = -exponent;
    }
    while (i < n && text[i] == u' ')
        ++i;
    if (i != n)
        return false;

    // Leading zeros carry no value; dropping them keeps the digit text short.
    const auto nonZero = integerDigits.find_first_not_of('0');
    integerDigits.erase(0, nonZero == std::string::npos ? integerDigits.size() : nonZero);
    const bool allZero = integerDigits.find_first_not_of('0') == std::string::npos
                         && fractionDigits.find_first_not_of('0') == std::string::npos;
    // An all-zero mantissa returns a signed zero without parsing, so "-0,000" gives -0.0.
    if (allZero) {
        value = ascii.empty() ? 0.0L : -0.0L;
        return true;
    }

    // Builds "[-]digits[.fraction]e<exp>" in ASCII, so std::from_chars reads it the same way under
    // any locale. In French, "-12,5E3" becomes "-12.5e3".
    ascii += integerDigits.empty() ? "0" : integerDigits;
    if (!fractionDigits.empty()) {
        ascii += '.';
        ascii += fractionDigits;
    }
    ascii += 'e';
    ascii += std::to_string(exponent);

    long double parsed = 0;
    const auto result = std::from_chars(ascii.data(), ascii.data() + ascii.size(), parsed);
    if (result.ec == std::errc::result_out_of_range) {
        // Out of range either way: the leading digit's power of ten tells which way.
        long long lead = exponent;
        // lead is the power of ten just above the leading digit. "0.0001e-5000" gives -5000 - 3 =
        // -5003, which underflows to a signed zero. "12e5000" gives 5002, which overflows and is
        // rejected.
        if (!integerDigits.empty())
            lead += static_cast<long long>(integerDigits.size());
        else
            lead -= static_cast<long long>(fractionDigits.find_first_not_of('0'));
        if (lead > 0)
            return false;
        value = ascii[0] == '-' ? -0.0L : 0.0L;
        return true;
    }
    if (result.ec != std::errc() || !std::isfinite(parsed))
        return false;
    value = parsed;
    return true;
}

// Throws EConvertError quoting the text whenever TryConvert rejects it.
long double convert(std::u16string_view text, const TFormatSettings& settings)
{
    long double value = 0;
    if (!TryConvert(text, settings, value))
        throw EConvertError(text);
    return value;
}

bool ParseLocaleNumber(std::u16string_view text, const TFormatSettings& settings, long double& value)
{
    // All thousand separators are removed from the trimmed text first, so C "1,234.5" parses as
    // 1234.5. The text as given is tried only when that fails.
    std::u16string ungrouped(TrimBlanks(text));
    const std::u16string& group = settings.ThousandSeparator;
    if (!group.empty() && group != settings.DecimalSeparator) {
        for (std::size_t at = ungrouped.find(group); at != std::u16string::npos; at = ungrouped.find(group, at))
            ungrouped.erase(at, group.size());
    }
    return TryConvert(ungrouped, settings, value) || TryConvert(text, settings, value);
}

long double ApplyLimits(long double value, const TNumberLimits& limits, bool raiseOnError,
                        const TFormatSettings& settings)
{
    long double x = value;
    if (limits.DecimalPlaceRound && x != 0 && std::isfinite(x)) {
        const long double p = limits.DecimalPlaces;
        // The value is scaled by 10^p. A value too large to scale is left unrounded.
        const long double scaled = x * std::exp(p * std::log(10.0L));
        // A value too large to scale has no decimals left to round.
        if (std::isfinite(scaled)) {
            const long double s = x < 0 ? -1.0L : 1.0L;
            // Just over a half is added away from zero before truncating, so a scaled value that
            // lands a hair below .5 still rounds up. At p = 2, 2.345 scales to 234.5 and becomes
            // 235, which is 2.35.
            x = std::trunc(scaled + s * 0.50000001L) * std::exp(-p * std::log(10.0L));
        }
    }

    const long double lo = limits.MinValue, hi = limits.MaxValue;
    long double limited = x;
    // When Min exceeds Max, a Max of 0 keeps only the lower bound and a Min of 0 keeps only the
    // upper bound. Min 10 with Max 0 turns 5 into 10 and leaves 500. Equal bounds, or other
    // reversed pairs, limit nothing.
    if (lo < hi) {
        limited = std::clamp(x, lo, hi);
    } else if (lo > hi) {
        if (hi == 0)
            limited = std::max(x, lo);
        else if (lo == 0)
            limited = std::min(x, hi);
    }

    // Compared against the rounded value, so rounding alone never raises. The bounds are printed
    // with DecimalPlaces decimals; with C settings, 0 and 100 at 2 places read "0.00" and
    // "100.00".
    if (raiseOnError && limited != x) {
        const std::u16string pattern =
            limits.DecimalPlaces == 0 ? u"0"
                                      : u"0." + std::u16string(std::min(limits.DecimalPlaces, kMaxDecimalPlaces), u'0');
        throw ERangeError("Value must be between " + ToUtf8(FormatFloat(pattern, lo, settings)) + " and "
                          + ToUtf8(FormatFloat(pattern, hi, settings)));
    }
    return limited;
}

bool EnteredTextKeepsNumber(std::u16string_view text, const TNumberLimits& limits, const TFormatSettings& settings)
{
    const std::u16string& dec = settings.DecimalSeparator;
    const std::u16string& group = settings.ThousandSeparator;
    if (!group.empty() && group != dec) {
        // A digit-group separator groups the digits of a number's integer part: never one among
        // the decimals, and never one before a first non-zero digit (in a locale that groups
        // with a comma, "0,5" would read as 5).
        bool significant = false;
        // Walks the integer part only: it stops at the decimal separator and rejects a group
        // separator that comes before any digit from 1 to 9.
        for (std::size_t i = 0; i < text.size();) {
            if (StartsWith(text, i, group)) {
                if (!significant)
                    return false;
                i += group.size();
            } else if (!dec.empty() && StartsWith(text, i, dec)) {
                break;
            } else {
                significant = significant || (text[i] >= u'1' && text[i] <= u'9');
                ++i;
            }
        }
        // The loop above stops at the decimal separator, so a group separator among the decimals
        // is caught here.
        if (const std::size_t at = dec.empty() ? std::u16string_view::npos : text.find(dec);
            at != std::u16string_view::npos && text.find(group, at) != std::u16string_view::npos)
            return false;
    }
    // Blanks and letters stay in the text, so the loop below can reject them instead of having
    // them dropped.
    const std::u16string n = NormaliseNumberText(text, settings, TNormalise::KeepAllCharacters);

    std::size_t decimals = 0;
    bool afterSeparator = false;
    int significant = 0;    // digits from the first non-zero one on
    bool lostDigit = false; // a non-zero digit beyond what the edit shows
    for (std::size_t i = 0; i < n.size();) {
        if (!dec.empty() && StartsWith(n, i, dec)) {
            afterSeparator = true;
            i += dec.size();
            continue;
        }
        const char16_t c = n[i++];
        if (c == u'+' || c == u'-')
            continue;
        if (c < u'0' || c > u'9')
            return false; // exponent marks, blanks inside, letters, digits of other scripts
        if (afterSeparator)
            ++decimals;
        if (significant > 0 || c != u'0')
            ++significant;
        // Zeros past the significant-digit limit are allowed; only a non-zero digit there would be
        // lost in the edit's value.
        if (significant > kSignificantDigits && c != u'0')
            lostDigit = true;
    }
    if (decimals > std::min(limits.DecimalPlaces, kMaxDecimalPlaces) || lostDigit)
        return false;
    // The decimal separator typed first, alone or after a minus, starts a number such as ",5" and
    // reads as 0 meanwhile, like a lone minus.
    if (!dec.empty() && (n == dec || n == u"-" + dec))
        return true;
    long double value = 0;
    if (!TryConvert(n, settings, value))
        return false;
    // A lone minus normalises to "-0" and parses as -0.0, which is not below 0, so it survives
    // non-negative limits while any real negative value is rejected.
    return !(limits.MinValue >= 0 && limits.MaxValue > 0 && value < 0);
}

namespace {

// Blanks a pasted number may carry around it, or between its digit groups.
bool IsBlank(char16_t c)
{
    return c == u' ' || c == u'\t' || c == 0x00A0 || c == 0x2007 || c == 0x2009 || c == 0x202F;
}

bool IsDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

} // namespace

// Trims blanks and turns each '.' or ',' that is not the group separator into the decimal
// separator. When the locale groups, a blank between two digits becomes the group separator. In
// French, "1 234.5" becomes 1, U+202F, then "234,5".
std::u16string PastedNumberText(std::u16string_view pasted, const TFormatSettings& settings)
{
    const std::u16string_view s = Trimmed(pasted, IsBlank);

    const std::u16string& dec = settings.DecimalSeparator;
    const std::u16string& group = settings.ThousandSeparator;
    const bool groups = !group.empty() && group != dec;
    std::u16string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char16_t c = s[i];
        if ((c == u'.' || c == u',') && group != std::u16string_view(&c, 1))
            out += dec;
        else if (groups && IsBlank(c) && i > 0 && i + 1 < s.size() && IsDigit(s[i - 1]) && IsDigit(s[i + 1]))
            out += group;
        else
            out.push_back(c);
    }
    return out;
}

bool PasteKeepsNumber(std::u16string_view pasted, std::u16string_view result, const TNumberLimits& limits,
                      const TFormatSettings& settings)
{
    // The pasted text must contain an ASCII digit. The text it leaves in the edit must then pass
    // both the entry check and the grouping check.
    return std::any_of(pasted.begin(), pasted.end(), IsDigit) && EnteredTextKeepsNumber(result, limits, settings)
           && DigitGroupsRegular(result, settings);
}

// The first group has one to three digits and must not begin with 0, and every later group has
// exactly three digits. "1,234,567" passes, while "12,34", "0,123" and ",123" fail. Text with no
// group separator passes.
bool DigitGroupsRegular(std::u16string_view text, const TFormatSettings& settings)
{
    const std::u16string& dec = settings.DecimalSeparator;
    const std::u16string& group = settings.ThousandSeparator;
    if (group.empty() || group == dec)
        return true;
    std::u16string_view s = Trimmed(text, IsSpace);
    if (!s.empty() && (s[0] == u'+' || s[0] == u'-'))
        s.remove_prefix(1);

    const std::size_t separator = dec.empty() ? std::u16string_view::npos : s.find(dec);
    const std::u16string_view integer = s.substr(0, separator);
    if (separator != std::u16string_view::npos && s.find(group, separator) != std::u16string_view::npos)
        return false; // groups among the decimals
    std::size_t at = integer.find(group);
    if (at == std::u16string_view::npos)
        return true;
    if (at == 0 || at > 3 || integer[0] == u'0')
        return false;
    while (at != std::u16string_view::npos) {
        const std::size_t begin = at + group.size();
        const std::size_t next = integer.find(group, begin);
        const std::size_t end = next == std::u16string_view::npos ? integer.size() : next;
        if (end - begin != 3)
            return false;
        at = next;
    }
    return true;
}

std::string ToUtf8(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A valid surrogate pair becomes one code point; a lone surrogate becomes U+FFFD.
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        // Takes one to four bytes by code point range. For example, U+00E9 becomes the two bytes
        // C3 A9.
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

std::u16string FromUtf8(std::string_view text)
{
    std::u16string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto b = static_cast<unsigned char>(text[i]);
        char32_t c = 0xFFFD;
        std::size_t length = 1;
        if (b < 0x80) {
            c = b;
        } else if (b >= 0xC2 && b < 0xF5) {
            length = b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
            if (i + length <= text.size()) {
                // The mask keeps the lead byte's payload bits: five for a two-byte sequence, four
                // for three and three for four.
                char32_t v = b & (0xFF >> (length + 1));
                bool valid = true;
                for (std::size_t k = 1; k < length; ++k) {
                    const auto t = static_cast<unsigned char>(text[i + k]);
                    valid = valid && (t & 0xC0) == 0x80;
                    v = (v << 6) | (t & 0x3F);
                }
                const char32_t minimum = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
                // Overlong forms, surrogates and values above U+10FFFF are rejected. A rejected or
                // truncated sequence advances only one byte, so the following bytes are read again
                // as possible starts.
                if (valid && v >= minimum && v <= 0x10FFFF && (v < 0xD800 || v > 0xDFFF))
                    c = v;
                else
                    length = 1;
            } else {
                length = 1;
            }
        }
        // Code points above U+FFFF are written as a surrogate pair.
        if (c >= 0x10000) {
            out.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(c));
        }
        i += length;
    }
    return out;
}

} // namespace NumberText
