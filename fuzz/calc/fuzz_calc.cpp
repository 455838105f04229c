// Arbitrary key sequences through the calculator's engine, with no widget and no application
// object. Input: a locale byte, then one byte per step: most bytes press a key; 0xFD loads the
// following text (up to a 0 byte) as a drop-down opening on that edit text would, 0xFE reads the
// value as the edit does on accepting, 0xFF presses the next byte as a raw character. After every
// step the display is "Error" exactly in the error state, and otherwise a text the toolkit's
// conversion reads back as a finite double; a typed digit never takes the display past the
// precision; the events tell the display text as it ends and an error only with "Error" shown.

#include "CalcEngine.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

// The keys a user can reach: the calculator's own characters, Enter, Escape, backspace, the
// copy and paste codes, and a few that mean nothing to it.
constexpr char16_t kKeys[] = u"0123456789_.,/*-+Q%R=CqrcE e\r\x1b\b\x03\x16x";

NumberText::TFormatSettings gSettings;
const NumberText::TFormatSettings& Settings()
{
    return gSettings;
}

// What the events say of the display: the text it ends with, and whether an error came.
void CheckEvents(const TCalcEngine& engine, const TCalcEvents& events, const std::u16string& before)
{
    std::u16string shown = before;
    for (const TCalcEvent& event : events) {
        if (event.Kind == TCalcEvent::TextChanged) {
            Check(event.Text != shown);
            shown = event.Text;
        }
        if (event.Kind == TCalcEvent::Error)
            Check(engine.Status() == csError && shown == kCalcErrorText);
    }
    Check(shown == engine.Text());
}

void CheckDisplay(const TCalcEngine& engine)
{
    const std::u16string& text = engine.Text();
    const bool error = engine.Status() == csError;
    Check(error == (text == kCalcErrorText));
    if (error)
        return;
    long double value = 0;
    Check(NumberText::TryConvert(text, Settings(), value));
    Check(std::isfinite(value) && std::fabs(value) <= static_cast<long double>(DBL_MAX));
    Check(std::isfinite(engine.DisplayValue()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    gSettings = data[0] & 1 ? NumberText::CFormatSettings() : NumberText::FrenchFormatSettings();
    TCalcEngine engine(&Settings);
    engine.Load(0);
    const std::size_t limit = static_cast<std::size_t>(std::max(2, engine.Precision()));

    for (std::size_t i = 1; i < size; ++i) {
        const std::uint8_t byte = data[i];
        const std::u16string before = engine.Text();
        TCalcEvents events;
        if (byte == 0xFD) {
            std::u16string text;
            while (i + 1 < size && data[i + 1] != 0)
                text.push_back(static_cast<char16_t>(data[++i]));
            events = engine.LoadText(text);
            Check(engine.Status() == csFirst && engine.Operator() == u'=');
        } else if (byte == 0xFE) {
            if (engine.Status() != csError) {
                events = engine.SetDisplayValue(engine.DisplayValue());
                Check(std::isfinite(engine.DisplayValue()));
            }
        } else {
            const char16_t key = byte == 0xFF && i + 1 < size ? static_cast<char16_t>(data[++i])
                                                              : kKeys[byte % (sizeof kKeys / sizeof kKeys[0] - 1)];
            const bool digit = key >= u'0' && key <= u'9';
            events = engine.ProcessKey(key);
            const std::u16string& after = engine.Text();
            const std::u16string typed = before == u"0" ? std::u16string() : before;
            if (digit && after.size() > before.size() && after.compare(0, typed.size(), typed) == 0)
                Check(after.size() <= limit + (after.find(u'-') != std::u16string::npos ? 1 : 0));
        }
        CheckEvents(engine, events, before);
        CheckDisplay(engine);
    }
    return 0;
}
