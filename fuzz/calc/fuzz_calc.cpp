// Arbitrary key sequences through the drop-down calculator. Input: a locale byte, then one
// byte per step: most bytes press a key; 0xFD loads the following text (up to a 0 byte) as the
// edit's text, 0xFE reads the value as the edit would on accepting, 0xFF presses the next byte
// as a raw character. After every step the display is "Error" exactly in the error state, and
// otherwise a text the toolkit's conversion reads back as a finite double; a typed digit never
// takes the display past the precision.

#include "Calc.h"
#include "FormatSettings.h"
#include "NumEdits.h"

#include <QApplication>
#if __has_include(<sanitizer/lsan_interface.h>)
#include <sanitizer/lsan_interface.h>
#endif
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

// The keys a user can reach: the calculator's own characters, Enter, Escape, backspace, the
// copy and paste codes, and a few that mean nothing to it.
constexpr char16_t kKeys[] = u"0123456789_.,/*-+Q%R=CqrcE e\r\x1b\b\x03\x16x";

// Allocations made while this lives are the process's own for its whole life (the application,
// the font configuration, the glyph caches): the leak check leaves them out.
struct TLeakCheckPause {
#if __has_include(<sanitizer/lsan_interface.h>)
    TLeakCheckPause() { __lsan_disable(); }
    ~TLeakCheckPause() { __lsan_enable(); }
#endif
};

struct TSetup {
    QApplication* App = nullptr;
    TCalcEdit* Edit = nullptr;
};
TSetup gSetup;

} // namespace

// Made once before the first input and never destroyed: tearing Qt down among the exit handlers
// crashes inside Qt. The font machinery loads its configuration and caches the faces it draws on
// first use; every glyph an input can bring up (digits, both separators, signs, exponent, "Error")
// is drawn here, in both locales, so that no input is the first to draw one.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz_calc";
    static char* argv[] = {name, nullptr};
    const TLeakCheckPause pause;
    gSetup.App = new QApplication(argc, argv);
    gSetup.Edit = new TCalcEdit();
    gSetup.Edit->Calculator()->CalcPanel()->SetKeyPressPauseMs(0);
    for (const NumberText::TFormatSettings& settings : {NumberText::FrenchFormatSettings(), NumberText::CFormatSettings()}) {
        Locale::SetFormatSettings(settings);
        for (const char16_t* text : {u"0123456789,.-+E", u"Error"}) {
            gSetup.Edit->setText(QString::fromUtf16(text));
            gSetup.Edit->grab();
            gSetup.Edit->Calculator()->grab();
        }
    }
    gSetup.Edit->setText(QString());
    return 0;
}

namespace {

void CheckDisplay(const TCalculatorPanel& panel)
{
    const QString text = panel.Text();
    const bool error = panel.Status() == csError;
    Check(error == (text == QString::fromUtf16(kCalcErrorText)));
    if (error)
        return;
    long double value = 0;
    Check(NumberText::TryConvert(text.toStdU16String(), Locale::FormatSettings(), value));
    Check(std::isfinite(value) && std::fabs(value) <= static_cast<long double>(DBL_MAX));
    Check(std::isfinite(panel.DisplayValue()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    Locale::SetFormatSettings(data[0] & 1 ? NumberText::CFormatSettings() : NumberText::FrenchFormatSettings());
    TPopupCalculator* popup = gSetup.Edit->Calculator();
    TLocCalculator* panel = popup->CalcPanel();
    popup->LoadDropDownValue(DropDownValue{});
    panel->ProcessKey(u'C');
    const int limit = std::max(2, panel->Precision());

    for (std::size_t i = 1; i < size; ++i) {
        const std::uint8_t byte = data[i];
        if (byte == 0xFD) {
            std::u16string text;
            while (i + 1 < size && data[i + 1] != 0)
                text.push_back(static_cast<char16_t>(data[++i]));
            popup->LoadDropDownValue(DropDownValue{text});
            Check(panel->Status() == csFirst);
        } else if (byte == 0xFE) {
            const DropDownValue value = popup->ReadDropDownValue();
            const double* number = std::get_if<double>(&value);
            Check(number && std::isfinite(*number));
        } else {
            char16_t key = byte == 0xFF && i + 1 < size ? static_cast<char16_t>(data[++i])
                                                        : kKeys[byte % (sizeof kKeys / sizeof kKeys[0] - 1)];
            const QString before = panel->Text();
            const bool digit = key >= u'0' && key <= u'9';
            if (byte & 0x80)
                panel->CalcKeyPress(nullptr, key);
            else
                panel->ProcessKey(key);
            const QString after = panel->Text();
            if (digit && after.size() > before.size() && after.startsWith(before == u"0" ? QString() : before))
                Check(after.size() <= limit + (after.contains(u'-') ? 1 : 0));
        }
        CheckDisplay(*panel);
    }
    return 0;
}
