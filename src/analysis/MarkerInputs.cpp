/*
 * Implements the marker inputs: the constant descriptions of the four input panels and the four
 * result categories, the pure helpers that turn a value into a slider position and an alert state,
 * and TMarkerInputs, whose handlers couple each slider with its edit. An assignment through
 * SetValue or SliderChange raises the edit's change event. EditChange then moves the slider,
 * judges the value, and reruns AnalyserProfil over all four edits. Two members keep this coupling
 * from looping: FAssignments counts the program's assignments that are under way, and
 * FFollowingEntry marks a slider that is only following the user's entry, so that SliderChange
 * ignores its event.
 */
#include "MarkerInputs.h"

#include "ProfileRules.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace {

// clang-format off
const MarkerDescription kMarkers[kMarkerCount] = {
    {MarkerKind::triplo, "TRIPLO-TEST", 1,
     {1, 5000, 500, 250, 1000, 100, TickStyle::tsManual, 10, 100},
     700, false, "Triplo test",
     {"NOM: Triplo-Test des Marqueurs sériques",
      "MEDLINE: Triple-Marker Test, Maternal Serum Screening",
      "ORIGINE: Algorithme Bayésien protégé par l'industrie",
      "NORMES: Seuil d'intervention au delà de 1/250"}},
    {MarkerKind::afp, "AFP", 10,
     {0, 35, 10, 5, 25, 5, TickStyle::tsAuto, 1, 2},
     1.0L, true, "AFP",
     {"NOM: Alfpha Foeto Protéine",
      "MEDLINE: Alpha-Fetoproteins, Fetuin, Fetoprotein,",
      "ORIGINE: Foetus",
      "NORMES: 0,5 -> 2,5 MoM"}},
    {MarkerKind::hcg, "B-HCG", 10,
     {0, 35, 10, 5, 20, 5, TickStyle::tsAuto, 1, 2},
     1.0L, true, "Bêta-HCG",
     {"NOM: Fraction bêta de l'Hormone Gonadotrophine Chorionique",
      "MESH: Chorionic Gonadotropin, beta Subunit, Human",
      "ORIGINE: Trophoblaste, Placenta",
      "NORMES: 0,5 - 2 MoM"}},
    {MarkerKind::e3, "Estriol", 10,
     {0, 35, 10, 2, 25, 5, TickStyle::tsAuto, 1, 2},
     1.0L, true, "U-E3",
     {"NOM: Estriol non conjugué",
      "MESH: Unconjugated Estriol",
      "ORIGINE: Placenta",
      "NORMES: > 0,2 MoM"}},
};
// clang-format on

const CategoryDescription kCategories[kCategoryCount] = {
    {FindingCategory::fauxpo, "Faux positifs", 1500, 0x4080FFu},
    {FindingCategory::chromo, "Aberrations chromosomiques", 500, std::nullopt},
    {FindingCategory::malfo, "Malformations", 500, std::nullopt},
    {FindingCategory::patho, "Pathologie Obstétricale", 500, std::nullopt},
};

// Puts a lamp in the normal state: steady and lit.
void Settle(TLedView* led)
{
    // A null lamp is skipped, because the triple-test panel has no high LED.
    if (!led)
        return;
    // Blinking is stopped before the lamp is lit, so the lamp ends in the lit colour rather than
    // in whatever phase the blinking left it.
    led->SetActive(false);
    led->SetStatus(true);
}

// Sets a flag or counts a depth for the lifetime of the object.
class TScopedFlag
{
public:
    // Restores the previous value rather than false, so a guard nested on a flag that is already
    // set leaves that flag set when the inner guard ends.
    explicit TScopedFlag(bool& flag)
        : FFlag(flag)
        , FOld(flag)
    {
        FFlag = true;
    }
    ~TScopedFlag() { FFlag = FOld; }
    TScopedFlag(const TScopedFlag&) = delete;
    TScopedFlag& operator=(const TScopedFlag&) = delete;

private:
    bool& FFlag;
    bool FOld;
};

class TScopedDepth
{
public:
    // The decrement sits in the destructor, so the count also falls back when the guarded call
    // throws.
    explicit TScopedDepth(int& depth)
        : FDepth(depth)
    {
        ++FDepth;
    }
    ~TScopedDepth() { --FDepth; }
    TScopedDepth(const TScopedDepth&) = delete;
    TScopedDepth& operator=(const TScopedDepth&) = delete;

private:
    int& FDepth;
};

void Require(const void* view, const char* what)
{
    // The message names the missing view, for example "TMarkerInputs: missing view: low LED".
    if (!view)
        throw std::invalid_argument(std::string("TMarkerInputs: missing view: ") + what);
}

} // namespace

TColorValue CaptionColor(MarkerAlert alert)
{
    // An enum value outside the listed cases also falls through to the normal colour.
    switch (alert) {
    case MarkerAlert::High: return kCaptionColorHigh;
    case MarkerAlert::Low: return kCaptionColorLow;
    case MarkerAlert::VeryLow: return kCaptionColorVeryLow;
    case MarkerAlert::Normal: break;
    }
    return kCaptionColorNormal;
}

const MarkerDescription& Describe(MarkerKind kind)
{
    return kMarkers[Index(kind)];
}

const CategoryDescription& Describe(FindingCategory category)
{
    return kCategories[Index(category)];
}

std::string HelpText(MarkerKind kind)
{
    const MarkerDescription& d = Describe(kind);
    const std::string bar(kHelpBarLength, '=');
    std::string text;
    text.append(bar).append("\r");
    text.append(d.helpLines[0]).append("\r");
    text.append(bar).append("\r");
    text.append("\r");
    text.append(d.helpLines[1]).append("\r");
    text.append("\r");
    text.append(d.helpLines[2]).append("\r");
    text.append("\r");
    text.append(d.helpLines[3]);
    return text;
}

int SliderPositionFor(long double value, int scale)
{
    const long double scaled = value * scale;
    // NaN fails every comparison below, so without this check it would reach the conversion.
    if (std::isnan(scaled))
        return 0;
    // Limit before converting: converting a long double outside the int range is undefined.
    constexpr long double lowest = std::numeric_limits<int>::min();
    // Both int limits are exactly representable as long double, so the two tests that follow
    // compare against the true limits.
    constexpr long double highest = std::numeric_limits<int>::max();
    if (scaled <= lowest)
        return std::numeric_limits<int>::min();
    if (scaled >= highest)
        return std::numeric_limits<int>::max();
    // Nearest integer, an exact half to the even neighbour.
    const long double below = std::floor(scaled);
    const long double fraction = scaled - below;
    long double rounded = below;
    // Rounds half to even: 0.25 × 10 = 2.5 keeps 2; 1.5 × 1 goes to 2; −2.5 has floor −3, which is
    // odd (fmod gives −1), so it becomes −2.
    if (fraction > 0.5L || (fraction == 0.5L && std::fmod(below, 2.0L) != 0))
        rounded = below + 1;
    return static_cast<int>(std::min(rounded, highest));
}

std::span<const AlertTest> AlertTests(MarkerKind kind)
{
    using C = Comparison;
    // The tables are static, so the returned span stays valid for the whole run.
    static constexpr AlertTest triplo[] = {
        {C::Below, kTriploLowBelow, MarkerAlert::Low, AlertLamp::Low},
    };
    static constexpr AlertTest afp[] = {
        {C::AtLeast, kAfpHighMoM, MarkerAlert::High, AlertLamp::High},
        {C::AtMost, kAfpLowMoM, MarkerAlert::Low, AlertLamp::Low},
    };
    static constexpr AlertTest hcg[] = {
        {C::AtLeast, kHcgHighMoM, MarkerAlert::High, AlertLamp::High},
        {C::AtMost, kHcgLowMoM, MarkerAlert::Low, AlertLamp::Low},
        {C::AtMost, kHcgVeryLowMoM, MarkerAlert::VeryLow, AlertLamp::None},
    };
    static constexpr AlertTest e3[] = {
        {C::AtLeast, kE3HighMoM, MarkerAlert::High, AlertLamp::High},
        {C::AtMost, kE3LowMoM, MarkerAlert::Low, AlertLamp::Low},
    };
    switch (kind) {
    case MarkerKind::afp: return afp;
    case MarkerKind::hcg: return hcg;
    case MarkerKind::e3: return e3;
    case MarkerKind::triplo: break;
    }
    // The triple test, and any unlisted kind, gets the single low test.
    return triplo;
}

MarkerAssessment AssessMarker(MarkerKind kind, long double v)
{
    MarkerAssessment a;
    // Every test is applied, with no early exit. Example: an HCG value of 0.1 meets the 0.5 test
    // (Low, low lamp blinks) and then the 0.2 test (VeryLow, no lamp), giving a VeryLow caption
    // with the low lamp still blinking.
    for (const AlertTest& test : AlertTests(kind)) {
        if (!Compare(v, test.comparison, test.threshold))
            continue;
        a.alert = test.alert;
        if (test.lamp == AlertLamp::High)
            a.highLedBlinks = true;
        else if (test.lamp == AlertLamp::Low)
            a.lowLedBlinks = true;
    }
    return a;
}

TMarkerInputs::TMarkerInputs(const MarkerWindowViews& views)
    : FViews(views)
{
    // The high LED is required only where the description says the panel has one; the null check
    // on highLed in EditChange relies on this.
    for (MarkerKind kind : kAllMarkers) {
        const MarkerPanelViews& p = Panel(kind);
        Require(p.slider, "slider");
        Require(p.edit, "numeric edit");
        Require(p.caption, "caption panel");
        Require(p.lowLed, "low LED");
        if (Describe(kind).hasHighLed)
            Require(p.highLed, "high LED");
    }
    for (const ResultPanelViews& r : FViews.results) {
        Require(r.finding, "finding label");
        Require(r.action, "action label");
        Require(r.led, "result LED");
    }
    Require(FViews.messages, "message boxes");
    Require(FViews.windowCaption, "window caption");
}

void TMarkerInputs::EditChange(MarkerKind kind)
{
    const MarkerPanelViews& p = Panel(kind);
    const MarkerDescription& d = Describe(kind);

    // The slider follows. For a value the program assigned, the slider's change event writes the
    // position's value back into the edit when it moves, which may run this handler again,
    // nested, for the replaced value; that run completes before this one goes on, so nothing read
    // before this line may be used after it. For the user's entry the slider only follows.
    const int position = SliderPositionFor(p.edit->Value(), d.scale);
    // Inside an assignment, the slider's event must reach SliderChange so the edit is snapped to
    // the grid. For example, SetValue(afp, 0.14) gives position 1, and the edit is rewritten to
    // 0.1, provided the position changed.
    if (FAssignments > 0) {
        p.slider->SetPosition(position);
    } else {
        // The flag makes SliderChange return early for the event this move raises, so the typed
        // text is left as entered. The flag is restored when this scope ends.
        TScopedFlag following(FFollowingEntry[Index(kind)]);
        p.slider->SetPosition(position);
    }

    p.caption->SetCaptionColor(kCaptionColorNormal);
    Settle(p.highLed);
    Settle(p.lowLed);

    const MarkerAssessment a = AssessMarker(kind, p.edit->Value());
    // The caption is set to the normal colour first and then to the assessed colour. Normal, Low,
    // VeryLow and High map to the header's four colours.
    p.caption->SetCaptionColor(CaptionColor(a.alert));
    // The lamps were stopped and lit just above: blinking restarts from the lit state.
    if (a.highLedBlinks && p.highLed)
        p.highLed->SetActive(true);
    if (a.lowLedBlinks)
        p.lowLed->SetActive(true);

    // The interpretation reads all four edits, so a change to one marker can alter every result
    // panel.
    ShowFindings(AnalyserProfil(CurrentInputs()));
}

void TMarkerInputs::SliderChange(MarkerKind kind)
{
    if (FFollowingEntry[Index(kind)])
        return;
    // Counting this as an assignment makes the nested EditChange move the slider without the
    // following flag.
    TScopedDepth assigning(FAssignments);
    const MarkerPanelViews& p = Panel(kind);
    // Example: AFP has a scale of 10, so position 14 writes 1.4.
    p.edit->SetValue(static_cast<long double>(p.slider->Position()) / Describe(kind).scale);
}

void TMarkerInputs::PanelButtonClick(MarkerKind kind, int button)
{
    const MarkerDescription& d = Describe(kind);
    if (button == kCaptionButtonClose)
        SetValue(kind, d.defaultValue);
    else if (button == kCaptionButtonHelp)
        FViews.messages->ShowMessageBox(HelpText(kind), std::string(d.helpTitle), kMbIconInformation | kMbOk);
}

void TMarkerInputs::ResetToDefaults()
{
    // The caption is set first; then each default goes through SetValue, so each panel and the
    // findings update. The modal message comes only after all four values are in place.
    SetWindowCaption(std::string(kDefaultsWindowCaption));
    for (MarkerKind kind : kAllMarkers)
        SetValue(kind, Describe(kind).defaultValue);
    FViews.messages->ShowInformation(std::string(kDefaultsRestoredMessage));
}

void TMarkerInputs::SetValue(MarkerKind kind, long double value)
{
    // Counted so that the EditChange this assignment raises treats the value as the program's and
    // lets the slider write its grid value back.
    TScopedDepth assigning(FAssignments);
    Panel(kind).edit->SetValue(value);
}

void TMarkerInputs::SetWindowCaption(const std::string& caption)
{
    FViews.windowCaption->SetText(caption);
}

ProfileInputs TMarkerInputs::CurrentInputs() const
{
    ProfileInputs inputs;
    for (MarkerKind kind : kAllMarkers)
        inputs[kind] = Panel(kind).edit->Value();
    return inputs;
}

void TMarkerInputs::ShowFindings(const ProfileFindings& findings)
{
    for (FindingCategory category : kAllCategories) {
        // The results array is indexed by category, in the same order as the constructor checked
        // it, so every led used here is non-null.
        const ResultPanelViews& r = FViews.results[Index(category)];
        const CategoryFinding& f = findings[category];
        r.finding->SetText(f.finding);
        r.action->SetText(f.action);
        // Stopped and lit first, so that an alerting lamp restarts its blinking on every run.
        Settle(r.led);
        if (f.alert)
            r.led->SetActive(true);
    }
}
