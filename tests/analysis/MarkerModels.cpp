/*
 * Implements the widget models the tests drive in place of the marker window's real widgets. Each
 * setter or simulated entry updates the model's state and synchronously calls its callback:
 * sliders and edits only on a real change, text and message models on every write or show.
 * TNumberEditModel sends all conversion, limiting and entry checks through NumberText with its own
 * settings. TMarkerWindowModel builds every widget and hands pointers to one TMarkerInputs; only
 * then does it bind the change callbacks, so nothing done while TMarkerInputs is built reaches a
 * handler.
 */
#include "MarkerModels.h"

#include <algorithm>

TSliderModel::TSliderModel(int min, int max, int position)
    : FMin(min)
    , FMax(max)
    , FPosition(std::clamp(position, min, max))
{
}

void TSliderModel::SetPosition(int position)
{
    // The position is clamped before comparing. With range 0..100 and a current position of 100,
    // SetPosition(150) becomes 100, so no event is raised.
    const int limited = std::clamp(position, FMin, FMax);
    if (limited == FPosition)
        return;
    FPosition = limited;
    if (OnChange)
        OnChange();
}

TNumberEditModel::TNumberEditModel(NumberText::TFormatSettings settings)
    : FSettings(std::move(settings))
{
}

long double TNumberEditModel::Value() const
{
    long double value = 0;
    // A text the conversion refuses reads as FLimits.MinValue. A readable value goes through the
    // same limiting call that SetValue uses.
    if (!NumberText::TryConvert(NumberText::NormaliseNumberText(FText, FSettings), FSettings, value))
        return FLimits.MinValue;
    return NumberText::ApplyLimits(value, FLimits, false, FSettings);
}

void TNumberEditModel::SetValue(long double value)
{
    // The formatted text goes through WriteText, so writing a value whose text is already shown
    // raises no change.
    const long double limited = NumberText::ApplyLimits(value, FLimits, false, FSettings);
    // ZeroEmpty: the value 0 is written as an empty text.
    WriteText(limited == 0 ? std::u16string()
                           : NumberText::FormatFloat(NumberText::EditingFormat(FLimits.DecimalPlaces, false), limited,
                                                     FSettings));
}

bool TNumberEditModel::TypeText(std::u16string_view text)
{
    if (!NumberText::EnteredTextKeepsNumber(text, FLimits, FSettings))
        return false;
    WriteText(std::u16string(text));
    return true;
}

void TNumberEditModel::TypeKeys(std::u16string_view keys)
{
    const std::u16string_view group = FSettings.ThousandSeparator;
    bool selected = true; // the whole text, until a key replaces it
    for (const char16_t key : keys) {
        // The first Backspace over the untouched selection clears the whole text. Later ones drop
        // the last character, and an empty text stays empty.
        if (key == u'\b') {
            std::u16string shorter = selected ? std::u16string()
                                              : FText.substr(0, FText.empty() ? 0 : FText.size() - 1);
            selected = false;
            WriteText(std::move(shorter));
            continue;
        }
        // Other control characters are skipped without ending the selection.
        if (key < 0x20)
            continue;
        std::u16string typed(1, key);
        // A "," or "." becomes the decimal separator unless that key is itself the thousand
        // separator. With the group "." and the decimal ",", a typed "." stays "." and is then
        // checked.
        if ((key == u',' || key == u'.') && group != std::u16string_view(&key, 1))
            typed = FSettings.DecimalSeparator;
        const std::u16string candidate = (selected ? std::u16string() : FText) + typed;
        // A refused key keeps the selection, so the next accepted key still replaces the whole
        // text.
        if (!NumberText::EnteredTextKeepsNumber(candidate, FLimits, FSettings))
            continue;
        selected = false;
        WriteText(candidate);
    }
}

bool TNumberEditModel::Paste(std::u16string_view pasted)
{
    // Only the text before the first CR or LF is pasted: "12\r\n34" pastes "12".
    const std::u16string_view line = pasted.substr(0, pasted.find_first_of(u"\r\n"));
    if (line.empty())
        return false; // nothing to paste
    const std::u16string cleaned = NumberText::PastedNumberText(line, FSettings);
    if (!NumberText::PasteKeepsNumber(cleaned, cleaned, FLimits, FSettings))
        return false;
    WriteText(cleaned);
    return true;
}

void TNumberEditModel::WriteText(std::u16string text)
{
    // Because equal texts return early, TypeText can return true without raising a change.
    if (text == FText)
        return;
    FText = std::move(text);
    if (OnChange)
        OnChange();
}

void TLedModel::SetActive(bool active)
{
    // Only an off-to-on switch counts as a blink start, and it records the Status at that moment.
    if (active && !Active) {
        ++BlinkStarts;
        LastStartLit = Status;
    }
    Active = active;
}

void TTextModel::SetText(const std::string& text)
{
    Text = text;
    ++Writes;
    if (OnWrite)
        OnWrite();
}

void TMessageModel::ShowInformation(const std::string& text)
{
    // Information entries always carry the title "Informations" and flags 0.
    Shown.push_back({true, text, "Informations", 0});
    if (OnShow)
        OnShow(Shown.back());
}

void TMessageModel::ShowMessageBox(const std::string& text, const std::string& title, int flags)
{
    Shown.push_back({false, text, title, flags});
    if (OnShow)
        OnShow(Shown.back());
}

TMarkerWindowModel::TMarkerWindowModel(const NumberText::TFormatSettings& settings)
{
    // The result panels show their design-time texts until the first interpretation.
    for (std::size_t i = 0; i < kCategoryCount; ++i) {
        FFindings[i].Text = "Dgic";
        FActions[i].Text = "CAT";
    }
    MarkerWindowViews views;
    for (MarkerKind kind : kAllMarkers) {
        const std::size_t i = Index(kind);
        const SliderSettings& s = Describe(kind).slider;
        FSliders[i] = std::make_unique<TSliderModel>(s.Min, s.Max, s.Position);
        FEdits[i] = std::make_unique<TNumberEditModel>(settings);
        // Kinds without a high LED get a null pointer there.
        views.markers[i] = {FSliders[i].get(), FEdits[i].get(), &FCaptions[i], &FLowLeds[i],
                            Describe(kind).hasHighLed ? &FHighLeds[i] : nullptr};
    }
    for (std::size_t i = 0; i < kCategoryCount; ++i)
        views.results[i] = {&FFindings[i], &FActions[i], &FResultLeds[i]};
    views.messages = &FMessages;
    views.windowCaption = &FWindowCaption;
    FInputs = std::make_unique<TMarkerInputs>(views);

    for (MarkerKind kind : kAllMarkers) {
        // The lambdas capture this and call through FInputs, which is set just above.
        FSliders[Index(kind)]->OnChange = [this, kind] { FInputs->SliderChange(kind); };
        FEdits[Index(kind)]->OnChange = [this, kind] { FInputs->EditChange(kind); };
    }
}

ProfileFindings TMarkerWindowModel::ShownFindings() const
{
    ProfileFindings shown;
    for (FindingCategory c : kAllCategories) {
        const std::size_t i = Index(c);
        shown[c] = {FFindings[i].Text, FActions[i].Text, FResultLeds[i].Active};
    }
    return shown;
}
