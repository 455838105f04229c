#include "WindowAccessibility.h"

#include "Accessibility.h"
#include "Announcer.h"
#include "DisplayAccessibility.h"
#include "EntryAccessibility.h"
#include "FormatSettings.h"
#include "MarkerWords.h"
#include "Unit1.h"
#include "WindowKeyboard.h"

#include <QApplication>
#include <array>

namespace {

// The slider's position stands for position / scale in the marker's unit.
constexpr char kValueScaleProperty[] = "accessibleValueScale";
constexpr char kValueUnitProperty[] = "accessibleValueUnit";

// A number as the edits show it: the locale's separators, at most two decimals.
QString NumberWords(long double value)
{
    return Locale::ToQString(NumberText::FormatFloat(u",0.##", value, Locale::FormatSettings()));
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

// A marker's slider: a slider whose value is told in words, in the locale's format and the
// marker's unit ("2,6 MoM"), by its value text and its description. It offers no numeric value:
// Orca 43 would speak that number itself with a decimal point ("2.6", whatever the locale), and
// Qt 6.4 cannot hand it the words instead. A screen reader hears its changes as announcements.
class TMarkerSliderAccessible : public TAccessibleContainer
{
public:
    explicit TMarkerSliderAccessible(TTrackBar* slider)
        : TAccessibleContainer(slider, QAccessible::Slider)
    {
    }

    int childCount() const override { return 0; }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return SliderValueWords(static_cast<TTrackBar*>(widget()));
        return TAccessibleContainer::text(t);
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

QString NameOf(QWidget* widget)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
    return iface ? iface->text(QAccessible::Name) : QString();
}

} // namespace

QString AlertWords(TCaptionPanel* panel)
{
    for (const MarkerAlert alert : {MarkerAlert::Normal, MarkerAlert::High, MarkerAlert::Low, MarkerAlert::VeryLow})
        if (panel->CaptionColor() == CaptionColor(alert))
            return AlertWords(alert);
    return QStringLiteral("non évalué"); // the designed colour, before the first change
}

QString SliderValueWords(TTrackBar* slider)
{
    const int scale = slider->property(kValueScaleProperty).toInt();
    return NumberWords(static_cast<long double>(slider->Position()) / (scale > 0 ? scale : 1))
           + slider->property(kValueUnitProperty).toString();
}

QString FindingWords(const QString& title, const QString& finding, const QString& action)
{
    QString words = title + QStringLiteral(" : ") + (finding.trimmed().isEmpty() ? kNoFinding : finding.trimmed());
    if (!action.trimmed().isEmpty())
        words += QStringLiteral(", ") + kActionDescription.toLower() + QStringLiteral(" : ") + action.trimmed();
    return words + u'.';
}

void InstallWindowAccessibility()
{
    [[maybe_unused]] static const bool installed = [] {
        InstallDisplayAccessibility();
        InstallEntryAccessibility();
        QAccessible::installFactory(WindowFactory);
        return true;
    }();
}

QString TWindowAccessibility::ValueWords(const TInput& input)
{
    // The number the panel was judged by, as its edit shows it once left. (Never read through
    // the edit's value here: that reads its text again, which is the calculator's display while
    // the calculator is open.)
    return input.Edit->DisplayText() + MarkerWords(input.Kind).Unit;
}

QString TWindowAccessibility::InputDescription(const TInput& input)
{
    return ValueWords(input) + QStringLiteral(", ") + AlertWords(input.Panel);
}

QString TWindowAccessibility::SliderDescription(const TInput& input)
{
    return SliderValueWords(input.Slider) + QStringLiteral(", ") + AlertWords(input.Panel);
}

TWindowAccessibility::TWindowAccessibility(TForm1& form)
    : QObject(&form)
    , F(form)
    , FAnnouncer(TAnnouncer::Of(&form))
{
    for (const TInput& input : F.Inputs()) {
        const TMarkerWords& words = MarkerWords(input.Kind);
        input.Slider->setAccessibleName(words.FieldName);
        input.Slider->setProperty(kValueScaleProperty, Describe(input.Kind).scale);
        input.Slider->setProperty(kValueUnitProperty, words.Unit);
        input.Edit->setAccessibleName(words.FieldName);
        TCapBtn* help = input.Panel->Button(capHelp);
        help->setAccessibleName(QStringLiteral("Aide : ") + words.Name);
        help->setProperty(kAccessibleShortcutProperty, kMarkerHelpKey);
        TCapBtn* close = input.Panel->Button(capClose);
        close->setAccessibleName(QStringLiteral("Valeur par défaut : ") + words.Name);
        close->setProperty(kAccessibleShortcutProperty, kMarkerDefaultKey);
        // The panel's and the slider's descriptions tell values, which may change without notice
        // (the calculator's display is taken back): they are worked out as they are read.
        SetAccessibleDescriber(input.Panel, [input] { return InputDescription(input); });
        SetAccessibleDescriber(input.Slider, [input] { return SliderDescription(input); });
        // The keys of the two buttons work on the panel, its slider and its edit: each offers them.
        for (QWidget* part : std::initializer_list<QWidget*>{input.Panel, input.Slider, input.Edit})
            SetAccessibleCommands(part, {help, close});

        // Every change of the panel's state ends in its edit's change event, and every move of
        // its slider in the slider's: the state is read again once the window has handled the
        // outermost of them (the two call each other, nested once).
        for (TNotifyEvent* event : {&input.Edit->OnChange, &input.Slider->OnChange}) {
            *event = [this, handler = std::move(*event)](TObject* sender) {
                ++FHandling;
                struct TDone {
                    TWindowAccessibility* Self;
                    ~TDone()
                    {
                        if (--Self->FHandling == 0)
                            Self->Refresh();
                    }
                } done{this};
                Fire(handler, sender);
            };
        }
    }
    for (const TForm1::TResultPanel& result : F.Results()) {
        result.FindingLabel()->setAccessibleDescription(kFindingDescription);
        result.Action->setAccessibleDescription(kActionDescription);
    }
    FSettle.setSingleShot(true);
    FSettle.setInterval(kAnnounceSettleMs);
    connect(&FSettle, &QTimer::timeout, this, &TWindowAccessibility::AnnounceChanges);
    Refresh();
    FSettle.stop();
    Remember();
}

void TWindowAccessibility::Refresh()
{
    for (const TInput& input : F.Inputs()) {
        for (const auto& [part, description] : {std::pair<QWidget*, QString>{input.Panel, InputDescription(input)},
                                                {input.Slider, SliderDescription(input)}}) {
            QString& told = FDescribed[part];
            if (told != description) {
                told = description;
                NotifyAccessibleDescriptionChanged(part);
            }
        }
        SetDescription(input.Edit, AlertWords(input.Panel));
    }
    for (const TForm1::TResultPanel& result : F.Results())
        SetDescription(result.Panel, result.Led->Active() ? kLampBlinking : kLampSteady);
    // What changed is told once the values have settled: after the whole event that changed
    // them (a profile sets four values, a value off the slider's grid runs the interpretation
    // twice) and once the user pauses, so that a value typed or stepped through is told as it
    // ends, not at each key. A change back to what was told tells nothing.
    if (Said() == FSaid)
        FSettle.stop();
    else
        FSettle.start();
}

void TWindowAccessibility::AnnounceChanges()
{
    // The input the keyboard is in: its alert when it changed, with its value; its slider's
    // value when the slider moved under the keyboard.
    QWidget* focus = QApplication::focusWidget();
    for (const TInput& input : F.Inputs()) {
        if (focus != input.Panel && focus != input.Slider && focus != input.Edit)
            continue;
        const auto& [saidAlert, saidSlider] = FSaid.Inputs[Index(input.Kind)];
        const QString alert = AlertWords(input.Panel);
        const QString value = focus == input.Slider ? SliderValueWords(input.Slider) : ValueWords(input);
        if (alert != saidAlert)
            FAnnouncer->Announce(MarkerWords(input.Kind).Name + u' ' + value + QStringLiteral(" : ") + alert + u'.');
        else if (focus == input.Slider && value != saidSlider)
            FAnnouncer->Announce(value);
    }
    // Each result panel whose finding or action changed, with its title.
    const auto results = F.Results();
    for (std::size_t i = 0; i < results.size(); ++i) {
        const QString finding = NameOf(results[i].FindingLabel());
        const QString action = NameOf(results[i].Action);
        if (finding != FSaid.Findings[i].first || action != FSaid.Findings[i].second)
            FAnnouncer->Announce(FindingWords(results[i].Panel->Caption(), finding, action));
    }
    Remember();
}

TWindowAccessibility::TSaid TWindowAccessibility::Said() const
{
    TSaid said;
    for (const TInput& input : F.Inputs())
        said.Inputs[Index(input.Kind)] = {AlertWords(input.Panel), SliderValueWords(input.Slider)};
    const auto results = F.Results();
    for (std::size_t i = 0; i < results.size(); ++i)
        said.Findings[i] = {NameOf(results[i].FindingLabel()), NameOf(results[i].Action)};
    return said;
}

void TWindowAccessibility::Remember()
{
    FSaid = Said();
}
