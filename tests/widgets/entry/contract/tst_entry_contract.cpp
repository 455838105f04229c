// The real TTrackBar and TCalcEdit, through their adapters, against the same contract as the
// models the marker inputs are tested with.

#include "../EntryTestHelpers.h"
#include "NumEdits.h"
#include "SliderEditContract.h"
#include "TrackBar.h"
#include "WidgetAdapters.h"

#include <QtTest>
#include <memory>

namespace {

class TWidgetFixture : public SliderEditContract::TFixture
{
public:
    TSliderView& MakeSlider(int min, int max, int position, std::function<void()> onChange) override
    {
        // The adapter is built from the widget, so the old adapter is dropped first, before the
        // widget it was made from is replaced.
        FSliderView.reset();
        FSlider = std::make_unique<TTrackBar>();
        FSlider->SetMin(min);
        FSlider->SetMax(max);
        FSlider->SetPosition(position);
        // The contract's callback takes no sender, so it is wrapped to fit the widget's OnChange,
        // which passes a TObject*.
        FSlider->OnChange = [onChange = std::move(onChange)](TObject*) { onChange(); };
        FSliderView = std::make_unique<TTrackBarView>(*FSlider);
        return *FSliderView;
    }
    TNumberEditView& MakeNumberEdit(const NumberText::TFormatSettings& settings,
                                    std::function<void()> onChange) override
    {
        // The format settings are applied before the edit exists, so every text the new edit
        // formats or reads in this row follows them.
        Locale::SetFormatSettings(settings);
        FEditView.reset();
        FEdit = std::make_unique<TCalcEdit>();
        FEdit->OnChange = [onChange = std::move(onChange)](TObject*) { onChange(); };
        FEditView = std::make_unique<TNumEditView>(*FEdit);
        return *FEditView;
    }
    // Typing over the whole text replaces it; Backspace on it empties it.
    void TypeText(std::u16string_view text) override
    {
        // TypeText and Paste act on FEdit, so MakeNumberEdit must have been called before either
        // of them.
        FEdit->selectAll();
        if (text.empty())
            EntryTest::Type(FEdit.get(), QStringLiteral("\b"));
        else
            EntryTest::Type(FEdit.get(), QString::fromStdU16String(std::u16string(text)));
    }
    void Paste(std::u16string_view text) override
    {
        FEdit->selectAll();
        // The text goes through the clipboard and the edit's own paste, so this path is tested
        // apart from the typed-character filter.
        EntryTest::SetClipboard(QString::fromStdU16String(std::u16string(text)));
        FEdit->PasteFromClipboard();
    }

private:
    std::unique_ptr<TTrackBar> FSlider;
    std::unique_ptr<TTrackBarView> FSliderView;
    std::unique_ptr<TCalcEdit> FEdit;
    std::unique_ptr<TNumEditView> FEditView;
};

} // namespace

class TestEntryContract : public QObject
{
    Q_OBJECT
    TWidgetFixture FFixture;

private slots:
    void contract_data() { SliderEditContract::AddRows(); }
    // Each row of AddRows runs against the one fixture, which builds fresh widgets on each Make
    // call.
    void contract() { SliderEditContract::Run(FFixture); }
};

QTEST_MAIN(TestEntryContract)
#include "tst_entry_contract.moc"
