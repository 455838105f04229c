#pragma once
// Toolkit colours: 0x00BBGGRR values, or system colours 0xFF0000nn resolved through the
// application palette when drawn.

#include <QColor>
#include <QPalette>
#include <QString>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>

using TColor = std::uint32_t;

inline constexpr TColor kSystemColorFlag = 0xFF000000u;

inline constexpr TColor clScrollBar = 0xFF000000u;
inline constexpr TColor clBackground = 0xFF000001u;
inline constexpr TColor clActiveCaption = 0xFF000002u;
inline constexpr TColor clInactiveCaption = 0xFF000003u;
inline constexpr TColor clMenu = 0xFF000004u;
inline constexpr TColor clWindow = 0xFF000005u;
inline constexpr TColor clWindowFrame = 0xFF000006u;
inline constexpr TColor clMenuText = 0xFF000007u;
inline constexpr TColor clWindowText = 0xFF000008u;
inline constexpr TColor clCaptionText = 0xFF000009u;
inline constexpr TColor clActiveBorder = 0xFF00000Au;
inline constexpr TColor clInactiveBorder = 0xFF00000Bu;
inline constexpr TColor clAppWorkSpace = 0xFF00000Cu;
inline constexpr TColor clHighlight = 0xFF00000Du;
inline constexpr TColor clHighlightText = 0xFF00000Eu;
inline constexpr TColor clBtnFace = 0xFF00000Fu;
inline constexpr TColor clBtnShadow = 0xFF000010u;
inline constexpr TColor clGrayText = 0xFF000011u;
inline constexpr TColor clBtnText = 0xFF000012u;
inline constexpr TColor clInactiveCaptionText = 0xFF000013u;
inline constexpr TColor clBtnHighlight = 0xFF000014u;
inline constexpr TColor cl3DDkShadow = 0xFF000015u;
inline constexpr TColor cl3DLight = 0xFF000016u;
inline constexpr TColor clInfoText = 0xFF000017u;
inline constexpr TColor clInfoBk = 0xFF000018u;
inline constexpr TColor clHotLight = 0xFF00001Au;
inline constexpr TColor clGradientActiveCaption = 0xFF00001Bu;
inline constexpr TColor clGradientInactiveCaption = 0xFF00001Cu;
inline constexpr TColor clMenuHighlight = 0xFF00001Du;
inline constexpr TColor clMenuBar = 0xFF00001Eu;

inline constexpr TColor clBlack = 0x000000u;
inline constexpr TColor clMaroon = 0x000080u;
inline constexpr TColor clGreen = 0x008000u;
inline constexpr TColor clOlive = 0x008080u;
inline constexpr TColor clNavy = 0x800000u;
inline constexpr TColor clPurple = 0x800080u;
inline constexpr TColor clTeal = 0x808000u;
inline constexpr TColor clGray = 0x808080u;
inline constexpr TColor clSilver = 0xC0C0C0u;
inline constexpr TColor clRed = 0x0000FFu;
inline constexpr TColor clLime = 0x00FF00u;
inline constexpr TColor clYellow = 0x00FFFFu;
inline constexpr TColor clBlue = 0xFF0000u;
inline constexpr TColor clFuchsia = 0xFF00FFu;
inline constexpr TColor clAqua = 0xFFFF00u;
inline constexpr TColor clWhite = 0xFFFFFFu;
inline constexpr TColor clMoneyGreen = 0xC0DCC0u;
inline constexpr TColor clSkyBlue = 0xF0CAA6u;
inline constexpr TColor clCream = 0xF0FBFFu;
inline constexpr TColor clMedGray = 0xA4A0A0u;
inline constexpr TColor clNone = 0x1FFFFFFFu;
inline constexpr TColor clDefault = 0x20000000u;

inline constexpr bool IsSystemColor(TColor c)
{
    return (c & 0xFF000000u) == kSystemColorFlag;
}

// The RGB value (0x00BBGGRR) a colour stands for now: system colours through the application
// palette, clNone and clDefault as black, RGB values unchanged (low 24 bits).
TColor ColorToRGB(TColor color);
// The same as a QColor, opaque.
QColor ToQColor(TColor color);
// An opaque QColor as 0x00BBGGRR.
TColor FromQColor(const QColor& color);

// A colour name of the toolkit ("clRed", "clBtnFace", ...; compared without case), else a
// number: decimal, or hexadecimal after a leading "$" (an optional "-" before either). Nothing
// when the text is neither.
std::optional<TColor> StringToColor(const QString& text);

// ---- Readable colours ----------------------------------------------------------------------------
//
// The window fixes some colours (its caption bars, the caption texts, the action texts) and takes
// others from the desktop (the face of controls, the info background, the window text, the colour
// of an active caption). Where they meet, every text must stay readable whatever palette the
// desktop has, light, dark or high-contrast:
//
// 1. A text colour of the desktop drawn on a background of the desktop takes the text colour that
//    the desktop pairs with that background: window text on the info background is drawn as info
//    text, and so on. A theme designs its pairs together, not a text role against every ground.
// 2. A colour of the desktop that meets a colour fixed by the window gives way: it keeps its hue
//    and saturation and moves its lightness, away from the fixed colour, by the least amount that
//    gives 4.5:1. The fixed colours never change; a background of the desktop under fixed texts
//    (the info background under the blue actions, the active caption under white caption text)
//    moves instead. Where the fixed colour already reads, nothing moves.
// 3. A text colour that still falls short of 4.5:1 is drawn in black or white, whichever reads
//    better there: a text that has to move at all is best moved all the way. That is a desktop text
//    after rule 1 (some themes pair white with white, and rule 2 may have moved the ground), and a
//    fixed text on a fixed ground: both are the window's own, and the ground carries a meaning that
//    it keeps (the white caption on the red bar of an alert turns black).
//
// Contrast is the ratio of WCAG 2.1 between relative luminances; 4.5:1 is its AA level for text.

inline constexpr double kReadableContrast = 4.5;

// The relative luminance of an opaque colour, 0 (black) to 1 (white).
double RelativeLuminance(const QColor& color);
// (lighter + 0.05) / (darker + 0.05): 1 for equal luminances, 21 for black on white.
double ContrastRatio(const QColor& a, const QColor& b);

// Rule 1: the colour of the text role that the palette pairs with the system background
// `background`, when `text` is a system text colour; else `text` as it is.
QColor PairedTextColor(TColor text, TColor background);

// Rule 2: `color` with its lightness moved by the least amount that gives it at least
// kReadableContrast against each of `others` (all of them at once when some are lighter and some
// darker, where a lightness between them allows it; else the lightness with the best of the
// worst ratios). `color` itself when it already reads against them all.
QColor ReadableAgainst(const QColor& color, std::span<const QColor> others);

// What a text is drawn on: the colour as set (a system colour, an RGB value, or clNone when it is
// not a colour of the toolkit) and the colour actually shown there.
struct TSurface {
    TColor Color = clNone;
    QColor Shown;
};

// The colour a background set to `background` is shown in when texts of the colours `texts` are
// drawn on it: a system colour gives way to those of them that are fixed (rule 2); a fixed
// background is shown as it is.
QColor BackgroundColorFor(TColor background, std::span<const TColor> texts);
QColor BackgroundColorFor(TColor background, std::initializer_list<TColor> texts);
// The colour a text set to `text` is drawn in on `surface`: a fixed colour as it is, a system
// colour paired with the surface (rule 1), black or white where it falls short (rule 3).
QColor TextColorOn(TColor text, const TSurface& surface);

// ---- The accent and the alert colours ------------------------------------------------------------
//
// The active caption colour is the desktop's accent (Highlight). The window paints an input panel's
// caption bar in it while the panel's value is normal, beside bars in red, orange and black for the
// alerts; and desktops let their users pick any accent, red, orange and near-black ones included.
// So the accent stands for an active caption only where it cannot be taken for one of those alert
// colours; elsewhere the active caption is a fixed blue that reads as normal.

// A colour in OKLab: L is the perceived lightness (0 black, 1 white), a and b the green-red and
// blue-yellow axes. Its distances follow perceived differences far better than those of sRGB or
// HSL, and its hue angle keeps its meaning across lightness (a darkened orange stays orange).
struct TOkLab {
    double L = 0;
    double A = 0;
    double B = 0;
    double Chroma() const;
    double HueDegrees() const; // 0 to 360; meaningless for greys (no chroma)
};
TOkLab ToOkLab(const QColor& color);

// Whether a colour could be read, at a glance, as an alert colour: a warm hue (pinks that lean
// red, reds, oranges, ambers, yellows) or near black. The thresholds and their reasons are with
// the definition.
bool MayPassForAlertColor(const QColor& color);

// The active caption where the accent may pass for an alert: Qt's own default accent.
inline constexpr QRgb kNormalCaptionFallback = 0xFF308CC6u;

// The active caption colour of `palette`: its accent, or the fallback where the accent may pass for
// an alert colour.
QColor ActiveCaptionColor(const QPalette& palette);
