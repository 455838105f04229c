#include "Colors.h"

#include <QGuiApplication>
#include <QPalette>
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

struct TColorName {
    const char* name;
    TColor color;
};

// clang-format off
constexpr std::array kColorNames{
    TColorName{"clBlack", clBlack}, TColorName{"clMaroon", clMaroon}, TColorName{"clGreen", clGreen},
    TColorName{"clOlive", clOlive}, TColorName{"clNavy", clNavy}, TColorName{"clPurple", clPurple},
    TColorName{"clTeal", clTeal}, TColorName{"clGray", clGray}, TColorName{"clSilver", clSilver},
    TColorName{"clRed", clRed}, TColorName{"clLime", clLime}, TColorName{"clYellow", clYellow},
    TColorName{"clBlue", clBlue}, TColorName{"clFuchsia", clFuchsia}, TColorName{"clAqua", clAqua},
    TColorName{"clWhite", clWhite}, TColorName{"clMoneyGreen", clMoneyGreen},
    TColorName{"clSkyBlue", clSkyBlue}, TColorName{"clCream", clCream}, TColorName{"clMedGray", clMedGray},
    TColorName{"clScrollBar", clScrollBar}, TColorName{"clBackground", clBackground},
    TColorName{"clActiveCaption", clActiveCaption}, TColorName{"clInactiveCaption", clInactiveCaption},
    TColorName{"clMenu", clMenu}, TColorName{"clWindow", clWindow}, TColorName{"clWindowFrame", clWindowFrame},
    TColorName{"clMenuText", clMenuText}, TColorName{"clWindowText", clWindowText},
    TColorName{"clCaptionText", clCaptionText}, TColorName{"clActiveBorder", clActiveBorder},
    TColorName{"clInactiveBorder", clInactiveBorder}, TColorName{"clAppWorkSpace", clAppWorkSpace},
    TColorName{"clHighlight", clHighlight}, TColorName{"clHighlightText", clHighlightText},
    TColorName{"clBtnFace", clBtnFace}, TColorName{"clBtnShadow", clBtnShadow},
    TColorName{"clGrayText", clGrayText}, TColorName{"clBtnText", clBtnText},
    TColorName{"clInactiveCaptionText", clInactiveCaptionText}, TColorName{"clBtnHighlight", clBtnHighlight},
    TColorName{"cl3DDkShadow", cl3DDkShadow}, TColorName{"cl3DLight", cl3DLight},
    TColorName{"clInfoText", clInfoText}, TColorName{"clInfoBk", clInfoBk}, TColorName{"clHotLight", clHotLight},
    TColorName{"clGradientActiveCaption", clGradientActiveCaption},
    TColorName{"clGradientInactiveCaption", clGradientInactiveCaption},
    TColorName{"clMenuHighlight", clMenuHighlight}, TColorName{"clMenuBar", clMenuBar},
    TColorName{"clNone", clNone}, TColorName{"clDefault", clDefault},
};
// clang-format on

// The palette colour that stands in for a system colour on this desktop.
QColor SystemColor(unsigned index)
{
    const QPalette palette = QGuiApplication::palette();
    auto role = [&](QPalette::ColorRole r) { return palette.color(QPalette::Active, r); };
    switch (index) {
    case 0x00: return role(QPalette::Button); // scroll bar
    case 0x01: return role(QPalette::Dark);   // desktop background
    case 0x02: return ActiveCaptionColor(palette);
    case 0x03: return palette.color(QPalette::Inactive, QPalette::Highlight).lighter(130);
    case 0x04: return role(QPalette::Window);          // menu
    case 0x05: return role(QPalette::Base);            // window
    case 0x06: return role(QPalette::WindowText);      // window frame
    case 0x07: return role(QPalette::WindowText);      // menu text
    case 0x08: return role(QPalette::WindowText);      // window text
    case 0x09: return role(QPalette::HighlightedText); // caption text
    case 0x0A:
    case 0x0B: return role(QPalette::Button); // borders
    case 0x0C: return role(QPalette::Dark);   // MDI workspace
    case 0x0D: return role(QPalette::Highlight);
    case 0x0E: return role(QPalette::HighlightedText);
    case 0x0F: return role(QPalette::Button); // button face
    case 0x10: return role(QPalette::Dark);   // button shadow
    case 0x11: return palette.color(QPalette::Disabled, QPalette::Text);
    case 0x12: return role(QPalette::ButtonText);
    case 0x13: return palette.color(QPalette::Disabled, QPalette::WindowText);
    case 0x14: return role(QPalette::Light);    // button highlight
    case 0x15: return role(QPalette::Shadow);   // 3-D dark shadow
    case 0x16: return role(QPalette::Midlight); // 3-D light
    case 0x17: return role(QPalette::ToolTipText);
    case 0x18: return role(QPalette::ToolTipBase); // info background
    case 0x1A: return role(QPalette::Link);        // hot-tracked item
    case 0x1B: return role(QPalette::Highlight).lighter(140);
    case 0x1C: return palette.color(QPalette::Inactive, QPalette::Highlight).lighter(160);
    case 0x1D: return role(QPalette::Highlight); // menu highlight
    case 0x1E: return role(QPalette::Window);    // menu bar
    default: return role(QPalette::Window);
    }
}

} // namespace

TColor FromQColor(const QColor& color)
{
    return static_cast<TColor>(color.red()) | static_cast<TColor>(color.green()) << 8
           | static_cast<TColor>(color.blue()) << 16;
}

TColor ColorToRGB(TColor color)
{
    if (IsSystemColor(color))
        return FromQColor(SystemColor(color & 0xFFu));
    if (color == clNone || color == clDefault)
        return clBlack;
    return color & 0x00FFFFFFu;
}

QColor ToQColor(TColor color)
{
    const TColor rgb = ColorToRGB(color);
    return QColor(static_cast<int>(rgb & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                  static_cast<int>((rgb >> 16) & 0xFF));
}

std::optional<TColor> StringToColor(const QString& text)
{
    for (const auto& entry : kColorNames)
        if (text.compare(QLatin1String(entry.name), Qt::CaseInsensitive) == 0)
            return entry.color;
    QString number = text.trimmed();
    bool negative = false;
    if (number.startsWith(u'-')) {
        negative = true;
        number.remove(0, 1);
    }
    bool ok = false;
    qlonglong value = 0;
    if (number.startsWith(u'$'))
        value = number.mid(1).toLongLong(&ok, 16);
    else if (!number.isEmpty() && number.front().isDigit())
        value = number.toLongLong(&ok, 10);
    if (!ok || value > 0xFFFFFFFFLL)
        return std::nullopt;
    if (negative)
        value = -value;
    return static_cast<TColor>(static_cast<std::uint32_t>(value));
}

// ---- Readable colours ----------------------------------------------------------------------------

namespace {

// sRGB channel values, 0 to 255, as linear light.
const std::array<double, 256>& LinearChannels()
{
    static const std::array<double, 256> table = [] {
        std::array<double, 256> linear{};
        for (std::size_t i = 0; i < linear.size(); ++i) {
            const double c = static_cast<double>(i) / 255.0;
            linear[i] = c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        }
        return linear;
    }();
    return table;
}

double Contrast(double a, double b)
{
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

bool ReadsAgainstAll(double luminance, const std::vector<double>& others)
{
    return std::all_of(others.begin(), others.end(),
                       [&](double other) { return Contrast(luminance, other) >= kReadableContrast; });
}

double WorstContrast(double luminance, const std::vector<double>& others)
{
    double worst = 21;
    for (const double other : others)
        worst = std::min(worst, Contrast(luminance, other));
    return worst;
}

struct TSpan {
    double Low;
    double High;
};

// The luminances that read against every one of `others`: against one luminance L, those up to
// (L + 0.05) / 4.5 - 0.05 and those from 4.5 (L + 0.05) - 0.05 on.
std::vector<TSpan> ReadableLuminances(const std::vector<double>& others)
{
    std::vector<TSpan> spans{{0, 1}};
    for (const double other : others) {
        const TSpan allowed[] = {{0, (other + 0.05) / kReadableContrast - 0.05},
                                 {kReadableContrast * (other + 0.05) - 0.05, 1}};
        std::vector<TSpan> next;
        for (const TSpan& span : spans)
            for (const TSpan& allow : allowed) {
                const TSpan both{std::max(span.Low, allow.Low), std::min(span.High, allow.High)};
                if (both.Low <= both.High)
                    next.push_back(both);
            }
        spans = std::move(next);
    }
    return spans;
}

// The luminance nearest to `luminance` that reads against all of `others`, else the one with the
// best worst ratio.
double TargetLuminance(double luminance, const std::vector<double>& others)
{
    const std::vector<TSpan> spans = ReadableLuminances(others);
    if (spans.empty()) {
        constexpr int kSteps = 200;
        double best = luminance;
        double bestWorst = WorstContrast(luminance, others);
        for (int i = 0; i <= kSteps; ++i) {
            const double candidate = static_cast<double>(i) / kSteps;
            const double worst = WorstContrast(candidate, others);
            if (worst > bestWorst) {
                best = candidate;
                bestWorst = worst;
            }
        }
        return best;
    }
    double target = spans.front().Low;
    for (const TSpan& span : spans) {
        const double nearest = std::clamp(luminance, span.Low, span.High);
        if (std::abs(nearest - luminance) < std::abs(target - luminance))
            target = nearest;
    }
    return target;
}

QColor WithLightness(double hue, double saturation, double lightness)
{
    return QColor::fromHslF(static_cast<float>(hue), static_cast<float>(saturation),
                            static_cast<float>(std::clamp(lightness, 0.0, 1.0)))
        .toRgb();
}

// `color` moved along its lightness to the luminance `target`, on the far side of it from where
// it starts, then past it as long as the rounding to 8-bit channels keeps it short of reading.
QColor MovedToLuminance(const QColor& color, double target, const std::vector<double>& others)
{
    const QColor hsl = color.toHsl();
    const double saturation = hsl.hslSaturationF();
    const double hue = saturation > 0 && hsl.hslHueF() >= 0 ? hsl.hslHueF() : 0.0;
    const bool lighter = target > RelativeLuminance(color);
    double low = lighter ? hsl.lightnessF() : 0.0;
    double high = lighter ? 1.0 : hsl.lightnessF();
    for (int i = 0; i < 32; ++i) {
        // Lighter: the least lightness that reaches the target; darker: the most that stays at it.
        const double middle = (low + high) / 2;
        const double reached = RelativeLuminance(WithLightness(hue, saturation, middle));
        if (lighter ? reached >= target : reached > target)
            high = middle;
        else
            low = middle;
    }
    double lightness = lighter ? high : low;
    QColor moved = WithLightness(hue, saturation, lightness);
    constexpr double kNudge = 1.0 / 510;
    for (int i = 0; i < 64 && !ReadsAgainstAll(RelativeLuminance(moved), others); ++i) {
        lightness += lighter ? kNudge : -kNudge;
        const QColor next = WithLightness(hue, saturation, lightness);
        if (WorstContrast(RelativeLuminance(next), others) < WorstContrast(RelativeLuminance(moved), others))
            break;
        moved = next;
    }
    return moved;
}

// The palette's text role that goes with the background of system colour index `index`.
std::optional<QPalette::ColorRole> TextRoleOnSystemColor(unsigned index)
{
    switch (index) {
    case 0x00:
    case 0x0A:
    case 0x0B:
    case 0x0F:
    case 0x16: return QPalette::ButtonText;
    case 0x04:
    case 0x1E: return QPalette::WindowText;
    case 0x05: return QPalette::Text;
    case 0x18: return QPalette::ToolTipText;
    case 0x02:
    case 0x0D:
    case 0x1B:
    case 0x1D: return QPalette::HighlightedText;
    default: return std::nullopt;
    }
}

bool IsSystemTextColor(TColor color)
{
    switch (color) {
    case clWindowText:
    case clMenuText:
    case clCaptionText:
    case clBtnText:
    case clInfoText:
    case clHighlightText: return true;
    default: return false;
    }
}

} // namespace

double RelativeLuminance(const QColor& color)
{
    const std::array<double, 256>& linear = LinearChannels();
    const QRgb rgb = color.rgb();
    return 0.2126 * linear[static_cast<std::size_t>(qRed(rgb))] + 0.7152 * linear[static_cast<std::size_t>(qGreen(rgb))]
           + 0.0722 * linear[static_cast<std::size_t>(qBlue(rgb))];
}

double ContrastRatio(const QColor& a, const QColor& b)
{
    return Contrast(RelativeLuminance(a), RelativeLuminance(b));
}

QColor PairedTextColor(TColor text, TColor background)
{
    if (IsSystemTextColor(text) && IsSystemColor(background))
        if (const auto role = TextRoleOnSystemColor(background & 0xFFu))
            return QGuiApplication::palette().color(QPalette::Active, *role);
    return ToQColor(text);
}

QColor ReadableAgainst(const QColor& color, std::span<const QColor> others)
{
    const QColor rgb = color.toRgb();
    const double luminance = RelativeLuminance(rgb);
    if (std::all_of(others.begin(), others.end(), [&](const QColor& other) {
            return Contrast(luminance, RelativeLuminance(other)) >= kReadableContrast;
        }))
        return rgb;
    std::vector<double> luminances;
    luminances.reserve(others.size());
    for (const QColor& other : others)
        luminances.push_back(RelativeLuminance(other));

    // Painting asks the same questions again and again: the last answers are kept.
    struct TAnswer {
        QRgb Color = 0;
        std::vector<QRgb> Others;
        QColor Readable;
    };
    constexpr std::size_t kKept = 8;
    static std::array<TAnswer, kKept> answers;
    static std::size_t next = 0;
    std::vector<QRgb> key;
    key.reserve(others.size());
    for (const QColor& other : others)
        key.push_back(other.rgb());
    for (const TAnswer& answer : answers)
        if (answer.Readable.isValid() && answer.Color == rgb.rgb() && answer.Others == key)
            return answer.Readable;

    const QColor readable = MovedToLuminance(rgb, TargetLuminance(luminance, luminances), luminances);
    answers[next] = {rgb.rgb(), std::move(key), readable};
    next = (next + 1) % kKept;
    return readable;
}

QColor BackgroundColorFor(TColor background, std::span<const TColor> texts)
{
    const QColor shown = ToQColor(background);
    if (!IsSystemColor(background))
        return shown;
    std::array<QColor, 8> fixed;
    std::size_t count = 0;
    for (const TColor text : texts)
        if (!IsSystemColor(text) && text != clNone && text != clDefault && count < fixed.size())
            fixed[count++] = ToQColor(text);
    if (count == 0)
        return shown;
    return ReadableAgainst(shown, std::span<const QColor>(fixed.data(), count));
}

QColor BackgroundColorFor(TColor background, std::initializer_list<TColor> texts)
{
    return BackgroundColorFor(background, std::span<const TColor>(texts.begin(), texts.size()));
}

QColor TextColorOn(TColor text, const TSurface& surface)
{
    const bool fixedText = !IsSystemColor(text);
    const QColor chosen = fixedText ? ToQColor(text) : PairedTextColor(text, surface.Color);
    // On a ground of the desktop a fixed text keeps its colour: the ground gives way (rule 2).
    const bool fixedGround = !IsSystemColor(surface.Color) && surface.Color != clNone && surface.Color != clDefault;
    if (fixedText && !fixedGround)
        return chosen;
    if (!surface.Shown.isValid() || ContrastRatio(chosen, surface.Shown) >= kReadableContrast)
        return chosen;
    const QColor black(Qt::black), white(Qt::white);
    return ContrastRatio(black, surface.Shown) >= ContrastRatio(white, surface.Shown) ? black : white;
}

// ---- The accent and the alert colours ------------------------------------------------------------

double TOkLab::Chroma() const
{
    return std::hypot(A, B);
}

double TOkLab::HueDegrees() const
{
    const double degrees = std::atan2(B, A) * 180.0 / 3.14159265358979323846;
    return degrees < 0 ? degrees + 360.0 : degrees;
}

TOkLab ToOkLab(const QColor& color)
{
    // Linear sRGB to the cone responses of OKLab, their cube roots, then to L, a, b.
    const std::array<double, 256>& linear = LinearChannels();
    const QRgb rgb = color.rgb();
    const double r = linear[static_cast<std::size_t>(qRed(rgb))];
    const double g = linear[static_cast<std::size_t>(qGreen(rgb))];
    const double b = linear[static_cast<std::size_t>(qBlue(rgb))];
    const double l = std::cbrt(0.4122214708 * r + 0.5363325363 * g + 0.0514459929 * b);
    const double m = std::cbrt(0.2119034982 * r + 0.6806995451 * g + 0.1073969566 * b);
    const double s = std::cbrt(0.0883024619 * r + 0.2817188376 * g + 0.6299787005 * b);
    return {0.2104542553 * l + 0.7936177850 * m - 0.0040720468 * s,
            1.9779984951 * l - 2.4285922050 * m + 0.4505937099 * s,
            0.0259040371 * l + 0.7827717662 * m - 0.8086757660 * s};
}

bool MayPassForAlertColor(const QColor& color)
{
    // Near black: the black of a very low value has L 0. An accent is drawn as it is or, under the
    // white caption text, darkened to a luminance of at most 0.18, which for every hue leaves its L
    // near 0.55 or above (a grey: 0.57; Qt's blue: 0.56; pure blue is 0.45 already). Below 0.40 an
    // accent starts there, in the lower half of the way from the alert's black to the normal
    // bars: a dark grey (L 0.24) or navy (0.27) goes; the darkest accents that themes ship, such
    // as Adwaita-dark's selection blue #15539e (0.45), stay.
    constexpr double kNearBlackBelowL = 0.40;
    // Warm: the red of a high value has its hue at 29 degrees and the orange of a low value at 53;
    // a red accent dimmed or paled keeps its hue, so the whole family goes, from the pinks that
    // lean red (hot pink 352, deep pink 357) to the yellows (110), whose darkened shades are the
    // olives and browns next to orange. Magentas (328), purples (290 to 320), blues (240 to 265),
    // cyans and greens (140 to 210) stay.
    constexpr double kWarmFromDegrees = 340.0;
    constexpr double kWarmToDegrees = 115.0;
    // Below this chroma a colour reads as grey, whatever its hue angle: about two just noticeable
    // differences of OKLab (0.02 each) from the neutral axis.
    constexpr double kTintedFromChroma = 0.04;

    const TOkLab lab = ToOkLab(color);
    if (lab.L < kNearBlackBelowL)
        return true;
    if (lab.Chroma() < kTintedFromChroma)
        return false;
    const double hue = lab.HueDegrees();
    return hue >= kWarmFromDegrees || hue <= kWarmToDegrees;
}

QColor ActiveCaptionColor(const QPalette& palette)
{
    const QColor accent = palette.color(QPalette::Active, QPalette::Highlight);
    return MayPassForAlertColor(accent) ? QColor::fromRgb(kNormalCaptionFallback) : accent;
}
