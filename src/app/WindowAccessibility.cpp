#include "WindowAccessibility.h"

#include "Accessibility.h"
#include "DisplayAccessibility.h"
#include "EntryAccessibility.h"
#include "Unit1.h"
#include "WindowKeyboard.h"

#include <QAccessibleValueInterface>
#include <QLocale>
#include <array>
#include <cmath>

namespace {

// The slider's position stands for position / scale in the marker's unit.
constexpr char kValueScaleProperty[] = "accessibleValueScale";

struct TMarkerWords {
    QString Name;  // of the marker, short
    QString Value; // the slider's and the edit's name: the marker and its unit
};

TMarkerWords WordsFor(MarkerKind kind)
{
    switch (kind) {
    case MarkerKind::triplo: return {QStringLiteral("Triplo-test"), QStringLiteral("Triplo-test, risque 1/N")};
    case MarkerKind::afp: return {QStringLiteral("AFP"), QStringLiteral("AFP (MoM)")};
    case MarkerKind::hcg: return {QStringLiteral("Bêta-HCG"), QStringLiteral("Bêta-HCG (MoM)")};
    case MarkerKind::e3: return {QStringLiteral("Estriol"), QStringLiteral("Estriol (MoM)")};
    }
    return {};
}

// The main window: its menu bar and the panels, without the panels that only lay them out.
class TWindowAccessible : public TAccessibleContainer
{
public:
    explicit TWindowAccessible(TForm1* form)
        : TAccessibleContainer(form, QAccessible::Window)
    {
    }
};

// A plain label: a text named by its caption, without the accelerator mark.
class TLabelAccessible : public TAccessibleContainer
{
public:
    explicit TLabelAccessible(TLabel* label)
        : TAccessibleContainer(label, QAccessible::StaticText)
    {
    }

    int childCount() const override { return 0; }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) {
            QString caption = static_cast<TLabel*>(widget())->Caption();
            caption.replace(QLatin1String("&&"), QLatin1String("\x01"));
            caption.remove(u'&');
            caption.replace(u'\x01', u'&');
            return caption;
        }
        return TAccessibleContainer::text(t);
    }
};

// A marker's slider: its value in the marker's unit.
class TMarkerSliderAccessible : public TAccessibleContainer, public QAccessibleValueInterface
{
public:
    explicit TMarkerSliderAccessible(TTrackBar* slider)
        : TAccessibleContainer(slider, QAccessible::Slider)
    {
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return TAccessibleContainer::interface_cast(type);
    }

    int childCount() const override { return 0; }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return QLocale().toString(currentValue().toDouble());
        return TAccessibleContainer::text(t);
    }

    QVariant currentValue() const override { return Slider()->Position() / Scale(); }
    void setCurrentValue(const QVariant& value) override
    {
        // Through the slider's own change, as the keyboard moves it.
        Slider()->SetPosition(static_cast<int>(std::lround(value.toDouble() * Scale())));
    }
    QVariant maximumValue() const override { return Slider()->Max() / Scale(); }
    QVariant minimumValue() const override { return Slider()->Min() / Scale(); }
    QVariant minimumStepSize() const override { return Slider()->LineSize() / Scale(); }

private:
    TTrackBar* Slider() const { return static_cast<TTrackBar*>(widget()); }
    double Scale() const
    {
        const int scale = widget()->property(kValueScaleProperty).toInt();
        return scale > 0 ? scale : 1;
    }
};

QAccessibleInterface* WindowFactory(const QString&, QObject* object)
{
    if (auto* form = qobject_cast<TForm1*>(object))
        return new TWindowAccessible(form);
    if (auto* label = qobject_cast<TLabel*>(object))
        return new TLabelAccessible(label);
    if (auto* slider = qobject_cast<TTrackBar*>(object))
        return new TMarkerSliderAccessible(slider);
    return nullptr;
}

// Sets a description, only when it changes.
void SetDescription(QWidget* widget, const QString& description)
{
    if (widget->accessibleDescription() == description)
        return;
    widget->setAccessibleDescription(description); // Qt signals the change
}

struct TInputWidgets {
    MarkerKind Kind;
    TCaptionPanel* Panel;
    TTrackBar* Slider;
    TCalcEdit* Edit;
};

std::array<TInputWidgets, kMarkerCount> InputsOf(const TForm1& form)
{
    return {{
        {MarkerKind::triplo, form.panel_triplo, form.Track_triplo, form.edit_triplo},
        {MarkerKind::afp, form.panel_afp, form.Track_afp, form.edit_afp},
        {MarkerKind::hcg, form.panel_hcg, form.Track_hcg, form.edit_hcg},
        {MarkerKind::e3, form.panel_E3, form.Track_E3, form.edit_E3},
    }};
}

} // namespace

QString AlertWords(TCaptionPanel* panel)
{
    switch (panel->CaptionColor()) {
    case kCaptionColorNormal: return QStringLiteral("normal");
    case kCaptionColorHigh: return QStringLiteral("élevé");
    case kCaptionColorLow: return QStringLiteral("bas");
    case kCaptionColorVeryLow: return QStringLiteral("très bas");
    default: return QStringLiteral("non évalué");
    }
}

void InstallWindowAccessibility()
{
    static const bool installed = [] {
        InstallDisplayAccessibility();
        InstallEntryAccessibility();
        QAccessible::installFactory(WindowFactory);
        return true;
    }();
    (void)installed;
}

TWindowAccessibility::TWindowAccessibility(TForm1& form)
    : QObject(&form)
    , F(form)
{
    for (const TInputWidgets& input : InputsOf(F)) {
        const TMarkerWords words = WordsFor(input.Kind);
        input.Slider->setAccessibleName(words.Value);
        input.Slider->setProperty(kValueScaleProperty, Describe(input.Kind).scale);
        input.Edit->setAccessibleName(words.Value);
        TCapBtn* help = input.Panel->Button(capHelp);
        help->setAccessibleName(QStringLiteral("Aide : ") + words.Name);
        help->setProperty(kAccessibleShortcutProperty, kMarkerHelpKey);
        TCapBtn* close = input.Panel->Button(capClose);
        close->setAccessibleName(QStringLiteral("Valeur par défaut : ") + words.Name);
        close->setProperty(kAccessibleShortcutProperty, kMarkerDefaultKey);

        // Every change of the panel's state ends in its edit's change event: the state is read
        // again once the window has handled it (nested runs included).
        TNotifyEvent handler = std::move(input.Edit->OnChange);
        input.Edit->OnChange = [this, handler = std::move(handler)](TObject* sender) {
            Fire(handler, sender);
            Refresh();
        };
    }
    for (QWidget* finding : std::initializer_list<QWidget*>{F.label_fauxpo, F.label_chromo, F.label_malfo,
                                                            F.label_patho})
        finding->setAccessibleDescription(kFindingDescription);
    for (QWidget* action : {F.cat_fauxpo, F.cat_chromo, F.cat_malfo, F.cat_patho})
        action->setAccessibleDescription(kActionDescription);
    Refresh();
}

void TWindowAccessibility::Refresh()
{
    for (const TInputWidgets& input : InputsOf(F)) {
        const QString words = AlertWords(input.Panel);
        SetDescription(input.Panel, words);
        SetDescription(input.Slider, words);
        SetDescription(input.Edit, words);
    }
    for (const auto& [panel, led] : {std::pair<TCaptionPanel*, TLED*>{F.panel_fauxpo, F.led_fauxpo},
                                     {F.panel_chromo, F.led_chromo},
                                     {F.panel_malfo, F.led_malfo},
                                     {F.panel_patho, F.led_patho}})
        SetDescription(panel, led->Active() ? kLampBlinking : kLampSteady);
}
