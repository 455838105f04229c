// The slider and numeric edit models against the same contract as the real widgets.

#include "MarkerModels.h"
#include "SliderEditContract.h"

#include <QtTest>
#include <memory>

namespace {

// Keeps the last slider model and edit model it made, so the references handed to the contract
// stay valid until the next Make call of the same kind replaces them.
class TModelFixture : public SliderEditContract::TFixture
{
public:
    TSliderView& MakeSlider(int min, int max, int position, std::function<void()> onChange) override
    {
        // Resetting the pointer destroys the previous slider model, so any reference from an
        // earlier call no longer points to a live object.
        FSlider = std::make_unique<TSliderModel>(min, max, position);
        FSlider->OnChange = std::move(onChange);
        return *FSlider;
    }
    TNumberEditView& MakeNumberEdit(const NumberText::TFormatSettings& settings,
                                    std::function<void()> onChange) override
    {
        FEdit = std::make_unique<TNumberEditModel>(settings);
        FEdit->OnChange = std::move(onChange);
        return *FEdit;
    }
    // Needs MakeNumberEdit to have run first. An empty text is sent as a single backspace key
    // rather than as no keys.
    void TypeText(std::u16string_view text) override { FEdit->TypeKeys(text.empty() ? u"\b" : text); }
    void Paste(std::u16string_view text) override { FEdit->Paste(text); }

private:
    std::unique_ptr<TSliderModel> FSlider;
    std::unique_ptr<TNumberEditModel> FEdit;
};

} // namespace

class TestContractModels : public QObject
{
    Q_OBJECT
    TModelFixture FFixture;

private slots:
    void contract_data() { SliderEditContract::AddRows(); }
    void contract() { SliderEditContract::Run(FFixture); }
};

QTEST_GUILESS_MAIN(TestContractModels)
#include "tst_contract_models.moc"
