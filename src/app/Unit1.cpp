/*
 * Builds the main window at a fixed size and connects it to the marker model and the menu. Two
 * design tables, one row per input panel and one per result panel, drive the work:
 * CreateComponents makes each row's widgets and stores them through the row's member pointers, and
 * Inputs and Results read them back for the bindings, the tab order and the report. BindInputs
 * hands the marker model view objects that the form owns, then attaches the widgets' change
 * handlers. BindMenu connects menu actions by their object names.
 */
#include "Unit1.h"

#include "AboutBox.h"
#include "Application.h"
#include "ExampleProfiles.h"
#include "HelpWindow.h"
#include "IconFiles.h"
#include "IdeasFile.h"
#include "MainMenu.h"
#include "MenuBar.h"
#include "ReferenceDocuments.h"
#include "ReportCommands.h"
#include "SerolisApplication.h"
#include "WaylandWindow.h"
#include "WidgetAdapters.h"
#include "WindowAccessibility.h"
#include "WindowKeyboard.h"
#include "jc32_ini.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QEvent>
#include <QLayout>
#include <QMenuBar>
#include <QScreen>
#include <QUrl>

#include <algorithm>

namespace {

// ---- The window's design ---------------------------------------------------------------------

constexpr int kWindowFontPx = 11;
// Sizes are in pixels and set with QFont::setPixelSize, so text keeps its designed size whatever
// the screen's logical resolution.
constexpr int kCaptionFontPx = 13;
constexpr int kLabelFontPx = 12;

constexpr int kGradientMarginPx = 3;
// Panel_haut's place in the client area, set by hand because it is aligned alCustom.
const QRect kPanelHautBounds(40, 47, 551, 400);
constexpr int kPanelHautBorderPx = 12;
constexpr int kColumnBorderPx = 6;
// The left column has this fixed width. The right column is aligned alClient and takes what
// remains of Panel_haut.
constexpr int kLeftColumnWidthPx = 248;

constexpr int kSliderHeightPx = 28;
constexpr int kLedMarginPx = 2;
// Lamps are square, as large as the lamp picture.
constexpr int kLedSizePx = TCustomLED::kPictureSizePx;
// The finding labels span the result panels' child area.
constexpr int kResultLabelWidthPx = 259;

constexpr TColor kTriploCaptionFontColor = 0x80FFFFu; // light yellow
constexpr TColor kFauxpoCaptionFontColor = 0xFFFF80u; // light cyan

// Every result panel shows these texts from its creation until the marker model writes its own.
const QString kFindingDesignText = QStringLiteral("Dgic");
const QString kActionDesignText = QStringLiteral("CAT");

// A component of the window's description: the window's member that holds it, and its name.
template <typename T>
struct TComponent {
    // Pointer to the form's field. A null pointer marks a component the row lacks, and code tests
    // for it before use.
    T* TForm1::*Member = nullptr;
    const char* Name = nullptr;
};

// The four input panels, top to bottom: every binding of the window walks this table.
struct TInputPanelDesign {
    // Must equal the row's place in the table, because CreateInputPanel finds the row by
    // Index(Kind).
    MarkerKind Kind;
    TComponent<TCaptionPanel> Panel;
    TComponent<TTrackBar> Slider;
    TComponent<TExPanel> Strip;
    TComponent<TLED> LowLed;
    TComponent<TLED> HighLed; // none: the panel has only its low lamp
    TComponent<TCalcEdit> Edit;
    // The form handlers that the edit, the slider and the caption buttons call; BindInputs
    // attaches them through lambdas.
    void (TForm1::*EditChange)(TObject*);
    void (TForm1::*SliderChange)(TObject*);
    void (TForm1::*ButtonClick)(TObject*, TCapBtnStyle);
    TColor CaptionFontColor;
    // The panel's designed height in pixels.
    int Height;
    // The name inserted into the panel icon's resource paths by PanelIcon.
    const char* Icon;
    int TabOrder;          // the panel's place in the left column's tab order
    bool EditBeforeSlider; // the strip, with the edit, comes before the slider in the tab order
};

// clang-format off
const TInputPanelDesign kInputPanels[] = {
    {MarkerKind::triplo, {&TForm1::panel_triplo, "panel_triplo"}, {&TForm1::Track_triplo, "Track_triplo"},
     {&TForm1::Panel1, "Panel1"}, {&TForm1::led_triplo, "led_triplo"}, {}, {&TForm1::edit_triplo, "edit_triplo"},
     &TForm1::edit_triploChange, &TForm1::Track_triploChange, &TForm1::panel_triploButtonClick,
     kTriploCaptionFontColor, 88, "triplo", 3, false},
    {MarkerKind::afp, {&TForm1::panel_afp, "panel_afp"}, {&TForm1::Track_afp, "Track_afp"},
     {&TForm1::Panel1_afp, "Panel1_afp"}, {&TForm1::led_afp1, "led_afp1"}, {&TForm1::led_afp, "led_afp"},
     {&TForm1::edit_afp, "edit_afp"}, &TForm1::edit_afpChange, &TForm1::track_afpPosChange,
     &TForm1::panel_afpButtonClick, clWhite, 88, "afp", 1, true},
    {MarkerKind::hcg, {&TForm1::panel_hcg, "panel_hcg"}, {&TForm1::Track_hcg, "Track_hcg"}, {&TForm1::Panel4, "Panel4"},
     {&TForm1::led_hcg1, "led_hcg1"}, {&TForm1::led_hcg, "led_hcg"}, {&TForm1::edit_hcg, "edit_hcg"},
     &TForm1::edit_hcgChange, &TForm1::track_hcgPosChange, &TForm1::panel_hcgButtonClick, clWhite, 88, "hcg", 0,
     false},
    {MarkerKind::e3, {&TForm1::panel_E3, "panel_E3"}, {&TForm1::Track_E3, "Track_E3"}, {&TForm1::Panel6, "Panel6"},
     {&TForm1::led_e31, "led_e31"}, {&TForm1::led_e3, "led_e3"}, {&TForm1::edit_E3, "edit_E3"},
     &TForm1::edit_e3Change, &TForm1::track_e3PosChange, &TForm1::panel_E3ButtonClick, clWhite, 83, "e3", 2, false},
};
// clang-format on

// The four result panels, top to bottom.
struct TResultPanelDesign {
    // Must equal the row's place in the table, because CreateResultPanel finds the row by
    // Index(Category).
    FindingCategory Category;
    TComponent<TCaptionPanel> Panel;
    TComponent<TLinkLabel> LinkFinding; // the false positives' finding wraps: a link label
    TComponent<TLabel> Finding;         // the others' a plain label
    // The action link, aligned to the panel's bottom under the finding.
    TComponent<TLinkLabel> Action;
    TComponent<TLED> Led;
    TColor CaptionFontColor;
    int Height;
};

// clang-format off
const TResultPanelDesign kResultPanels[] = {
    {FindingCategory::fauxpo, {&TForm1::panel_fauxpo, "panel_fauxpo"}, {&TForm1::label_fauxpo, "label_fauxpo"}, {},
     {&TForm1::cat_fauxpo, "cat_fauxpo"}, {&TForm1::led_fauxpo, "led_fauxpo"}, kFauxpoCaptionFontColor, 88},
    {FindingCategory::chromo, {&TForm1::panel_chromo, "panel_chromo"}, {}, {&TForm1::label_chromo, "label_chromo"},
     {&TForm1::cat_chromo, "cat_chromo"}, {&TForm1::led_chromo, "led_chromo"}, clWhite, 88},
    {FindingCategory::malfo, {&TForm1::panel_malfo, "panel_malfo"}, {}, {&TForm1::label_malfo, "label_malfo"},
     {&TForm1::cat_malfo, "cat_malfo"}, {&TForm1::led_malfo, "led_malfo"}, clWhite, 88},
    {FindingCategory::patho, {&TForm1::panel_patho, "panel_patho"}, {}, {&TForm1::label_patho, "label_patho"},
     {&TForm1::cat_patho, "cat_patho"}, {&TForm1::led_patho, "led_patho"}, clWhite, 83},
};
// clang-format on

QIcon PanelIcon(const char* name)
{
    // One picture per size: 16, 32 and 48 pixels, read from the resources. For the name "afp" at
    // size 16, the path is ":/display/icon-afp-16.png".
    QList<TIconFile> files;
    for (const int size : {16, 32, 48})
        files.append(
            {QStringLiteral(":/display/icon-%1-%2.png").arg(QLatin1String(name)).arg(size), QSize(size, size)});
    return IconFromFiles(files);
}

// The family is first resolved to the installed face it will be shown in, which waits for the font
// set-up. The font is then given a pixel size and a weight.
QFont PixelFont(const QString& family, int pixels, bool bold)
{
    QFont font(ShownFamily(family));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

QFont WindowFont()
{
    // The window's plain font, which CreateMainWindow also gives to the whole application.
    return PixelFont(QStringLiteral("MS Sans Serif"), kWindowFontPx, false);
}

// A panel used only for layout: no bevel, the given inner border, and the parent's background
// showing through.
TExPanel* NewLayoutPanel(QWidget* parent, const char* name, int border)
{
    auto* panel = new TExPanel(parent);
    panel->setObjectName(QLatin1String(name));
    panel->SetBevelOuter(bvNone);
    panel->SetBorderWidth(border);
    panel->SetParentBackground(true);
    return panel;
}

TLED* NewLamp(QWidget* parent, const char* name, std::uint32_t interval)
{
    auto* led = new TLED(parent);
    led->setObjectName(QLatin1String(name));
    led->SetInterval(interval);
    // Every lamp starts with its interval set and its status on.
    led->SetStatus(true);
    return led;
}

// A lamp in an input panel's strip. It is sized square before SetAutoSize, keeps a 2-pixel margin
// on each side, and is aligned to the strip's left or right edge.
TLED* NewStripLamp(QWidget* strip, const char* name, TAlign align)
{
    TLED* led = NewLamp(strip, name, kInputLedIntervalMs);
    led->resize(kLedSizePx, kLedSizePx);
    SetAlignWithMargins(led, true, {kLedMarginPx, kLedMarginPx, kLedMarginPx, kLedMarginPx});
    SetAlign(led, align);
    led->SetAutoSize(true);
    return led;
}

// Copies the slider settings of the marker's description onto a new track bar.
TTrackBar* NewMarkerSlider(QWidget* parent, const SliderSettings& settings)
{
    auto* slider = new TTrackBar(parent);
    slider->SetMin(settings.Min);
    slider->SetMax(settings.Max);
    slider->SetPosition(settings.Position);
    slider->SetSelStart(settings.SelStart);
    slider->SetSelEnd(settings.SelEnd);
    slider->SetFrequency(settings.Frequency);
    // Only a manual tick style carries over; any other style becomes automatic ticks.
    slider->SetTickStyle(settings.Ticks == TickStyle::tsManual ? tsManual : tsAuto);
    slider->SetLineSize(settings.LineSize);
    slider->SetPageSize(settings.PageSize);
    return slider;
}

// A transparent label with hot links, given its font, colour and caption, then widened to the
// result labels' width. Loaded is called only after every property is set.
TLinkLabel* NewLinkLabel(QWidget* parent, const char* name, const QFont& font, TColor color, const QString& text)
{
    auto* label = new TLinkLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->SetTransparent(true);
    label->SetHotLinks(true);
    label->setFont(font);
    label->SetFontColor(color);
    label->SetCaption(text);
    label->resize(kResultLabelWidthPx, label->height());
    label->Loaded();
    return label;
}

// Swallows every tooltip and "What's this?" request: the program shows no hints.
class TNoHints : public QObject
{
public:
    using QObject::QObject;

protected:
    // Returning true ends the event here, so no widget of the application receives a tooltip or
    // "What's this?" event. Every other event passes on unchanged.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ToolTip || event->type() == QEvent::WhatsThis)
            return true;
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

// With the customize hint, the frame gets only a title and a close button, with no minimise or
// maximise buttons.
TForm1::TForm1(QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    // Called before any widget of the window exists.
    InstallWindowAccessibility();
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(kFormCaption);
    setWindowIcon(ProgramIcon());
    setFont(WindowFont());
    // Kept for the About box, which reads the program file's time.
    ProgramFile = QCoreApplication::applicationFilePath();

    setMenuBar(new TMenuBar(this));
    // MainMenu1 is the menu bar just installed, not a separate widget.
    MainMenu1 = menuBar();
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    // MenuEntries maps each entry's object name to its action. BindMenu and ProfileClick look
    // actions up in it, so it must exist before either runs.
    MenuEntries = BuildMainMenu(*MainMenu1);

    CreateComponents();
    // Every change event is attached once the components hold their designed values, so that
    // nothing of the marker inputs runs before the user acts.
    BindInputs();
    // Connected after BindInputs, since some menu handlers act on FInputs.
    BindMenu();
    // Needs the widgets of every input panel, which CreateComponents made.
    SetTabOrder();
    // Screen readers and the keyboard alone reach what the mouse does.
    new TWindowAccessibility(*this);
    BindMarkerKeys(*this);

    // Installed on the application rather than on the window, so menus and dialogs are covered
    // too, since they are windows of their own. The destructor removes it.
    FTooltipFilter = new TNoHints(this);
    qApp->installEventFilter(FTooltipFilter);

    // The window cannot be resized: the client area keeps its size below the menu bar.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    // Activated now so that the fixed size is settled before the window is fitted and centred.
    layout()->activate();
    FitWindowToWayland(*this);
    CentreOnPrimaryScreen();
    // The hcg panel heads the tab order (TabOrder 0), so the first focus matches the first tab
    // stop.
    panel_hcg->setFocus(Qt::OtherFocusReason);
}

TForm1::~TForm1()
{
    // Checked because the application object may already be gone when the window is destroyed.
    if (qApp)
        qApp->removeEventFilter(FTooltipFilter);
}

// ---- Components ------------------------------------------------------------------------------

void TForm1::CreateComponents()
{
    WindowBorder = new TExPanel(this);
    WindowBorder->setObjectName(QStringLiteral("WindowBorder"));
    WindowBorder->SetBevelOuter(bvNone);
    // The size is border, then client area, then border, in each direction: with a border of b
    // pixels, the width is kClientWidthPx + 2b.
    WindowBorder->setFixedSize(kClientWidthPx + 2 * kWindowBorderPx, kClientHeightPx + 2 * kWindowBorderPx);
    setCentralWidget(WindowBorder);

    ClientArea = new TExPanel(WindowBorder);
    ClientArea->setObjectName(QStringLiteral("ClientArea"));
    ClientArea->SetBevelOuter(bvNone);
    // Inset by the border on every side and held at the client size.
    ClientArea->setGeometry(kWindowBorderPx, kWindowBorderPx, kClientWidthPx, kClientHeightPx);
    ClientArea->setFixedSize(kClientWidthPx, kClientHeightPx);

    Gradient1 = new TGradient(ClientArea);
    Gradient1->setObjectName(QStringLiteral("Gradient1"));
    Gradient1->SetStyle(grVertical);
    // The gradient keeps a 3-pixel margin on each side.
    SetAlignWithMargins(Gradient1, true, {kGradientMarginPx, kGradientMarginPx, kGradientMarginPx, kGradientMarginPx});
    Gradient1->Loaded();

    Panel_haut = NewLayoutPanel(ClientArea, "Panel_haut", kPanelHautBorderPx);
    SetAlign(Panel_haut, alCustom);
    Panel_haut->setGeometry(kPanelHautBounds);
    Panel_left = NewLayoutPanel(Panel_haut, "Panel_left", kColumnBorderPx);
    Panel_left->resize(kLeftColumnWidthPx, Panel_left->height());
    SetAlign(Panel_left, alLeft);
    Panel_right = NewLayoutPanel(Panel_haut, "Panel_right", kColumnBorderPx);
    SetAlign(Panel_right, alClient);
    // Lowered beneath Panel_haut, a sibling made after it, so the gradient is drawn behind the
    // panels.
    Gradient1->lower();

    // Panels are made in table order, top to bottom; each new top-aligned panel goes below those
    // already in its column.
    for (const TInputPanelDesign& design : kInputPanels)
        CreateInputPanel(design.Kind);
    for (const TResultPanelDesign& design : kResultPanels)
        CreateResultPanel(design.Category);
}

// Makes a caption panel in the designed style, as wide as its column and as high as given, with
// the designed caption colour. ReadWindow later compares that colour to tell whether a marker was
// entered.
TCaptionPanel* TForm1::NewCaptionPanel(QWidget* column, const char* name, const QString& caption, TColor fontColor,
                                       int height)
{
    auto* panel = new TCaptionPanel(column);
    panel->setObjectName(QLatin1String(name));
    panel->SetCaptionPosition(dpTop);
    panel->SetCaptionColor(kCaptionColorDesigned);
    panel->SetCaptionFont(PixelFont(QStringLiteral("MS Sans Serif"), kCaptionFontPx, true), fontColor);
    panel->SetOutlookLook(true);
    panel->SetResizable(false);
    panel->SetCaption(caption);
    // Top-aligned panels stack in the order of their top edges: start below every panel already there.
    panel->setGeometry(0, column->height() + 1000, column->width(), height);
    SetAlign(panel, alTop);
    return panel;
}

void TForm1::CreateInputPanel(MarkerKind kind)
{
    const TInputPanelDesign& design = kInputPanels[Index(kind)];
    const MarkerDescription& marker = Describe(kind);

    // The description's caption is UTF-8 passed with its length, so it needs no terminating zero.
    TCaptionPanel* panel = NewCaptionPanel(Panel_left, design.Panel.Name,
                                           QString::fromUtf8(marker.caption.data(),
                                                             static_cast<qsizetype>(marker.caption.size())),
                                           design.CaptionFontColor, design.Height);
    // Stored through the row's member pointer so that Inputs can find it again.
    this->*design.Panel.Member = panel;
    // Close and help buttons; their clicks go to the row's ButtonClick handler.
    panel->SetButtons({capClose, capHelp});
    panel->SetFlatButtons(true);
    panel->SetIcon(PanelIcon(design.Icon));
    // The panel takes focus from the tab key only, not from a click.
    panel->setFocusPolicy(Qt::TabFocus);

    TTrackBar* slider = NewMarkerSlider(panel, marker.slider);
    slider->setObjectName(QLatin1String(design.Slider.Name));
    // The slider runs across the panel's top at a fixed height, and the strip below fills the
    // rest.
    slider->resize(panel->width(), kSliderHeightPx);
    SetAlign(slider, alTop);
    this->*design.Slider.Member = slider;

    auto* strip = new TExPanel(panel);
    strip->setObjectName(QLatin1String(design.Strip.Name));
    SetAlign(strip, alClient);
    this->*design.Strip.Member = strip;
    this->*design.LowLed.Member = NewStripLamp(strip, design.LowLed.Name, alLeft);
    // Only rows with a high lamp get one on the right; the triplo row has its low lamp alone.
    if (design.HighLed.Member)
        this->*design.HighLed.Member = NewStripLamp(strip, design.HighLed.Name, alRight);
    auto* edit = new TCalcEdit(strip);
    edit->SetDecimalPlacesAlwaysShown(false);
    edit->setObjectName(QLatin1String(design.Edit.Name));
    SetAlign(edit, alClient);
    this->*design.Edit.Member = edit;
}

void TForm1::CreateResultPanel(FindingCategory category)
{
    const TResultPanelDesign& design = kResultPanels[Index(category)];
    const CategoryDescription& result = Describe(category);

    TCaptionPanel* panel = NewCaptionPanel(Panel_right, design.Panel.Name,
                                           QString::fromUtf8(result.caption.data(),
                                                             static_cast<qsizetype>(result.caption.size())),
                                           design.CaptionFontColor, design.Height);
    this->*design.Panel.Member = panel;
    panel->SetColor(clInfoBk);
    panel->SetIcon(PanelIcon("book"));
    // Never focused, so the tab order runs only through the left column.
    panel->setFocusPolicy(Qt::NoFocus);

    const QFont findingFont = PixelFont(QStringLiteral("Arial"), kLabelFontPx, true);
    QWidget* finding = nullptr;
    // The row names exactly one finding label: a link label when LinkFinding is set, else a plain
    // TLabel.
    if (design.LinkFinding.Member) {
        auto* label = NewLinkLabel(panel, design.LinkFinding.Name, findingFont, clWindowText, kFindingDesignText);
        this->*design.LinkFinding.Member = label;
        finding = label;
    } else {
        auto* label = new TLabel(panel);
        label->setObjectName(QLatin1String(design.Finding.Name));
        label->setFont(findingFont);
        label->SetCaption(kFindingDesignText);
        // The same width as the link labels; the height is kept.
        label->resize(kResultLabelWidthPx, label->height());
        this->*design.Finding.Member = label;
        finding = label;
    }
    // The finding sits at the top of the panel and the action at the bottom.
    SetAlign(finding, alTop);

    TLinkLabel* action = NewLinkLabel(panel, design.Action.Name,
                                      PixelFont(QStringLiteral("Arial"), kLabelFontPx, false), clBlue,
                                      kActionDesignText);
    SetAlign(action, alBottom);
    this->*design.Action.Member = action;

    // Over the right end of the caption bar, one pixel below the client area's top, its right edge
    // level with the finding label's.
    TLED* led = NewLamp(panel, design.Led.Name, static_cast<std::uint32_t>(result.ledIntervalMs));
    // The off colour is set only where the category description gives one.
    if (result.ledColorOff)
        led->SetColorOff(*result.ledColorOff);
    led->SetAutoSize(true);
    const QPoint origin = panel->ClientOrigin();
    // With the client origin at (x0, y0), the lamp spans x0 + 260 - kLedSizePx to x0 + 260, since
    // kResultLabelWidthPx is 259 and one pixel is added.
    led->SetBounds(origin.x() + 1 + kResultLabelWidthPx - kLedSizePx, origin.y() + 1, kLedSizePx, kLedSizePx);
    // Raised above the panel's labels, which were made before it.
    led->raise();
    this->*design.Led.Member = led;
}

// Reads the components back from the design table into an array indexed by Index(Kind). A row
// without a high lamp gives nullptr there.
std::array<TForm1::TMarkerInput, kMarkerCount> TForm1::Inputs() const
{
    std::array<TMarkerInput, kMarkerCount> inputs{};
    for (const TInputPanelDesign& d : kInputPanels)
        inputs[Index(d.Kind)] = {d.Kind,
                                 this->*d.Panel.Member,
                                 this->*d.Slider.Member,
                                 this->*d.Strip.Member,
                                 this->*d.LowLed.Member,
                                 d.HighLed.Member ? this->*d.HighLed.Member : nullptr,
                                 this->*d.Edit.Member};
    return inputs;
}

std::array<TForm1::TResultPanel, kCategoryCount> TForm1::Results() const
{
    std::array<TResultPanel, kCategoryCount> results{};
    for (const TResultPanelDesign& d : kResultPanels) {
        TResultPanel& r = results[Index(d.Category)];
        // Both finding pointers start null and exactly one is set, so FindingLabel, FindingText
        // and SetFindingText each use whichever is present.
        r = {d.Category, this->*d.Panel.Member, nullptr, nullptr, this->*d.Action.Member, this->*d.Led.Member};
        if (d.LinkFinding.Member)
            r.LinkFinding = this->*d.LinkFinding.Member;
        else
            r.Finding = this->*d.Finding.Member;
    }
    return results;
}

QWidget* TForm1::TResultPanel::FindingLabel() const
{
    return LinkFinding ? static_cast<QWidget*>(LinkFinding) : Finding;
}

QString TForm1::TResultPanel::FindingText() const
{
    return LinkFinding ? LinkFinding->Caption() : Finding->Caption();
}

void TForm1::TResultPanel::SetFindingText(const QString& text) const
{
    if (LinkFinding)
        LinkFinding->SetCaption(text);
    else
        Finding->SetCaption(text);
}

// ---- Bindings ---------------------------------------------------------------------------------

void TForm1::BindInputs()
{
    // Message boxes owned by the form and lent to the model by pointer.
    FMessages = std::make_unique<TMessageBoxes>(this);
    MarkerWindowViews views;
    views.messages = FMessages.get();
    // Each view is owned by a form vector of unique_ptr, so the pointers handed to the model stay
    // valid as the vectors grow, for as long as the form lives.
    auto text = [this](TShownTextView::TSetter setter) {
        FTextViews.push_back(std::make_unique<TShownTextView>(std::move(setter)));
        return FTextViews.back().get();
    };
    // A missing lamp gives a null view, so the model sees no high lamp for the triplo row.
    auto lamp = [this](TLED* led) -> TLedView* {
        if (!led)
            return nullptr;
        FLedViews.push_back(std::make_unique<TLampView>(led));
        return FLedViews.back().get();
    };
    // This view sets the window's title, and ReadWindow later reads that title to find the
    // profile.
    views.windowCaption = text([this](const QString& caption) { setWindowTitle(caption); });

    for (const TMarkerInput& input : Inputs()) {
        FSliderViews.push_back(std::make_unique<TTrackBarView>(*input.Slider));
        FEditViews.push_back(std::make_unique<TNumEditView>(*input.Edit));
        FCaptionViews.push_back(std::make_unique<TCaptionBarView>(input.Panel));
        // For each marker: slider, edit, caption bar, low lamp and a possibly null high lamp, in
        // the slot of the marker's index.
        views.markers[Index(input.Kind)] = {FSliderViews.back().get(), FEditViews.back().get(),
                                            FCaptionViews.back().get(), lamp(input.LowLed), lamp(input.HighLed)};
    }
    for (const TResultPanel& result : Results()) {
        TLinkLabel* action = result.Action;
        // The lambda keeps its own copy of the TResultPanel, which is only pointers, so it sets
        // whichever finding label the row has.
        views.results[Index(result.Category)] = {text([result](const QString& s) { result.SetFindingText(s); }),
                                                 text([action](const QString& s) { action->SetCaption(s); }),
                                                 lamp(result.Led)};
    }
    // Built only once every view exists, since the model receives them all together.
    FInputs = std::make_unique<TMarkerInputs>(views);

    // Attaches each row's three handlers, calling the form through member-function pointers.
    for (const TInputPanelDesign& d : kInputPanels) {
        (this->*d.Edit.Member)->OnChange = [this, handler = d.EditChange](TObject* s) { (this->*handler)(s); };
        (this->*d.Slider.Member)->OnChange = [this, handler = d.SliderChange](TObject* s) { (this->*handler)(s); };
        (this->*d.Panel.Member)->OnButtonClick = [this, handler = d.ButtonClick](TObject* s, TCapBtnStyle b) {
            (this->*handler)(s, b);
        };
    }
    // Only label_malfo reacts to the pointer and to clicks.
    label_malfo->OnMouseEnter = [this](TObject* s) { label_malfoMouseEnter(s); };
    label_malfo->OnMouseLeave = [this](TObject* s) { label_malfoMouseLeave(s); };
    label_malfo->OnClick = [this](TObject* s) { label_malfoClick(s); };
}

void TForm1::BindMenu()
{
    using THandler = void (TForm1::*)(TObject*);
    // Pairs each menu entry's object name with its handler, so entries are connected by name and
    // not by position.
    const struct {
        const char* Entry;
        THandler Handler;
    } handlers[] = {
        {"Copierlecompterendu1", &TForm1::Copierlecompterendu1Click},
        {"Imprimerlecompterendu1", &TForm1::Imprimerlecompterendu1Click},
        {"Quitter1", &TForm1::Quitter1Click},
        {"InitialiserlesMoM1", &TForm1::InitialiserlesMoM1Click},
        {"Spina1", &TForm1::Spina1Click},
        {"T21", &TForm1::T21Click},
        {"RCIUT18T131", &TForm1::RCIUT18T131Click},
        {"HTARCIU1", &TForm1::HTARCIU1Click},
        {"MFIURCIUMAPTRIPLOIDIEGG1", &TForm1::MFIURCIUMAPTRIPLOIDIEGG1Click},
        {"MFIU1", &TForm1::MFIU1Click},
        {"RCIUT18T13TRIPLOIDIE1", &TForm1::RCIUT18T13TRIPLOIDIE1Click},
        {"SLO1", &TForm1::SLO1Click},
        {"mnu_DEFAFP", &TForm1::mnu_DEFAFPClick},
        {"mnu_ICHTYOSE", &TForm1::mnu_ICHTYOSEClick},
        {"mnu_T13", &TForm1::mnu_T13Click},
        {"mnu_T16", &TForm1::mnu_T16Click},
        {"mnu_T21", &TForm1::mnu_T21Click},
        {"mnu_T18", &TForm1::mnu_T18Click},
        {"mnu_TRIPLOIDIE", &TForm1::mnu_TRIPLOIDIEClick},
        {"mnu_SLO", &TForm1::mnu_SLOClick},
        {"mnu_WILLIAMS", &TForm1::mnu_WILLIAMSClick},
        {"HELPP1", &TForm1::HELPP1Click},
        {"RCIU1", &TForm1::RCIU1Click},
        {"CAT1", &TForm1::CAT1Click},
        {"Marqueuratypique1", &TForm1::Marqueuratypique1Click},
        {"InfoBiomnis1", &TForm1::InfoBiomnis1Click},
        {"Aide1", &TForm1::Aide1Click},
        {"Ides1", &TForm1::Ides1Click},
        {"Apropos1", &TForm1::Apropos1Click},
    };
    for (const auto& [entry, handler] : handlers) {
        QAction* action = MenuEntries.value(QLatin1String(entry));
        // An entry missing from the menu is skipped, so the table may name entries the menu does
        // not have.
        if (!action)
            continue;
        // A command's error is reported here, before it could unwind through the toolkit's own
        // frames (which clean nothing up on the way); the message loop goes on either way.
        connect(action, &QAction::triggered, this, [this, action, handler = handler] {
            // The action itself is passed as the sender, so a handler can read its object name and
            // text.
            try {
                (this->*handler)(action);
            } catch (const std::exception& error) {
                Application::HandleException(error);
            }
        });
    }
}

void TForm1::SetTabOrder()
{
    // The tab key goes through the left column in the panels' tab order, each panel's own
    // controls in theirs; nothing on the right takes the focus.
    std::vector<const TInputPanelDesign*> panels;
    for (const TInputPanelDesign& design : kInputPanels)
        panels.push_back(&design);
    // Sorted by TabOrder, the chain runs panel_hcg, Track_hcg, edit_hcg, panel_afp, edit_afp,
    // Track_afp, panel_E3, Track_E3, edit_E3, panel_triplo, Track_triplo, edit_triplo.
    std::sort(panels.begin(), panels.end(), [](auto* a, auto* b) { return a->TabOrder < b->TabOrder; });
    std::vector<QWidget*> order;
    for (const TInputPanelDesign* d : panels) {
        QWidget* slider = this->*d->Slider.Member;
        QWidget* edit = this->*d->Edit.Member;
        order.push_back(this->*d->Panel.Member);
        // Only the afp row sets EditBeforeSlider, so only its edit comes before its slider.
        order.push_back(d->EditBeforeSlider ? edit : slider);
        order.push_back(d->EditBeforeSlider ? slider : edit);
    }
    // Links neighbours pairwise: twelve widgets give eleven calls.
    for (std::size_t i = 0; i + 1 < order.size(); ++i)
        setTabOrder(order[i], order[i + 1]);
}

void TForm1::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // The frame the desktop puts around the window is known once it is shown: centre it again,
    // frame included.
    if (!FShown) {
        // Set before centring, so a later show after hiding leaves the position alone.
        FShown = true;
        CentreOnPrimaryScreen();
    }
}

void TForm1::CentreOnPrimaryScreen()
{
    // Without a primary screen the window is not moved.
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect desktop = screen->geometry();
    // Takes the larger of the frame's size and the widget's size, so the desktop's frame counts
    // once it is known.
    const QSize size = frameGeometry().size().expandedTo(this->size());
    // Centred, but never beyond the screen's top-left corner. On a 1920×1080 screen at (0, 0), a
    // 600×500 window goes to (660, 290), and a window taller than the screen stays at the top.
    move(std::max(desktop.left(), desktop.left() + (desktop.width() - size.width()) / 2),
         std::max(desktop.top(), desktop.top() + (desktop.height() - size.height()) / 2));
}

// ---- The malformations finding ------------------------------------------------------------------

void TForm1::label_malfoMouseEnter(TObject*)
{
    // On entry the label becomes bold and underlined, whatever it was before.
    QFont font = label_malfo->font();
    font.setBold(true);
    font.setUnderline(true);
    label_malfo->setFont(font);
}

void TForm1::label_malfoMouseLeave(TObject*)
{
    // Plain from now on: the label started bold, but leaves the hover neither bold nor underlined.
    QFont font = label_malfo->font();
    font.setBold(false);
    font.setUnderline(false);
    label_malfo->setFont(font);
}

void TForm1::label_malfoClick(TObject*)
{
    // Opens the document named by the label's hint, which the label keeps but never shows.
    OpenDocument(label_malfo->Hint());
}

// ---- Menu commands --------------------------------------------------------------------------------

void TForm1::Copierlecompterendu1Click(TObject*)
{
    CopyWindowReport(*this);
}

void TForm1::Imprimerlecompterendu1Click(TObject*)
{
    // Opens the modal print preview and returns once it is closed.
    PreviewWindowReport(*this);
}

void TForm1::Quitter1Click(TObject*)
{
    // Ends the message loop at once: nothing is asked and nothing is saved.
    QCoreApplication::exit(0);
}

void TForm1::InitialiserlesMoM1Click(TObject*)
{
    // Passes the reset on to the marker model.
    FInputs->ResetToDefaults();
}

void TForm1::ProfileClick(TObject* Sender)
{
    // A sender that is not a QAction carries no entry name, so it is ignored.
    auto* entry = qobject_cast<QAction*>(Sender);
    if (!entry)
        return;
    // The profile is found by the entry's object name; an entry that names no profile does
    // nothing.
    const PresetProfile* profile = FindProfileByMenuEntry(entry->objectName().toStdString());
    if (!profile)
        return;
    // The caption as the menu shows it now, automatic accelerator included; the profile strips it.
    ChooseProfile(*FInputs, *profile, entry->text().toStdString(), [this](std::string_view command) {
        // A command the profile asks to follow is triggered through its menu entry, found by name.
        // A name with no entry does nothing.
        if (QAction* follow = MenuEntries.value(
                QString::fromUtf8(command.data(), static_cast<qsizetype>(command.size()))))
            follow->trigger();
    });
}

void TForm1::DocumentClick(TObject* Sender)
{
    auto* entry = qobject_cast<QAction*>(Sender);
    if (!entry)
        return;
    // An entry with no table row opens nothing. The address is read as Latin-1, byte for byte.
    if (const ReferenceDocument* document = FindReferenceDocument(entry->objectName()))
        OpenDocument(QString::fromLatin1(document->Address));
}

void TForm1::Aide1Click(TObject*)
{
    // The program's own manual, in a window of its own: nothing goes to the desktop or the network.
    ShowHelpWindow(this);
}

void TForm1::Ides1Click(TObject*)
{
    // A missing or failing editor is the desktop's business, as a failed shell request is.
    OpenIdeasFile();
}

void TForm1::Apropos1Click(TObject*)
{
    // A program file whose time cannot be read throws the date error, which the error report shows.
    ShowInformationDialog(AboutTextForFile(ProgramFile, QLocale()));
}

// ---- Start-up ------------------------------------------------------------------------------------

std::unique_ptr<TForm1> CreateMainWindow()
{
    // Runs the font set-up wait, then the substitutes, then the application font, all before the
    // window's first widget asks for a font.
    AwaitFontSetUp();
    DeclareFontSubstitutes();
    // Menus and message boxes are windows of their own: they take the window's font from here.
    QApplication::setFont(WindowFont());
    return std::make_unique<TForm1>();
}
