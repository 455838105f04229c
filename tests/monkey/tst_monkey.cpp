// A monkey in the main window: seeded random keys and text, pastes, clicks, slider drags, caption
// buttons, the calculator and the menu commands, with every modal box closed as it opens (the
// print preview too, once it shows the report's page), and the manual opened, scrolled, walked by
// its links and closed whenever it shows. After
// every event the input panels, the result panels, the window caption and the shell requests are
// compared with what the events the window handled must have left behind: an edit's text shows
// one number and reads as the value its panel, its lamps and the results were judged by. Every
// 1,000 events the open menus are closed and no other window may be left open. A tenth of each
// seed's events, in runs of 1,000, also walks Qt's accessible tree after every event and while
// every box and context menu is open, reading every object as a screen reader would
// (AccessibleWalk.h). Every report copied to the clipboard is read back and compared with what
// the window shows.
//
// Replay one seed:       SEROLIS_MONKEY_SEED=3 test_monkey
// Events per seed:       SEROLIS_MONKEY_EVENTS=5000
// Look at the open windows after each event (the rest is checked after every event anyway):
//                        SEROLIS_MONKEY_CHECK_EVERY=1
// Print every event:     SEROLIS_MONKEY_TRACE=1

#include "AccessibleWalk.h"
#include "Application.h"
#include "Calc.h"
#include "ExampleProfiles.h"
#include "FormatSettings.h"
#include "HelpManual.h"
#include "HelpWindow.h"
#include "ProfileReport.h"
#include "ProfileRules.h"
#include "ReferenceDocuments.h"
#include "SerolisApplication.h"
#include "UrlRecorder.h"
#include "WindowProbe.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QWheelEvent>
#include <QWindow>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <random>

namespace {

// ---- Run settings ---------------------------------------------------------------------------------

constexpr unsigned kSeeds[] = {1, 2, 3, 4};
// The same count in the normal and the sanitizer build: 200,000 events over the four seeds (the
// valgrind run sets its own count through SEROLIS_MONKEY_EVENTS).
constexpr int kDefaultEventsPerSeed = 50000;
constexpr int kDefaultCheckEvery = 1000;
// The accessibility share: one run in ten of this many events, a different one in each seed
// (under the sanitizers a run costs about as much again as the events themselves).
constexpr int kAccessibilityRun = 1000;
constexpr int kAccessibilityRuns = 10;
constexpr std::size_t kEventsShownOnFailure = 30;
constexpr int kStallSeconds = 60;
constexpr int kQuitGraceMs = 5000;
// How long the manual's window may take to get the keyboard once it shows.
constexpr int kManualFocusMs = 2000;

// Exit codes of the message loop that the monkey itself asks for.
constexpr int kLoopDone = 100;
constexpr int kLoopFailed = 101;
constexpr int kLoopDidNotQuit = 102;

int EnvInt(const char* name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok ? value : fallback;
}

// Odd-one-out seeds run in the C locale (decimal point, comma between digit groups); the others
// in French (decimal comma, narrow no-break space between digit groups).
bool RunsInCLocale(unsigned seed)
{
    return seed % 4 == 3;
}

// Even seeds find the ideas file already there, odd seeds do not; "Boîte à Idées" writes it in
// neither case (the monkey's desktop has no text editor: nothing starts and nothing is shown).
bool IdeasFileExists(unsigned seed)
{
    return seed % 2 == 0;
}

// ---- What the window must show ------------------------------------------------------------------------

constexpr TColor kCaptionAtStart = clBlue;
constexpr TColor kNormal = 0xFF000002u; // the active-title-bar colour
constexpr TColor kHigh = 0x0000FFu;     // red
constexpr TColor kLow = 0x0080FFu;      // orange
constexpr TColor kVeryLow = 0x000000u;  // black

const QString kFindingAtStart = QStringLiteral("Dgic");
const QString kActionAtStart = QStringLiteral("CAT");

struct TSeparators {
    QChar Decimal;
    QChar Thousands;
};

// The number an edit's text reads as. The text is cleaned up first: spaces trimmed at both ends,
// digit-group separators dropped, "." and "," standing for the decimal separator when neither
// separator is that character, and every character but signs, digits and separators dropped;
// what is left converts as an optional sign and digits with at most one decimal separator. A text
// that does not convert holds 0, and so does a text without a digit.
long double ReadsAs(const QString& text, TSeparators separators)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin] == u' ')
        ++begin;
    while (end > begin && text[end - 1] == u' ')
        --end;
    QString s = text.mid(begin, end - begin);
    if (separators.Decimal != separators.Thousands)
        s.remove(separators.Thousands);
    for (const QChar point : {QChar(u'.'), QChar(u',')})
        if (separators.Decimal != point && separators.Thousands != point)
            s.replace(point, separators.Decimal);

    std::string number;
    bool negative = false;
    bool signAllowed = true;
    bool decimalSeen = false;
    int digits = 0;
    for (const QChar c : s) {
        const bool digit = c >= u'0' && c <= u'9';
        const bool sign = c == u'+' || c == u'-';
        if (!digit && !sign && c != separators.Decimal && c != separators.Thousands)
            continue; // dropped by the clean-up
        if (sign && signAllowed) {
            negative = c == u'-';
        } else if (digit) {
            number += static_cast<char>(c.unicode());
            ++digits;
        } else if (c == separators.Decimal && !decimalSeen) {
            number += '.';
            decimalSeen = true;
        } else {
            return 0; // a second sign or separator: the text does not convert
        }
        signAllowed = false;
    }
    if (digits == 0)
        return 0;
    long double value = 0;
    const auto [last, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (error != std::errc() || last != number.data() + number.size())
        return 0;
    return negative ? -value : value;
}

// Where a value puts its slider: the value times the scale, to the nearest integer with halves to
// the even neighbour, limited to the slider's range.
int SliderPositionFor(long double value, int scale, int min, int max)
{
    const long double x = value * scale;
    if (!(x > min))
        return min;
    if (x >= max)
        return max;
    return std::clamp(static_cast<int>(std::nearbyint(x)), min, max);
}

// What is wrong with an edit's text as a number shown to its reader, or nothing: it may hold
// blanks at both ends, a leading sign, digits with digit-group separators, and one decimal
// separator followed by at most the edit's two decimals. Anything else (an exponent mark,
// letters, digits of other scripts, a third decimal that leaving the edit would round away) shows
// a number other than the one the edit reads.
QString NotOneNumber(const QString& text, TSeparators separators)
{
    const QString t = text.trimmed();
    int decimals = -1; // none seen
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c >= u'0' && c <= u'9') {
            if (decimals >= 0 && ++decimals > 2)
                return QStringLiteral("a third decimal");
        } else if (c == separators.Decimal && decimals < 0) {
            decimals = 0;
        } else if (c == separators.Thousands && decimals < 0) {
        } else if ((c == u'-' || c == u'+') && i == 0) {
        } else {
            return QStringLiteral("U+%1 at %2").arg(c.unicode(), 4, 16, QLatin1Char('0')).arg(i);
        }
    }
    return {};
}

struct TAlertState {
    TColor Caption = kNormal;
    bool LowBlinks = false;
    bool HighBlinks = false;
};

// An input panel's caption and lamps for the value it was handled with. The thresholds include
// themselves; each test is applied in turn and a later one wins the caption.
TAlertState AlertFor(MarkerKind kind, long double v)
{
    TAlertState a;
    switch (kind) {
    case MarkerKind::triplo:
        if (v < 250.0L) {
            a.Caption = kLow;
            a.LowBlinks = true;
        }
        break;
    case MarkerKind::afp:
        if (v >= 2.5L) {
            a.Caption = kHigh;
            a.HighBlinks = true;
        }
        if (v <= 0.5L) {
            a.Caption = kLow;
            a.LowBlinks = true;
        }
        break;
    case MarkerKind::hcg:
        if (v >= 2.0L) {
            a.Caption = kHigh;
            a.HighBlinks = true;
        }
        if (v <= 0.5L) {
            a.Caption = kLow;
            a.LowBlinks = true;
        }
        if (v <= 0.2L)
            a.Caption = kVeryLow;
        break;
    case MarkerKind::e3:
        if (v >= 2.0L) {
            a.Caption = kHigh;
            a.HighBlinks = true;
        }
        if (v <= 0.2L) {
            a.Caption = kLow;
            a.LowBlinks = true;
        }
        break;
    }
    return a;
}

QString Number(long double v)
{
    return QString::number(static_cast<double>(v), 'g', 17);
}

QString Color(TColor c)
{
    return QStringLiteral("0x%1").arg(c, 8, 16, QLatin1Char('0'));
}

QString NameOf(const QObject* object)
{
    if (!object)
        return QStringLiteral("-");
    if (object->objectName().isEmpty())
        return QString::fromLatin1(object->metaObject()->className());
    return object->objectName();
}

QString CodePoints(const QString& text)
{
    QStringList points;
    for (const char32_t c : text.toUcs4())
        points << QStringLiteral("U+%1").arg(static_cast<uint>(c), 4, 16, QLatin1Char('0')).toUpper();
    return points.join(u' ');
}

// ---- The monkey -------------------------------------------------------------------------------------------

struct TInput {
    MarkerKind Kind;
    TCalcEdit* Edit;
    TTrackBar* Slider;
    TCaptionPanel* Panel;
    TLED* Low;
    TLED* High; // nullptr for the denominator
    int Scale;
    int StartPosition;
};

// An entry the user makes into an edit whose calculator is closed: the text before it and the
// selection the entry replaces.
struct TEntry {
    QPointer<TCalcEdit> Edit;
    QString Before;
    int Start = 0;
    int Length = 0;
};

struct TResult {
    FindingCategory Category;
    QString Panel;
    std::function<QString()> Finding;
    TLinkLabel* Action;
    TLED* Led;
};

// clang-format off
enum class TEventKind {
    Digit, Separator, Unicode, LongNumber, TypedValue, UnreadableText, Calculation, CalculatorChar, Paste, NavigationKey,
    AltDown, ControlKey, MenuKey,
    Click, Move, Wheel, SliderDrag, CaptionButton, EditButton, CalculatorKey, FocusEdit, MenuCommand, Settle,
    Manual,
};
// clang-format on

const char* KindName(TEventKind kind)
{
    switch (kind) {
    case TEventKind::Digit: return "digit";
    case TEventKind::Separator: return "separator";
    case TEventKind::Unicode: return "unicode text";
    case TEventKind::LongNumber: return "long number";
    case TEventKind::TypedValue: return "typed value";
    case TEventKind::UnreadableText: return "unreadable text";
    case TEventKind::Calculation: return "calculation";
    case TEventKind::CalculatorChar: return "calculator character";
    case TEventKind::Paste: return "paste";
    case TEventKind::NavigationKey: return "navigation key";
    case TEventKind::AltDown: return "Alt+Down";
    case TEventKind::ControlKey: return "control key";
    case TEventKind::MenuKey: return "menu key";
    case TEventKind::Click: return "click";
    case TEventKind::Move: return "pointer move";
    case TEventKind::Wheel: return "wheel";
    case TEventKind::SliderDrag: return "slider drag";
    case TEventKind::CaptionButton: return "caption button";
    case TEventKind::EditButton: return "edit button";
    case TEventKind::CalculatorKey: return "calculator key";
    case TEventKind::FocusEdit: return "click into an edit";
    case TEventKind::MenuCommand: return "menu command";
    case TEventKind::Settle: return "closing key";
    case TEventKind::Manual: return "manual";
    }
    return "?";
}

// The share of each kind of event, per mille.
// clang-format off
const std::pair<TEventKind, int> kEventMix[] = {
    {TEventKind::Digit, 230},        {TEventKind::Separator, 60},     {TEventKind::Unicode, 60},
    {TEventKind::LongNumber, 1},     {TEventKind::TypedValue, 8},     {TEventKind::UnreadableText, 1},
    {TEventKind::Calculation, 4},    {TEventKind::CalculatorChar, 40}, {TEventKind::Paste, 15},
    {TEventKind::NavigationKey, 150},
    {TEventKind::AltDown, 30},       {TEventKind::ControlKey, 20},    {TEventKind::MenuKey, 10},
    {TEventKind::Click, 100},        {TEventKind::Move, 40},          {TEventKind::Wheel, 10},
    {TEventKind::SliderDrag, 60},    {TEventKind::CaptionButton, 30}, {TEventKind::EditButton, 25},
    {TEventKind::CalculatorKey, 50}, {TEventKind::FocusEdit, 60},     {TEventKind::MenuCommand, 21},
    {TEventKind::Manual, 2},
};
// clang-format on

class TMonkey : public QObject
{
public:
    TMonkey(TForm1& form, unsigned seed, int events, int checkEvery, bool trace, TSeparators separators,
            const QUrl& ideasFile);
    ~TMonkey() override;

    // Runs every event; returns the failure, or an empty text.
    QString Run();

    QString Summary() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // ---- Driving
    void Drive();
    void OneEvent();
    void Log(const QString& what);
    void Fail(const QString& why);
    // A number from 0 to count - 1.
    int Pick(std::size_t count) { return std::uniform_int_distribution<int>(0, static_cast<int>(count) - 1)(FRandom); }
    bool Chance(int perMille) { return Pick(1000) < perMille; }
    TEventKind PickKind();

    // ---- Events
    // The edit an entry made now goes to, with its text and selection; none when the keyboard is
    // elsewhere, a menu or box is open or the calculator is.
    std::optional<TEntry> EntryTarget() const;
    // After the entry: the edit's text is the one before (the entry refused) or that text with
    // `inserted` in place of the selection; nothing else, in particular nothing written back.
    void CheckEntry(const std::optional<TEntry>& entry, const QString& inserted, const QString& what);
    void TypeText(const QString& text, Qt::Key key = Qt::Key_unknown, Qt::KeyboardModifiers modifiers = {});
    void PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers, const QString& text = QString());
    void ClickAt(QWindow* window, QPoint at, Qt::MouseButton button, bool twice);
    void ClickWidget(QWidget* widget, QPoint at);
    QString RandomUnicode();
    void NavigationKey();
    void ControlKey();
    void MenuKey();
    void RandomClick();
    void RandomMove();
    void RandomWheel();
    void SliderDrag();
    void CaptionButton();
    void EditButton();
    void CalculatorKey();
    void FocusEdit();
    void MenuCommand();
    void CloseMenus();
    TInput* OpenCalculator();
    // Sequences of events: each step is one event of its own, run before any new pick.
    void Plan(std::function<void()> step) { FPlanned.push_back(std::move(step)); }
    void Plan(const QString& keys);
    void PlanFocusEdit(std::size_t input);
    void TypedValue();
    void PasteText();
    void UnreadableText();
    void Calculation();

    // ---- The manual: whenever its window shows, a block of steps scrolls it, walks and opens its
    // links, asks for it again, and closes it
    void OpenManual();
    void PlanManual(THelpWindow* help);
    void ManualKey(Qt::Key key, Qt::KeyboardModifiers modifiers = {});
    void ManualAgain();
    void CloseManual();
    QPointer<THelpWindow> FManual;
    bool FManualOpen = false;

    // ---- Boxes and context menus
    void AnswerBox(QMessageBox* box);
    void UseContextMenu(QMenu* menu);

    // ---- The report, copied and printed
    void CheckReport();
    void AnswerPrintPreview(QPrintPreviewDialog* dialog);
    int FReportsChecked = 0;
    int FPrintPreviews = 0;

    // ---- What the window must show
    void Handled(MarkerKind kind);
    QString Check(bool menusClosed);
    QString CheckWindows(bool menusClosed);
    QString CheckInputs();
    QString CheckResults();
    QString CheckShellRequests();
    QString Explain(const QString& problems) const;

    TForm1& F;
    const unsigned FSeed;
    const int FEvents;
    const int FCheckEvery;
    const bool FTrace;
    const TSeparators FSeparators;
    const QUrl FIdeasFile;
    std::mt19937 FRandom;
    TUrlRecorder FUrls{{QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("file"), QStringLiteral("ftp"),
                        QStringLiteral("mailto")}};
    std::vector<TInput> FInputs;
    std::vector<TResult> FResults;
    QStringList FMenuEntries; // sorted, so that a seed always picks the same entries

    int FIndex = 0;
    int FNextCheck = 0;
    QString FFailure;
    bool FQuitRequested = false;
    int FQuits = 0;
    std::deque<QString> FLastEvents;
    std::deque<std::function<void()>> FPlanned;
    std::map<QString, int> FKindCounts;
    std::map<QString, int> FBoxCounts;
    // The accessibility share: on for the run under way, and what it has read.
    TAccessibleWalk FWalk{F};
    bool FAccessible = false;
    int FWalks = 0;
    qint64 FAccessibleObjects = 0;
    void WalkAccessibleTree(const QString& when);
    int FContextMenus = 0;
    int FHandlings = 0;
    int FShellRequests = 0;
    qint64 FElapsedMs = 0;

    // The oracle: the value each marker was last handled with, the four values the last
    // interpretation saw, and the window caption.
    std::array<std::optional<long double>, kMarkerCount> FHandledWith;
    int FPastes = 0;
    std::optional<ProfileInputs> FInterpreted;
    QString FExpectedTitle = kFormCaption;
};

TMonkey::TMonkey(TForm1& form, unsigned seed, int events, int checkEvery, bool trace, TSeparators separators,
                 const QUrl& ideasFile)
    : F(form)
    , FSeed(seed)
    , FEvents(events)
    , FCheckEvery(std::max(1, checkEvery))
    , FTrace(trace)
    , FSeparators(separators)
    , FIdeasFile(ideasFile)
    , FRandom(seed)
    , FNextCheck(FCheckEvery)
{
    FInputs = {
        {MarkerKind::triplo, F.edit_triplo, F.Track_triplo, F.panel_triplo, F.led_triplo, nullptr, 1, 500},
        {MarkerKind::afp, F.edit_afp, F.Track_afp, F.panel_afp, F.led_afp1, F.led_afp, 10, 10},
        {MarkerKind::hcg, F.edit_hcg, F.Track_hcg, F.panel_hcg, F.led_hcg1, F.led_hcg, 10, 10},
        {MarkerKind::e3, F.edit_E3, F.Track_E3, F.panel_E3, F.led_e31, F.led_e3, 10, 10},
    };
    FResults = {
        {FindingCategory::fauxpo, F.panel_fauxpo->objectName(), [this] { return F.label_fauxpo->Caption(); },
         F.cat_fauxpo, F.led_fauxpo},
        {FindingCategory::chromo, F.panel_chromo->objectName(), [this] { return F.label_chromo->Caption(); },
         F.cat_chromo, F.led_chromo},
        {FindingCategory::malfo, F.panel_malfo->objectName(), [this] { return F.label_malfo->Caption(); }, F.cat_malfo,
         F.led_malfo},
        {FindingCategory::patho, F.panel_patho->objectName(), [this] { return F.label_patho->Caption(); }, F.cat_patho,
         F.led_patho},
    };

    for (TInput& input : FInputs) {
        // Keys typed into the calculator show pressed for a moment; the monkey does not wait.
        input.Edit->Calculator()->CalcPanel()->SetKeyPressPauseMs(0);
        // The desktop never gives the keyboard to a window that asks not to take it, and the
        // drop-down is such a window: the edit keeps the focus while the calculator is open. The
        // offscreen platform activates every window it shows except tooltips, so the calculator's
        // platform window (not the widget) is declared a tooltip there. Run on xcb, the monkey
        // takes the same course event for event.
        if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
            QWidget* calculator = input.Edit->Calculator();
            calculator->winId();
            QWindow* window = calculator->windowHandle();
            window->setFlags((window->flags() & ~Qt::WindowType_Mask) | Qt::ToolTip);
        }
        // Watch the edit's change event: after the window's handler has run (nested runs
        // included), the marker has been handled with the value its edit now reads as.
        TNotifyEvent handler = input.Edit->OnChange;
        const MarkerKind kind = input.Kind;
        input.Edit->OnChange = [this, handler, kind](TObject* sender) {
            Fire(handler, sender);
            Handled(kind);
        };
    }

    for (auto it = F.MenuEntries.cbegin(); it != F.MenuEntries.cend(); ++it)
        FMenuEntries << it.key();
    FMenuEntries.sort();
    // Observed after the window's own handlers, which were connected first.
    const QStringList profiles{
        "Spina1", "T21", "RCIUT18T131", "HTARCIU1", "MFIURCIUMAPTRIPLOIDIEGG1", "MFIU1", "RCIUT18T13TRIPLOIDIE1",
        "SLO1"};
    for (const QString& name : profiles) {
        QAction* entry = F.MenuEntries.value(name);
        connect(entry, &QAction::triggered, this,
                [this, entry] { FExpectedTitle = QString(entry->text()).remove(u'&'); });
    }
    connect(F.MenuEntries.value(QStringLiteral("InitialiserlesMoM1")), &QAction::triggered, this,
            [this] { FExpectedTitle = QStringLiteral("MoM"); });
    connect(F.MenuEntries.value(QStringLiteral("Quitter1")), &QAction::triggered, this,
            [this] { FQuitRequested = true; });
    connect(F.MenuEntries.value(QStringLiteral("Copierlecompterendu1")), &QAction::triggered, this,
            [this] { CheckReport(); });

    qApp->installEventFilter(this);
}

TMonkey::~TMonkey()
{
    qApp->removeEventFilter(this);
}

void TMonkey::Handled(MarkerKind kind)
{
    const TInput& input = FInputs[Index(kind)];
    ++FHandlings;
    FHandledWith[Index(kind)] = ReadsAs(input.Edit->text(), FSeparators);
    ProfileInputs seen;
    for (const TInput& each : FInputs)
        seen[each.Kind] = ReadsAs(each.Edit->text(), FSeparators);
    FInterpreted = seen;
}

// ---- Driving ------------------------------------------------------------------------------------------------

QString TMonkey::Run()
{
    QElapsedTimer clock;
    clock.start();

    // A monkey that stops making progress (a box nobody closes, a handler that never returns)
    // says where it was before the test's time-out ends it.
    int lastIndex = -1;
    QElapsedTimer stalled;
    stalled.start();
    QTimer watchdog;
    watchdog.setInterval(1000);
    connect(&watchdog, &QTimer::timeout, this, [&] {
        if (FIndex != lastIndex) {
            lastIndex = FIndex;
            stalled.restart();
        } else if (stalled.elapsed() > kStallSeconds * 1000) {
            qFatal("%s", qPrintable(Explain(QStringLiteral("no progress for %1 s").arg(kStallSeconds))));
        }
    });
    watchdog.start();

    // The monkey runs inside the message loop, so that "Quitter" can end it; after every quit the
    // loop is started again on the same window and the monkey goes on.
    QTimer quitGrace;
    quitGrace.setSingleShot(true);
    connect(&quitGrace, &QTimer::timeout, this, [] { QCoreApplication::exit(kLoopDidNotQuit); });
    while (FFailure.isEmpty() && FIndex < FEvents) {
        FQuitRequested = false;
        QTimer::singleShot(0, this, [this, &quitGrace] {
            Drive();
            if (FQuitRequested)
                quitGrace.start(kQuitGraceMs);
        });
        const int code = QCoreApplication::exec();
        quitGrace.stop();
        if (code == kLoopDone || code == kLoopFailed)
            break;
        if (code == kLoopDidNotQuit)
            Fail(QStringLiteral("\"Quitter\" was chosen but the message loop went on"));
        else if (code != 0)
            Fail(QStringLiteral("the message loop ended with code %1").arg(code));
        else if (!FQuitRequested)
            Fail(QStringLiteral("the message loop ended without \"Quitter\""));
        else
            ++FQuits;
    }
    FElapsedMs = clock.elapsed();
    return FFailure;
}

void TMonkey::Drive()
{
    while (FIndex < FEvents) {
        const bool accessible = (FIndex / kAccessibilityRun) % kAccessibilityRuns
                                == static_cast<int>(FSeed % kAccessibilityRuns);
        if (accessible != FAccessible) {
            FAccessible = accessible;
            QAccessible::setActive(accessible);
            Log(QStringLiteral("accessibility share %1")
                    .arg(accessible ? QStringLiteral("on") : QStringLiteral("off")));
        }
        OneEvent();
        ++FIndex;
        // Everything is checked after every event; every so many events the open menus are
        // closed first, and then none may stay open either.
        if (FFailure.isEmpty()) {
            const bool closeMenus = FIndex >= FNextCheck || FIndex == FEvents;
            if (closeMenus) {
                FNextCheck = (FIndex / FCheckEvery + 1) * FCheckEvery;
                CloseMenus();
            }
            const QString problems = Check(closeMenus);
            if (!problems.isEmpty())
                Fail(problems);
        }
        if (!FFailure.isEmpty()) {
            QCoreApplication::exit(kLoopFailed);
            return;
        }
        if (FQuitRequested)
            return; // the program asked the loop to end: let it
    }
    QCoreApplication::exit(kLoopDone);
}

TEventKind TMonkey::PickKind()
{
    int total = 0;
    for (const auto& [kind, share] : kEventMix)
        total += share;
    int r = Pick(total);
    for (const auto& [kind, share] : kEventMix) {
        if (r < share)
            return kind;
        r -= share;
    }
    return TEventKind::Digit;
}

void TMonkey::OneEvent()
{
    // When a box closes, the desktop gives the keyboard back to the main window; the offscreen
    // platform leaves no window active.
    if (!QGuiApplication::focusWindow() && !QApplication::activeModalWidget()) {
        F.activateWindow();
        QCoreApplication::processEvents();
    }
    if (!FPlanned.empty()) {
        const std::function<void()> step = std::move(FPlanned.front());
        FPlanned.pop_front();
        ++FKindCounts[QStringLiteral("planned step")];
        step();
        return;
    }
    const TEventKind kind = PickKind();
    ++FKindCounts[QLatin1String(KindName(kind))];
    static const QString kSeparators = QStringLiteral(",. +-Ee") + QChar(0x202F) + QChar(0x00A0);
    static const QString kCalculatorChars = QStringLiteral("*/%=QRC_qrc\r");
    switch (kind) {
    case TEventKind::Digit: {
        const int d = Pick(10);
        TypeText(QString(QChar(u'0' + d)), static_cast<Qt::Key>(Qt::Key_0 + d));
        break;
    }
    case TEventKind::Separator: TypeText(QString(kSeparators[Pick(kSeparators.size())])); break;
    case TEventKind::Unicode: TypeText(RandomUnicode()); break;
    case TEventKind::LongNumber: {
        // A run of digits long enough to leave the double range behind.
        const int length = Chance(200) ? 300 + Pick(100) : 17 + Pick(40);
        Log(QStringLiteral("long number of %1 digits follows").arg(length));
        QString digits;
        for (int i = 0; i < length; ++i)
            digits += QChar(u'0' + Pick(10));
        Plan(digits);
        break;
    }
    case TEventKind::TypedValue: TypedValue(); break;
    case TEventKind::Paste: PasteText(); break;
    case TEventKind::UnreadableText: UnreadableText(); break;
    case TEventKind::Calculation: Calculation(); break;
    case TEventKind::CalculatorChar: TypeText(QString(kCalculatorChars[Pick(kCalculatorChars.size())])); break;
    case TEventKind::NavigationKey: NavigationKey(); break;
    case TEventKind::AltDown: PressKey(Qt::Key_Down, Qt::AltModifier); break;
    case TEventKind::ControlKey: ControlKey(); break;
    case TEventKind::MenuKey: MenuKey(); break;
    case TEventKind::Click: RandomClick(); break;
    case TEventKind::Move: RandomMove(); break;
    case TEventKind::Wheel: RandomWheel(); break;
    case TEventKind::SliderDrag: SliderDrag(); break;
    case TEventKind::CaptionButton: CaptionButton(); break;
    case TEventKind::EditButton: EditButton(); break;
    case TEventKind::CalculatorKey: CalculatorKey(); break;
    case TEventKind::FocusEdit: FocusEdit(); break;
    case TEventKind::MenuCommand: MenuCommand(); break;
    case TEventKind::Manual: OpenManual(); break;
    case TEventKind::Settle: break;
    }
}

void TMonkey::Log(const QString& what)
{
    const QString line = QStringLiteral("#%1 %2").arg(FIndex).arg(what);
    if (FTrace) // straight to the terminal: the test library keeps only the first messages
        std::fprintf(stderr, "%s\n", qPrintable(line));
    FLastEvents.push_back(line);
    if (FLastEvents.size() > kEventsShownOnFailure)
        FLastEvents.pop_front();
}

void TMonkey::Fail(const QString& why)
{
    if (FFailure.isEmpty())
        FFailure = Explain(why);
}

QString TMonkey::Explain(const QString& problems) const
{
    QString text = QStringLiteral("seed %1 (%2 locale), event #%3: %4\nlast events:\n")
                       .arg(FSeed)
                       .arg(FSeparators.Decimal == u'.' ? QStringLiteral("C") : QStringLiteral("French"))
                       .arg(FIndex)
                       .arg(problems);
    for (const QString& line : FLastEvents)
        text += QStringLiteral("  %1\n").arg(line);
    text += QStringLiteral("window: %1\n").arg(Describe(StateOf(F)));
    text += QStringLiteral("replay: SEROLIS_MONKEY_SEED=%1 (SEROLIS_MONKEY_TRACE=1 prints every event)").arg(FSeed);
    return text;
}

// ---- Events --------------------------------------------------------------------------------------------------

// What a paste of the clipboard puts into an edit when the edit takes it: its first line,
// cleaned up as the edit cleans a paste.
QString PastedText()
{
    QString text = QGuiApplication::clipboard()->text();
    text.truncate(std::min(text.indexOf(u'\r') < 0 ? text.size() : text.indexOf(u'\r'),
                           text.indexOf(u'\n') < 0 ? text.size() : text.indexOf(u'\n')));
    return QString::fromStdU16String(NumberText::PastedNumberText(text.toStdU16String(), Locale::FormatSettings()));
}

// A key press carrying text, delivered where the desktop would deliver it: to an open menu, else
// to the focus widget of the active window.
void TMonkey::TypeText(const QString& text, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    if (key == Qt::Key_unknown && text.size() == 1) {
        const QChar c = text[0];
        if (c >= u'a' && c <= u'z')
            key = static_cast<Qt::Key>(Qt::Key_A + (c.unicode() - u'a'));
        else if (c.unicode() >= 0x20 && !c.isSurrogate())
            key = static_cast<Qt::Key>(c.toUpper().unicode());
    }
    QWidget* focus = QApplication::focusWidget();
    Log(QStringLiteral("text %1 \"%2\" to %3").arg(CodePoints(text), text, NameOf(focus)));
    // One character, or one beyond the basic plane: what a key the edit takes puts in its text.
    const bool one = text.size() == 1 || (text.size() == 2 && text[0].isHighSurrogate());
    std::optional<TEntry> entry;
    QString inserted = text;
    if (one && text[0].unicode() >= 0x20 && !modifiers) {
        entry = EntryTarget();
        if ((text == u"," || text == u".") && text[0] != FSeparators.Thousands)
            inserted = FSeparators.Decimal;
    }
    QTest::sendKeyEvent(QTest::Click, static_cast<QWidget*>(nullptr), key, text, modifiers);
    CheckEntry(entry, inserted, QStringLiteral("the key \"%1\"").arg(CodePoints(text)));
}

std::optional<TEntry> TMonkey::EntryTarget() const
{
    if (QApplication::activePopupWidget() || QApplication::activeModalWidget())
        return std::nullopt;
    auto* edit = qobject_cast<TCalcEdit*>(QApplication::focusWidget());
    if (!edit || edit->PopupVisible())
        return std::nullopt;
    const bool selected = edit->hasSelectedText();
    return TEntry{edit, edit->text(), selected ? edit->selectionStart() : edit->cursorPosition(),
                  selected ? static_cast<int>(edit->selectedText().size()) : 0};
}

void TMonkey::CheckEntry(const std::optional<TEntry>& entry, const QString& inserted, const QString& what)
{
    if (!entry || !entry->Edit)
        return;
    const QString after = entry->Edit->text();
    QString entered = entry->Before;
    entered.replace(entry->Start, entry->Length, inserted);
    if (after != entry->Before && after != entered)
        Fail(QStringLiteral("%1 into %2 turned \"%3\" into \"%4\" (%5); the entry gives \"%6\"")
                 .arg(what, entry->Edit->objectName(), entry->Before, after, CodePoints(after), entered));
}

void TMonkey::PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers, const QString& text)
{
    QWidget* focus = QApplication::activePopupWidget();
    if (!focus)
        focus = QApplication::focusWidget();
    Log(QStringLiteral("key %1 to %2").arg(QKeySequence(QKeyCombination(modifiers, key)).toString(), NameOf(focus)));
    const bool paste = (key == Qt::Key_V && modifiers == Qt::ControlModifier)
                       || (key == Qt::Key_Insert && modifiers == Qt::ShiftModifier);
    const std::optional<TEntry> entry = paste ? EntryTarget() : std::nullopt;
    const QString pasted = paste ? PastedText() : QString();
    QTest::sendKeyEvent(QTest::Click, static_cast<QWidget*>(nullptr), key, text, modifiers);
    CheckEntry(entry, pasted, QStringLiteral("a paste"));
}

QString TMonkey::RandomUnicode()
{
    QString text;
    const int count = Chance(800) ? 1 : 2 + Pick(3);
    for (int i = 0; i < count; ++i) {
        char32_t c = 0;
        switch (Pick(6)) {
        case 0: c = 0x20 + Pick(0x60); break;            // ASCII
        case 1: c = 0xA0 + Pick(0x60); break;            // the rest of Latin-1
        case 2: c = 1 + Pick(0x1F); break;               // control characters
        case 3: c = 0x100 + Pick(0xD800 - 0x100); break; // the rest of the basic plane
        case 4: c = 0xE000 + Pick(0x10000 - 0xE000); break;
        default: c = 0x10000 + Pick(0x110000 - 0x10000); break; // astral: two UTF-16 units
        }
        text += QString::fromUcs4(&c, 1);
    }
    return text;
}

void TMonkey::NavigationKey()
{
    static const Qt::Key keys[] = {Qt::Key_Tab,    Qt::Key_Backtab, Qt::Key_Left,  Qt::Key_Right,     Qt::Key_Up,
                                   Qt::Key_Down,   Qt::Key_Home,    Qt::Key_End,   Qt::Key_PageUp,    Qt::Key_PageDown,
                                   Qt::Key_Escape, Qt::Key_Return,  Qt::Key_Enter, Qt::Key_Backspace, Qt::Key_Delete,
                                   Qt::Key_Tab,    Qt::Key_F1};
    const Qt::Key key = keys[Pick(std::size(keys))];
    Qt::KeyboardModifiers modifiers;
    if (Chance(150))
        modifiers |= Qt::ShiftModifier;
    if (Chance(40))
        modifiers |= Qt::ControlModifier;
    QString text;
    if (key == Qt::Key_Tab)
        text = QStringLiteral("\t");
    else if (key == Qt::Key_Return || key == Qt::Key_Enter)
        text = (modifiers & Qt::ControlModifier) ? QStringLiteral("\n") : QStringLiteral("\r");
    else if (key == Qt::Key_Escape)
        text = QString(QChar(0x1B));
    else if (key == Qt::Key_Backspace)
        text = QString(QChar(0x08));
    else if (key == Qt::Key_Delete)
        text = QString(QChar(0x7F));
    PressKey(key, modifiers, modifiers & Qt::ControlModifier ? QString() : text);
}

void TMonkey::ControlKey()
{
    // Select all, undo, redo, the clipboard, line feed, the ideas file, a panel's default value,
    // the report printed (and, with Shift, copied: Ctrl+Shift+C) and, rarely, quit.
    static const std::pair<Qt::Key, const char*> keys[] = {
        {Qt::Key_A, "a"}, {Qt::Key_Z, "z"}, {Qt::Key_Y, "y"},       {Qt::Key_C, "c"},
        {Qt::Key_X, "x"}, {Qt::Key_V, "v"}, {Qt::Key_Return, "\n"}, {Qt::Key_I, "i"},
        {Qt::Key_0, "0"}, {Qt::Key_Q, "q"}, {Qt::Key_P, "p"},
    };
    int i = Pick(std::size(keys));
    if (keys[i].first == Qt::Key_Q && !Chance(250))
        i = 0;
    Qt::KeyboardModifiers modifiers = Qt::ControlModifier;
    if (keys[i].first == Qt::Key_C && Chance(500))
        modifiers |= Qt::ShiftModifier;
    PressKey(keys[i].first, modifiers, QString::fromLatin1(keys[i].second));
}

void TMonkey::MenuKey()
{
    // The menu bar's accelerators, Alt alone (keyboard navigation of the bar) and F10.
    switch (Pick(3)) {
    case 0: {
        static const QString letters = QStringLiteral("FPBA?IQ");
        const QChar c = letters[Pick(letters.size())];
        PressKey(static_cast<Qt::Key>(c.unicode()), Qt::AltModifier, QString(c.toLower()));
        break;
    }
    case 1: {
        // Alt pressed and released alone puts the menu bar in keyboard navigation.
        QWindow* window = QGuiApplication::focusWindow();
        if (!window || QApplication::activePopupWidget())
            return;
        Log(QStringLiteral("Alt alone"));
        QTest::simulateEvent(window, true, Qt::Key_Alt, Qt::AltModifier, QString(), false);
        QTest::simulateEvent(window, false, Qt::Key_Alt, Qt::NoModifier, QString(), false);
        break;
    }
    default: PressKey(Qt::Key_F10, Qt::NoModifier); break;
    }
}

void TMonkey::ClickAt(QWindow* window, QPoint at, Qt::MouseButton button, bool twice)
{
    if (twice)
        QTest::mouseDClick(window, button, {}, at);
    else
        QTest::mouseClick(window, button, {}, at);
}

// A left click on a widget of the main window, at a point of it.
void TMonkey::ClickWidget(QWidget* widget, QPoint at)
{
    QWidget* top = widget->window();
    const QPoint p = widget->mapTo(top, at);
    Log(QStringLiteral("click %1 at (%2,%3)").arg(NameOf(widget)).arg(p.x()).arg(p.y()));
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, p);
}

void TMonkey::RandomClick()
{
    // Where the pointer is: mostly the main window; an open menu or calculator now and then.
    QWidget* target = &F;
    if (QWidget* popup = QApplication::activePopupWidget(); popup && Chance(600))
        target = popup;
    else if (Chance(300))
        for (const TInput& input : FInputs)
            if (input.Edit->Calculator()->isVisible())
                target = input.Edit->Calculator();
    const QPoint at(Pick(target->width()), Pick(target->height()));
    const Qt::MouseButton button = Chance(100) ? Qt::RightButton : Chance(30) ? Qt::MiddleButton : Qt::LeftButton;
    const bool twice = Chance(50);
    QWidget* under = target->childAt(at);
    Log(QStringLiteral("%1click %2 at (%3,%4) of %5 on %6")
            .arg(twice ? QStringLiteral("double ") : QString())
            .arg(button == Qt::LeftButton    ? QStringLiteral("left")
                 : button == Qt::RightButton ? QStringLiteral("right")
                                             : QStringLiteral("middle"))
            .arg(at.x())
            .arg(at.y())
            .arg(NameOf(target), NameOf(under)));
    ClickAt(target->windowHandle(), at, button, twice);
}

void TMonkey::RandomMove()
{
    QPoint at(Pick(F.width()), Pick(F.height()));
    if (Chance(300)) // onto the malformations finding, which tracks the pointer
        at = F.label_malfo->mapTo(&F, QPoint(Pick(F.label_malfo->width()), F.label_malfo->height() / 2));
    Log(QStringLiteral("move to (%1,%2)").arg(at.x()).arg(at.y()));
    QTest::mouseMove(F.windowHandle(), at);
}

void TMonkey::RandomWheel()
{
    const TInput& input = FInputs[Pick(kMarkerCount)];
    QWidget* widget = Chance(700) ? static_cast<QWidget*>(input.Slider) : input.Edit;
    const QPointF at(widget->width() / 2.0, widget->height() / 2.0);
    const int delta = Chance(500) ? 120 : -120;
    Log(QStringLiteral("wheel %1 over %2").arg(delta).arg(widget->objectName()));
    QWheelEvent wheel(at, widget->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &wheel);
    QCoreApplication::processEvents();
}

void TMonkey::SliderDrag()
{
    const TInput& input = FInputs[Pick(kMarkerCount)];
    TTrackBar* slider = input.Slider;
    const int y = slider->height() / 2;
    // From the thumb most of the time, else from anywhere on the slider (a page step).
    const int fromX = Chance(750) ? slider->PositionToX(slider->value()) : Pick(slider->width());
    const QPoint from = slider->mapTo(&F, QPoint(fromX, y));
    QPoint to = from;
    const int moves = 1 + Pick(4);
    QWindow* window = F.windowHandle();
    QTest::mousePress(window, Qt::LeftButton, {}, from);
    for (int i = 0; i < moves; ++i) {
        to = slider->mapTo(&F, QPoint(Pick(slider->width() + 40) - 20, y + Pick(21) - 10));
        QTest::mouseMove(window, to);
    }
    QTest::mouseRelease(window, Qt::LeftButton, {}, to);
    Log(QStringLiteral("drag %1 from x=%2 to x=%3 in %4 moves: position %5")
            .arg(slider->objectName())
            .arg(from.x())
            .arg(to.x())
            .arg(moves)
            .arg(slider->value()));
}

void TMonkey::CaptionButton()
{
    const TInput& input = FInputs[Pick(kMarkerCount)];
    const TCapBtnStyle kind = Chance(500) ? capClose : capHelp;
    QWidget* button = input.Panel->Button(kind);
    if (!button || !button->isVisible()) {
        Log(QStringLiteral("caption button of %1 not shown").arg(input.Panel->objectName()));
        return;
    }
    Log(QStringLiteral("caption button %1 of %2")
            .arg(kind == capClose ? QStringLiteral("close") : QStringLiteral("help"), input.Panel->objectName()));
    ClickWidget(button, button->rect().center());
}

void TMonkey::EditButton()
{
    const TInput& input = FInputs[Pick(kMarkerCount)];
    Log(QStringLiteral("button of %1").arg(input.Edit->objectName()));
    ClickWidget(input.Edit->Button(), input.Edit->Button()->rect().center());
}

TInput* TMonkey::OpenCalculator()
{
    for (TInput& input : FInputs)
        if (input.Edit->PopupVisible() && input.Edit->Calculator()->isVisible())
            return &input;
    return nullptr;
}

void TMonkey::CalculatorKey()
{
    TInput* input = OpenCalculator();
    if (!input) {
        // None open: open one with its button first.
        EditButton();
        return;
    }
    TPopupCalculator* calculator = input->Edit->Calculator();
    const QList<TCalcButton*>& keys = calculator->CalcPanel()->Keys();
    TCalcButton* key = keys[Pick(keys.size())];
    const QPoint at = key->mapTo(calculator, key->rect().center());
    Log(QStringLiteral("calculator key \"%1\" (kind %2) of %3 at (%4,%5)")
            .arg(key->Caption())
            .arg(static_cast<int>(key->Kind()))
            .arg(input->Edit->objectName())
            .arg(at.x())
            .arg(at.y()));
    QTest::mouseClick(calculator->windowHandle(), Qt::LeftButton, {}, at);
}

void TMonkey::FocusEdit()
{
    TCalcEdit* edit = FInputs[Pick(kMarkerCount)].Edit;
    const int textWidth = std::max(1, edit->width() - edit->ButtonWidth() - 8);
    ClickWidget(edit, QPoint(3 + Pick(textWidth), edit->height() / 2));
}

void TMonkey::Plan(const QString& keys)
{
    for (const QChar c : keys) {
        if (c == u'\b')
            Plan([this] { PressKey(Qt::Key_Backspace, Qt::NoModifier, QString(QChar(0x08))); });
        else if (c == u'\t')
            Plan([this] { PressKey(Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t")); });
        else if (c == u'\r')
            Plan([this] { PressKey(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r")); });
        else if (c == u'\x1b')
            Plan([this] { PressKey(Qt::Key_Escape, Qt::NoModifier, QString(QChar(0x1B))); });
        else if (c == u'\x02') // Home
            Plan([this] { PressKey(Qt::Key_Home, Qt::NoModifier); });
        else if (c == u'\x03') // End
            Plan([this] { PressKey(Qt::Key_End, Qt::NoModifier); });
        else if (c == u'\x01') // select all
            Plan([this] { PressKey(Qt::Key_A, Qt::ControlModifier, QStringLiteral("a")); });
        else if (c == u'\x04') // the calculator
            Plan([this] { PressKey(Qt::Key_Down, Qt::AltModifier); });
        else
            Plan([this, c] { TypeText(QString(c)); });
    }
}

void TMonkey::PlanFocusEdit(std::size_t input)
{
    Plan([this, input] {
        TCalcEdit* edit = FInputs[input].Edit;
        ClickWidget(edit, QPoint(3 + Pick(std::max(1, edit->width() - 30)), edit->height() / 2));
    });
}

// A whole value typed over an edit's text: the thresholds and their neighbours, values off the
// slider's grid or beyond its range, a sign, and keys the edit refuses (an exponent mark, a
// third decimal); then, mostly, the focus moves on.
void TMonkey::TypedValue()
{
    static const QStringList values{"249", "250", "251", "0,2", "0,19", "0,21", "0,5", "0,49", "0,51", "2", "1,99",
                                    "2,01", "2,5", "2,49", "2,51", "0,14", "1,25", "1,26", "4", "3,5", "3,6", "5000",
                                    "5001", "1000", "1234,5", "0", "00", "-1", "-0,3", "1E3", "1,25E3", "0,2E9", ".5",
                                    "5.", "99999999999999999999", "700", "1",
                                    // The exponent mark refused, these would hold a third decimal, refused too.
                                    "1,99E9", "2,49E9", "0,20E1", "0,49E9", "2,495", "0,145"};
    QString value = values[Pick(values.size())];
    if (Chance(700)) // mostly with the locale's decimal separator; else as written
        value.replace(u',', FSeparators.Decimal);
    Log(QStringLiteral("typed value \"%1\" follows").arg(value));
    PlanFocusEdit(Pick(kMarkerCount));
    Plan(QStringLiteral("\x01") + value);
    switch (Pick(4)) {
    case 0: Plan(QStringLiteral("\t")); break;
    case 1: Plan(QStringLiteral("\r")); break;
    case 2: PlanFocusEdit(Pick(kMarkerCount)); break;
    default: break;
    }
}

// A text put on the clipboard and pasted with Ctrl+V wherever the keyboard is: numbers as other
// programs write them, with either decimal mark, digit groups of all kinds, more decimals than the
// edit keeps, an exponent, digits of other scripts, words.
void TMonkey::PasteText()
{
    const QString d = FSeparators.Decimal;
    const QString g = FSeparators.Thousands;
    const QStringList texts{"2" + d + "46",
                            "2.46",
                            "2,46",
                            "0" + d + "14",
                            " 0" + d + "5 ",
                            "5 000",
                            QString::fromUtf16(u"5\u00A0000"),
                            "12" + g + "000",
                            "1" + g + "234" + d + "5",
                            "1.2.3",
                            "1.234,5",
                            "1,234.5",
                            "2" + d + "495",
                            "1E3",
                            "2" + d + "5e1",
                            "-1",
                            "+3",
                            "-",
                            d,
                            "50 00",
                            QString::fromUtf16(u"\u0661\u0662"),
                            QString::fromUtf16(u"\uFF11"),
                            "abc",
                            "12\n34",
                            "\t700\t",
                            "",
                            "99999999999999999",
                            "249",
                            "250",
                            "0" + d + "2",
                            "0" + d + "21",
                            "3" + d + "5",
                            QString::number(Pick(100000)),
                            QString::number(Pick(1000)) + d + QString::number(Pick(100)),
                            RandomUnicode()};
    const QString text = texts[Pick(texts.size())];
    ++FPastes;
    Log(QStringLiteral("clipboard \"%1\" (%2)").arg(text, CodePoints(text)));
    QGuiApplication::clipboard()->setText(text);
    if (Chance(200))
        PressKey(Qt::Key_Insert, Qt::ShiftModifier);
    else
        PressKey(Qt::Key_V, Qt::ControlModifier, QStringLiteral("v"));
}

// A sign whose digits are deleted leaves a text that reads as no number, which holds 0; it stays
// when the slider already stands where 0 puts it (the denominator's 1, a MoM slider's 0).
// Leaving the edit then reports the conversion error and keeps the focus in the edit.
void TMonkey::UnreadableText()
{
    const std::size_t input = Pick(kMarkerCount);
    Log(QStringLiteral("unreadable text follows"));
    PlanFocusEdit(input);
    if (FInputs[input].Kind == MarkerKind::triplo)
        Plan(QStringLiteral("\x01"
                            "1\x02+\x03\b\t"));
    else
        Plan(QStringLiteral("\x01"
                            "00")
             + FSeparators.Decimal + QStringLiteral("01\x02+\x03\b\b\b\b\t"));
}

// The calculator opened from the keyboard and fed a short calculation.
void TMonkey::Calculation()
{
    static const QStringList calculations{"*4\r",    "2+3*4=",   "1/0=",    "1/0=C", "200+10%",
                                          "5+=",     "Q\r",      "R\r",     "_\r",   "9999999999999999",
                                          "1/0\x1b", "12\b\b3=", "2,5*2\r", "3-5="};
    QString keys = calculations[Pick(calculations.size())];
    keys.replace(u',', FSeparators.Decimal);
    Log(QStringLiteral("calculation \"%1\" follows").arg(keys));
    PlanFocusEdit(Pick(kMarkerCount));
    Plan(QStringLiteral("\x04") + keys);
}

void TMonkey::MenuCommand()
{
    const QString name = FMenuEntries[Pick(FMenuEntries.size())];
    Log(QStringLiteral("menu command %1").arg(name));
    F.MenuEntries.value(name)->trigger();
}

// An open menu is a legitimate state between events; before the window is checked, Escape closes
// whatever menus are open, as a user would.
void TMonkey::CloseMenus()
{
    for (int i = 0; i < 6 && QApplication::activePopupWidget(); ++i) {
        ++FKindCounts[QLatin1String(KindName(TEventKind::Settle))];
        PressKey(Qt::Key_Escape, Qt::NoModifier, QString(QChar(0x1B)));
    }
}

// ---- The manual -------------------------------------------------------------------------------------------

void TMonkey::OpenManual()
{
    Log(QStringLiteral("menu command Aide1 (the manual)"));
    F.MenuEntries.value(QStringLiteral("Aide1"))->trigger();
}

// Plans, ahead of anything else, the steps that use the manual and close it: up to four keys that
// scroll it or choose and open its links, now and then "Aide" again, then Escape or its button.
void TMonkey::PlanManual(THelpWindow* help)
{
    if (FManualOpen)
        return;
    FManual = help;
    FManualOpen = true;
    ++FKindCounts[QStringLiteral("manual opened")];
    static const Qt::Key keys[] = {Qt::Key_Down, Qt::Key_Up,  Qt::Key_PageDown, Qt::Key_PageUp,  Qt::Key_Space,
                                   Qt::Key_Home, Qt::Key_End, Qt::Key_Tab,      Qt::Key_Backtab, Qt::Key_Return};
    std::vector<std::function<void()>> steps;
    for (int i = 1 + Pick(4); i > 0; --i) {
        const Qt::Key key = keys[Pick(std::size(keys))];
        if (Chance(100))
            steps.push_back([this] { ManualAgain(); });
        steps.push_back([this, key] { ManualKey(key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier); });
    }
    steps.push_back([this] { CloseManual(); });
    FPlanned.insert(FPlanned.begin(), steps.begin(), steps.end());
}

// The link a cursor has chosen (its selection lies in the link, whichever way it was made), or an
// empty text.
QString ChosenLink(const QTextCursor& cursor)
{
    if (!cursor.hasSelection())
        return {};
    QTextCursor inside(cursor.document());
    inside.setPosition(cursor.selectionStart() + 1);
    return inside.charFormat().isAnchor() ? inside.charFormat().anchorHref() : QString();
}

// A key to the manual, where the desktop delivers it: the manual must have the keyboard. The
// scroll keys move the text the way they say, Tab and Shift+Tab choose a link, Return opens the
// chosen link's document through the desktop, as its menu entry does.
void TMonkey::ManualKey(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    if (!FManual || !FManual->isVisible())
        return Log(QStringLiteral("the manual was closed before its key %1").arg(key));
    QTextBrowser* browser = FManual->Browser();
    // The desktop hands the keyboard to a window it has just shown once it has activated it.
    if (!QTest::qWaitFor([browser] { return QApplication::focusWidget() == browser; }, kManualFocusMs))
        return Fail(
            QStringLiteral("the manual is open but the keyboard is at %1").arg(NameOf(QApplication::focusWidget())));
    QScrollBar* bar = browser->verticalScrollBar();
    const int before = bar->value();
    const QString link = ChosenLink(browser->textCursor());
    const qsizetype requests = FUrls.Urls.size();
    PressKey(key, modifiers,
             key == Qt::Key_Space    ? QStringLiteral(" ")
             : key == Qt::Key_Return ? QStringLiteral("\r")
                                     : QString());
    ++FKindCounts[QStringLiteral("manual key")];
    const int after = bar->value();
    QString problem;
    switch (key) {
    case Qt::Key_Down:
    case Qt::Key_PageDown:
    case Qt::Key_Space:
        if (after < before || (before < bar->maximum() && after == before))
            problem = QStringLiteral("did not scroll down");
        break;
    case Qt::Key_Up:
    case Qt::Key_PageUp:
        if (after > before || (before > 0 && after == before))
            problem = QStringLiteral("did not scroll up");
        break;
    case Qt::Key_Home:
        if (after != 0)
            problem = QStringLiteral("did not go to the top");
        break;
    case Qt::Key_End:
        if (after != bar->maximum())
            problem = QStringLiteral("did not go to the end");
        break;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: {
        // A link of the manual is chosen, or past the last one the keyboard goes to the window's
        // button and from there back to the text; it stays in the window.
        const QString chosen = ChosenLink(browser->textCursor());
        if (QApplication::focusWidget() != browser && QApplication::focusWidget() != FManual->CloseButton())
            problem = QStringLiteral("sent the keyboard to %1").arg(NameOf(QApplication::focusWidget()));
        else if (!chosen.isEmpty() && !FindReferenceDocument(LinkedDocumentEntry(QUrl(chosen))))
            problem = QStringLiteral("chose the link \"%1\", which names no document").arg(chosen);
        if (QApplication::focusWidget() != browser)
            browser->setFocus(); // back to the text, as a click into it would
        break;
    }
    case Qt::Key_Return: {
        const ReferenceDocument* document = FindReferenceDocument(LinkedDocumentEntry(QUrl(link)));
        if (link.isEmpty() != !document)
            problem = QStringLiteral("the chosen link \"%1\" names no document").arg(link);
        else if (FUrls.Urls.size() != requests + (document ? 1 : 0))
            problem = QStringLiteral("handed %1 requests to the desktop").arg(FUrls.Urls.size() - requests);
        else if (document && FUrls.Urls.last().toEncoded() != QByteArray(document->Address))
            problem = QStringLiteral("opened %1 for %2").arg(QString::fromUtf8(FUrls.Urls.last().toEncoded()), link);
        if (document)
            ++FKindCounts[QStringLiteral("manual link opened")];
        break;
    }
    default: break;
    }
    if (key != Qt::Key_Return && FUrls.Urls.size() != requests)
        problem += QStringLiteral(" and handed a request to the desktop");
    if (!problem.isEmpty())
        Fail(QStringLiteral("the manual's key %1 (scroll bar from %2 to %3 of %4): %5")
                 .arg(key)
                 .arg(before)
                 .arg(after)
                 .arg(bar->maximum())
                 .arg(problem));
    if (!FManual->isVisible())
        Fail(QStringLiteral("the manual's key %1 closed it").arg(key));
}

// "Aide" while the manual is open brings the same window forward.
void TMonkey::ManualAgain()
{
    if (!FManual || !FManual->isVisible())
        return;
    Log(QStringLiteral("Aide again, the manual open"));
    F.MenuEntries.value(QStringLiteral("Aide1"))->trigger();
    const QPointer<THelpWindow> help = FManual;
    if (F.findChildren<THelpWindow*>().size() != 1 || !help->isVisible()
        || !QTest::qWaitFor([help] { return help && help->isActiveWindow(); }, kManualFocusMs))
        Fail(QStringLiteral("\"Aide\" with the manual open did not bring that one window forward"));
}

void TMonkey::CloseManual()
{
    FManualOpen = false;
    if (!FManual || !FManual->isVisible())
        return Log(QStringLiteral("the manual was closed already"));
    if (Chance(800)) {
        PressKey(Qt::Key_Escape, Qt::NoModifier, QString(QChar(0x1B)));
    } else {
        Log(QStringLiteral("click the manual's button"));
        QTest::mouseClick(FManual->CloseButton(), Qt::LeftButton);
    }
    if (FManual->isVisible())
        Fail(QStringLiteral("the manual stays open after Escape or its button"));
    ++FKindCounts[QStringLiteral("manual closed")];
}

// ---- Boxes and context menus ----------------------------------------------------------------------------

bool TMonkey::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Show)
        return false;
    if (auto* help = qobject_cast<THelpWindow*>(watched)) {
        PlanManual(help);
    } else if (auto* box = qobject_cast<QMessageBox*>(watched)) {
        // Answered as soon as its own loop runs.
        QTimer::singleShot(0, box, [this, box] { AnswerBox(box); });
    } else if (auto* menu = qobject_cast<QMenu*>(watched)) {
        // The edits' context menus run a loop of their own: one of their commands is chosen (or
        // none) and the menu closes. The main menu's menus stay open for the next events.
        if (qobject_cast<QLineEdit*>(menu->parentWidget()))
            QTimer::singleShot(0, menu, [this, menu] { UseContextMenu(menu); });
    } else if (auto* preview = qobject_cast<QPrintPreviewDialog*>(watched)) {
        // Closed from its own loop, once it has been looked at.
        QTimer::singleShot(0, preview, [this, preview] { AnswerPrintPreview(preview); });
    }
    return false;
}

void TMonkey::WalkAccessibleTree(const QString& when)
{
    if (!FAccessible)
        return;
    ++FWalks;
    const QString problems = FWalk.Walk();
    FAccessibleObjects += FWalk.Objects();
    if (!problems.isEmpty())
        Fail(QStringLiteral("%1: %2").arg(when, problems));
}

void TMonkey::AnswerBox(QMessageBox* box)
{
    if (!box->isVisible())
        return;
    // Read while the box is there: its objects go away with it.
    WalkAccessibleTree(QStringLiteral("box \"%1\" open").arg(box->windowTitle()));
    static const QStringList helpTitles{"Triplo test", "AFP", "Bêta-HCG", "U-E3"};
    const QString title = box->windowTitle();
    const QString text = box->text();
    QString kind;
    QAbstractButton* answer = box->buttons().value(0);
    if (box->icon() == QMessageBox::Information && title == kInformationTitle
        && (text == QStringLiteral("Curseurs placés à leurs valeurs par défaut!")
            || text.startsWith(QStringLiteral("Aide à la mémorisation de profils sérologiques")))) {
        kind = text.startsWith(u'C') ? QStringLiteral("reset") : QStringLiteral("about");
    } else if (box->icon() == QMessageBox::Information && helpTitles.contains(title) && text.split(u'\n').size() == 9) {
        kind = QStringLiteral("help");
    } else if (box->icon() == QMessageBox::Critical && title == Application::Title() && text.startsWith(u'\'')
               && text.endsWith(QStringLiteral("' n'est pas une valeur en virgule flottante correcte."))) {
        kind = QStringLiteral("error report");
    } else {
        Fail(QStringLiteral("an unexpected box: title \"%1\", icon %2, text \"%3\"")
                 .arg(title)
                 .arg(static_cast<int>(box->icon()))
                 .arg(text));
        kind = QStringLiteral("unexpected");
    }
    ++FBoxCounts[kind];
    Log(QStringLiteral("  box \"%1\" (%2) answered \"%3\"").arg(title, kind, answer ? answer->text() : QString()));
    if (answer)
        answer->click();
    else
        box->done(0);
}

void TMonkey::UseContextMenu(QMenu* menu)
{
    if (!menu->isVisible())
        return;
    ++FContextMenus;
    WalkAccessibleTree(QStringLiteral("context menu open"));
    QList<QAction*> commands;
    for (QAction* action : menu->actions())
        if (!action->isSeparator() && action->isEnabled())
            commands << action;
    QAction* chosen = Chance(300) || commands.isEmpty() ? nullptr : commands[Pick(commands.size())];
    Log(QStringLiteral("  context menu: %1").arg(chosen ? chosen->text() : QStringLiteral("closed")));
    menu->close();
    if (chosen)
        chosen->trigger();
}

// ---- The report, copied and printed -------------------------------------------------------------------

namespace {

struct TReportNaming {
    QString Name;
    QString Before;
    QString Unit;
};

const TReportNaming kReportNames[] = {
    {QStringLiteral("Triplo-Test"), QStringLiteral("1/"), QString()},
    {QStringLiteral("AFP"), QString(), QStringLiteral(" MoM")},
    {QStringLiteral("Bêta-HCG"), QString(), QStringLiteral(" MoM")},
    {QStringLiteral("Estriol"), QString(), QStringLiteral(" MoM")},
};

QString AlertWordsFor(TColor caption)
{
    switch (caption) {
    case kNormal: return QStringLiteral("normal");
    case kHigh: return QStringLiteral("élevé");
    case kLow: return QStringLiteral("bas");
    case kVeryLow: return QStringLiteral("très bas");
    default: return QStringLiteral("?");
    }
}

} // namespace

// "Copier le compte rendu" has just put the report on the clipboard. By the monkey's own account of
// the window: each value as its edit shows it (its text or its value formatted), reading as the
// value its panel was judged by, with that judgement in words, or said not entered; each result
// panel's finding and action as the rules give them for the values the last interpretation saw;
// the example profile the caption names, and whether the values are still its own; nothing of the
// design texts before the first change.
void TMonkey::CheckReport()
{
    ++FReportsChecked;
    const QString text = QGuiApplication::clipboard()->text();
    const QStringList lines = text.split(u'\n');
    QStringList problems;
    qsizetype at = 0;
    auto next = [&]() { return at < lines.size() ? lines[at++] : QStringLiteral("(no line)"); };
    auto expect = [&](const QString& expected) {
        const QString line = next();
        if (line != expected)
            problems << QStringLiteral("line %1 reads \"%2\", expected \"%3\"").arg(at).arg(line, expected);
    };
    // A line made of `prefix`, a value and `suffix`: the value must be what `input`'s edit shows and
    // read as `value`.
    auto expectValue = [&](const TInput& input, const QString& prefix, const QString& suffix, long double value) {
        const QString line = next();
        if (!line.startsWith(prefix) || !line.endsWith(suffix) || line.size() < prefix.size() + suffix.size()) {
            problems << QStringLiteral("line %1 reads \"%2\", expected \"%3...%4\"").arg(at).arg(line, prefix, suffix);
            return;
        }
        const QString shown = line.mid(prefix.size(), line.size() - prefix.size() - suffix.size());
        if (shown != input.Edit->text() && shown != input.Edit->DisplayText())
            problems << QStringLiteral("line %1 shows \"%2\" for %3, whose edit holds \"%4\" and shows \"%5\"")
                            .arg(at)
                            .arg(shown, input.Edit->objectName(), input.Edit->text(), input.Edit->DisplayText());
        if (ReadsAs(shown, FSeparators) != value)
            problems << QStringLiteral("line %1 shows \"%2\" for %3, judged with %4")
                            .arg(at)
                            .arg(shown, input.Edit->objectName(), Number(value));
    };

    expect(kReportTitle);
    if (!next().startsWith(QStringLiteral("Date : ")))
        problems << QStringLiteral("no date on line 2");
    if (const PresetProfile* profile = FindProfileByCaption(FExpectedTitle.toStdString())) {
        const ProfileInputs preset{profile->N, profile->A, profile->H, profile->E};
        bool presetShown = true;
        for (const TInput& input : FInputs) {
            const long double v = FHandledWith[Index(input.Kind)].value_or(0);
            const long double p = preset[input.Kind];
            const int position = SliderPositionFor(p, input.Scale, input.Slider->Min(), input.Slider->Max());
            presetShown = presetShown && (v == p || v == static_cast<long double>(position) / input.Scale);
        }
        expect(QStringLiteral("Profil d'exemple : ") + FExpectedTitle
               + (presetShown ? QString() : QStringLiteral(" (valeurs modifiées depuis son choix)")));
    }
    QStringList notEntered;
    for (const TInput& input : FInputs)
        if (!FHandledWith[Index(input.Kind)])
            notEntered << kReportNames[Index(input.Kind)].Name;
    if (notEntered.size() == static_cast<qsizetype>(kMarkerCount)) {
        expect(kReportNothingEntered);
    } else {
        expect(QString());
        expect(QStringLiteral("Valeurs"));
        for (const TInput& input : FInputs) {
            const TReportNaming& naming = kReportNames[Index(input.Kind)];
            const std::optional<long double> handled = FHandledWith[Index(input.Kind)];
            if (handled)
                expectValue(input, naming.Name + QStringLiteral(" : ") + naming.Before,
                            naming.Unit + QStringLiteral(", ") + AlertWordsFor(AlertFor(input.Kind, *handled).Caption),
                            *handled);
            else
                expectValue(input, naming.Name + QStringLiteral(" : valeur non saisie, comptée "), naming.Unit, 0);
        }
        expect(QString());
        expect(QStringLiteral("Interprétation"));
        if (!notEntered.isEmpty()) {
            const QString warning = next();
            if (!warning.startsWith(QStringLiteral("Attention : ")))
                problems << QStringLiteral("line %1 reads \"%2\", expected the warning on %3")
                                .arg(at)
                                .arg(warning, notEntered.join(QStringLiteral(", ")));
            for (const QString& name : std::as_const(notEntered))
                if (!warning.contains(name))
                    problems << QStringLiteral("the warning does not name %1").arg(name);
        }
        const ProfileFindings findings = AnalyserProfil(FInterpreted.value_or(ProfileInputs{}));
        for (const FindingCategory category : kAllCategories) {
            const CategoryFinding& f = findings[category];
            const QString finding = QString::fromStdString(f.finding).trimmed();
            const QString action = QString::fromStdString(f.action).trimmed();
            const std::string_view caption = Describe(category).caption;
            expect(QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())) + QStringLiteral(" : ")
                   + (finding.isEmpty() ? QStringLiteral("néant") : finding));
            if (!action.isEmpty())
                expect(QStringLiteral("    Conduite à tenir : ") + action);
        }
    }
    expect(QString());
    expect(kReportNotADiagnosis);
    expect(QStringLiteral("Serolis ") + QCoreApplication::applicationVersion());
    expect(QString());
    if (at != lines.size())
        problems << QStringLiteral("%1 lines more than expected").arg(lines.size() - at);
    for (const QString& line : lines)
        if (line.contains(kFindingAtStart) || line.contains(kActionAtStart))
            problems << QStringLiteral("a design text in \"%1\"").arg(line);
    Log(QStringLiteral("  report copied and checked"));
    if (!problems.isEmpty())
        Fail(QStringLiteral("the report copied does not tell what the window shows: %1\nthe report:\n%2")
                 .arg(problems.join(QStringLiteral("; ")), text));
}

// Qt's print preview of the report, modal: one page, painted before it is seen; closed as a user
// closes it, without printing.
void TMonkey::AnswerPrintPreview(QPrintPreviewDialog* dialog)
{
    if (!dialog->isVisible())
        return;
    ++FPrintPreviews;
    ++FBoxCounts[QStringLiteral("print preview")];
    WalkAccessibleTree(QStringLiteral("print preview open"));
    const auto* preview = dialog->findChild<QPrintPreviewWidget*>();
    if (QApplication::activeModalWidget() != dialog)
        Fail(QStringLiteral("the print preview is not modal"));
    if (!preview || preview->pageCount() != 1)
        Fail(QStringLiteral("the print preview shows %1 pages, not the report's one")
                 .arg(preview ? preview->pageCount() : -1));
    Log(QStringLiteral("  print preview closed"));
    dialog->reject();
}

// ---- What the window must show ----------------------------------------------------------------------

QString TMonkey::Check(bool menusClosed)
{
    QStringList problems;
    const QString parts[] = {CheckWindows(menusClosed), CheckInputs(), CheckResults(), CheckShellRequests()};
    for (const QString& part : parts)
        if (!part.isEmpty())
            problems << part;
    if (FAccessible) {
        ++FWalks;
        const QString accessible = FWalk.Walk();
        FAccessibleObjects += FWalk.Objects();
        if (!accessible.isEmpty())
            problems << accessible;
    }
    if (F.windowTitle() != FExpectedTitle)
        problems << QStringLiteral("window caption \"%1\", expected \"%2\"").arg(F.windowTitle(), FExpectedTitle);
    return problems.join(QStringLiteral("; "));
}

// Between events the main window may show an open menu (with its open submenus) and the open
// calculator of an edit; every box must have been closed. Once Escape has closed the menus, no
// menu may be left either.
QString TMonkey::CheckWindows(bool menusClosed)
{
    QStringList problems;
    QWidget* popup = QApplication::activePopupWidget();
    if (popup && menusClosed)
        problems << QStringLiteral("a menu stays open after Escape: %1").arg(NameOf(popup));
    if (QWidget* modal = QApplication::activeModalWidget())
        problems << QStringLiteral("a modal window stays open: \"%1\"").arg(modal->windowTitle());
    if (!F.isVisible())
        problems << QStringLiteral("the main window is hidden");
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window == &F || !window->isVisible())
            continue;
        auto* calculator = qobject_cast<TPopupWindow*>(window);
        if (calculator && calculator->Editor()->PopupVisible())
            continue;
        if (popup && !menusClosed && qobject_cast<QMenu*>(window))
            continue;
        if (FManualOpen && window == FManual) // between the steps that open and close it
            continue;
        problems << QStringLiteral("an extra window is open: %1 \"%2\" \"%3\"")
                        .arg(QString::fromLatin1(window->metaObject()->className()), window->objectName(),
                             window->windowTitle());
    }
    for (const TInput& input : FInputs)
        if (input.Edit->PopupVisible() != input.Edit->Calculator()->isVisible())
            problems << QStringLiteral("%1: the calculator %2 visible but the edit counts it as %3")
                            .arg(input.Edit->objectName(),
                                 input.Edit->Calculator()->isVisible() ? QStringLiteral("is")
                                                                       : QStringLiteral("is not"),
                                 input.Edit->PopupVisible() ? QStringLiteral("open") : QStringLiteral("closed"));
    return problems.join(QStringLiteral("; "));
}

QString LampProblem(const TLED* led, bool blinks)
{
    if (led->Active() != blinks)
        return QStringLiteral("%1 %2").arg(led->objectName(), blinks ? QStringLiteral("should blink")
                                                                     : QStringLiteral("should not blink"));
    if (!blinks && !led->Status())
        return QStringLiteral("%1 is steady but unlit").arg(led->objectName());
    return {};
}

QString TMonkey::CheckInputs()
{
    QStringList problems;
    for (const TInput& input : FInputs) {
        const std::size_t k = Index(input.Kind);
        const QString name = input.Panel->objectName();
        const long double shown = ReadsAs(input.Edit->text(), FSeparators);
        QStringList lamps;
        if (!FHandledWith[k]) {
            // Never handled: the panel keeps its start state.
            if (input.Panel->CaptionColor() != kCaptionAtStart)
                problems << QStringLiteral("%1 never handled but its caption is %2")
                                .arg(name, Color(input.Panel->CaptionColor()));
            lamps << LampProblem(input.Low, false) << (input.High ? LampProblem(input.High, false) : QString());
            if (!input.Edit->PopupVisible()) {
                // Its text can only have stayed empty; its slider can only have moved to a
                // position whose value shows as that same empty text (0 MoM).
                if (!input.Edit->text().isEmpty())
                    problems
                        << QStringLiteral("%1 never handled but its edit reads \"%2\"").arg(name, input.Edit->text());
                const int p = input.Slider->value();
                if (p != input.StartPosition && !(p == 0 && input.Slider->Min() == 0))
                    problems << QStringLiteral("%1 never handled but its slider is at %2").arg(name).arg(p);
            }
        } else {
            const long double v = *FHandledWith[k];
            const TAlertState expected = AlertFor(input.Kind, v);
            if (input.Panel->CaptionColor() != expected.Caption)
                problems << QStringLiteral("%1 handled with %2: caption %3, expected %4")
                                .arg(name, Number(v), Color(input.Panel->CaptionColor()), Color(expected.Caption));
            lamps << LampProblem(input.Low, expected.LowBlinks)
                  << (input.High ? LampProblem(input.High, expected.HighBlinks) : QString());
            // While the calculator is open the text is its display; the marker keeps the value
            // it was handled with until a value is accepted.
            if (!input.Edit->PopupVisible()) {
                // Every change of the text since then was handled, and the slider followed it:
                // what the text reads as is what the panel and the results judged, and it reads
                // as the number it shows, before the edit formats it on leaving and after.
                if (shown != v)
                    problems << QStringLiteral("%1 was handled with %2 but its edit reads \"%3\" (%4) and no "
                                               "change was reported")
                                    .arg(name, Number(v), input.Edit->text(), Number(shown));
                if (const QString odd = NotOneNumber(input.Edit->text(), FSeparators); !odd.isEmpty())
                    problems << QStringLiteral("%1 shows \"%2\" (%3), which reads as %4: %5")
                                    .arg(name, input.Edit->text(), CodePoints(input.Edit->text()), Number(shown), odd);
                const int p = SliderPositionFor(v, input.Scale, input.Slider->Min(), input.Slider->Max());
                if (input.Slider->value() != p)
                    problems << QStringLiteral("%1 handled with %2: slider at %3, expected %4")
                                    .arg(name, Number(v))
                                    .arg(input.Slider->value())
                                    .arg(p);
            }
        }
        lamps.removeAll(QString());
        if (!lamps.isEmpty())
            problems << QStringLiteral("%1 (handled with %2): %3")
                            .arg(name, FHandledWith[k] ? Number(*FHandledWith[k]) : QStringLiteral("nothing"),
                                 lamps.join(QStringLiteral(", ")));
    }
    return problems.join(QStringLiteral("; "));
}

QString TMonkey::CheckResults()
{
    QStringList problems;
    std::optional<ProfileFindings> expected;
    if (FInterpreted)
        expected = AnalyserProfil(*FInterpreted);
    for (const TResult& result : FResults) {
        QString finding = kFindingAtStart;
        QString action = kActionAtStart;
        bool alert = false;
        if (expected) {
            const CategoryFinding& f = (*expected)[result.Category];
            finding = QString::fromStdString(f.finding);
            action = QString::fromStdString(f.action);
            alert = f.alert;
        }
        if (result.Finding() != finding || result.Action->Caption() != action)
            problems << QStringLiteral("%1 shows \"%2\" / \"%3\", expected \"%4\" / \"%5\"")
                            .arg(result.Panel, result.Finding(), result.Action->Caption(), finding, action);
        const QString lamp = LampProblem(result.Led, alert);
        if (!lamp.isEmpty())
            problems << lamp;
    }
    if (!problems.isEmpty() && FInterpreted)
        problems << QStringLiteral("(the last interpretation saw N=%1 A=%2 H=%3 E=%4)")
                        .arg(Number(FInterpreted->N), Number(FInterpreted->A), Number(FInterpreted->H),
                             Number(FInterpreted->E));
    return problems.join(QStringLiteral("; "));
}

QString TMonkey::CheckShellRequests()
{
    static const std::vector<QByteArray> addresses = ShellAddresses();
    QStringList problems;
    for (const QUrl& url : std::as_const(FUrls.Urls)) {
        ++FShellRequests;
        const QByteArray encoded = url.toEncoded();
        if (url != FIdeasFile && std::find(addresses.begin(), addresses.end(), encoded) == addresses.end())
            problems << QStringLiteral("the shell was handed an address outside the table: %1")
                            .arg(QString::fromUtf8(encoded));
        Log(QStringLiteral("  shell: %1").arg(QString::fromUtf8(encoded.left(90))));
    }
    FUrls.Urls.clear();
    return problems.join(QStringLiteral("; "));
}

QString TMonkey::Summary() const
{
    QStringList kinds;
    for (const auto& [kind, count] : FKindCounts)
        kinds << QStringLiteral("%1 %2").arg(kind).arg(count);
    QStringList boxes;
    for (const auto& [kind, count] : FBoxCounts)
        boxes << QStringLiteral("%1 %2").arg(kind).arg(count);
    const double seconds = std::max<qint64>(1, FElapsedMs) / 1000.0;
    return QStringLiteral("seed %1: %2 events in %3 s, %4 events/s; %5 markers handled, %6 quits, %7 shell "
                          "requests, %8 context menus, %9 pastes of a number text; accessible tree read %12 "
                          "times (%13 objects); boxes: %10; mix: %11")
               .arg(FSeed)
               .arg(FIndex)
               .arg(seconds, 0, 'f', 1)
               .arg(FIndex / seconds, 0, 'f', 0)
               .arg(FHandlings)
               .arg(FQuits)
               .arg(FShellRequests)
               .arg(FContextMenus)
               .arg(FPastes)
               .arg(boxes.join(QStringLiteral(", ")), kinds.join(QStringLiteral(", ")))
               .arg(FWalks)
               .arg(FAccessibleObjects)
           + QStringLiteral("; reports copied and checked %1, print previews %2")
                 .arg(FReportsChecked)
                 .arg(FPrintPreviews);
}

// Qt's test library warns about every key an open menu leaves unaccepted, and the offscreen
// platform about every calculator it shows; a monkey sends thousands of those.
QtMessageHandler gPreviousHandler = nullptr;
void QuietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    static const QStringList noise{
        QStringLiteral("Keyboard event not accepted by receiving widget"),
        // The offscreen platform cannot raise windows or pass size hints on.
        QStringLiteral("This plugin does not support raise()"),
        QStringLiteral("This plugin does not support propagateSizeHints()"),
        QStringLiteral("This plugin does not support grabbing the keyboard"),
    };
    if (type == QtWarningMsg && noise.contains(message))
        return;
    gPreviousHandler(type, context, message);
}

} // namespace

class TestMonkey : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void randomEventsLeaveTheWindowConsistent_data();
    void randomEventsLeaveTheWindowConsistent();

private:
    QString FPreviousDirectory;
};

void TestMonkey::initTestCase()
{
    gPreviousHandler = qInstallMessageHandler(QuietHandler);
    FPreviousDirectory = QDir::currentPath();
}

void TestMonkey::cleanupTestCase()
{
    QDir::setCurrent(FPreviousDirectory);
    qInstallMessageHandler(gPreviousHandler);
}

void TestMonkey::randomEventsLeaveTheWindowConsistent_data()
{
    QTest::addColumn<unsigned>("seed");
    const int only = EnvInt("SEROLIS_MONKEY_SEED", -1);
    if (only >= 0) {
        QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(only))) << static_cast<unsigned>(only);
        return;
    }
    for (const unsigned seed : kSeeds)
        QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed;
}

void TestMonkey::randomEventsLeaveTheWindowConsistent()
{
    QFETCH(unsigned, seed);
    const int events = EnvInt("SEROLIS_MONKEY_EVENTS", kDefaultEventsPerSeed);
    const int checkEvery = EnvInt("SEROLIS_MONKEY_CHECK_EVERY", kDefaultCheckEvery);
    const bool trace = EnvInt("SEROLIS_MONKEY_TRACE", 0) != 0;

    // Nothing the program writes (the ideas file) may land in the source tree.
    QTemporaryDir directory;
    QVERIFY(directory.isValid());
    QVERIFY(QDir::setCurrent(directory.path()));
    const QString ideasPath = QDir::current().absoluteFilePath(QStringLiteral("serolis.txt"));
    if (IdeasFileExists(seed)) {
        QFile ideas(ideasPath);
        QVERIFY(ideas.open(QIODevice::WriteOnly));
    }

    const NumberText::TFormatSettings settings = RunsInCLocale(seed) ? NumberText::CFormatSettings()
                                                                     : NumberText::FrenchFormatSettings();
    QLocale::setDefault(RunsInCLocale(seed) ? QLocale::c() : QLocale(QLocale::French, QLocale::France));
    Locale::SetFormatSettings(settings);
    const TSeparators separators{Locale::ToQString(settings.DecimalSeparator).at(0),
                                 Locale::ToQString(settings.ThousandSeparator).at(0)};

    // The clipboard lives as long as the process: each seed starts with an empty one, so that a
    // seed replayed alone takes the same course.
    QGuiApplication::clipboard()->clear();
    QString failure;
    QString summary;
    {
        std::unique_ptr<TForm1> form = CreateMainWindow();
        form->show();
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        TMonkey monkey(*form, seed, events, checkEvery, trace, separators, QUrl::fromLocalFile(ideasPath));
        failure = monkey.Run();
        summary = monkey.Summary();
    }
    qInfo().noquote() << summary;
    QDir::setCurrent(FPreviousDirectory);
    if (!IdeasFileExists(seed))
        QVERIFY2(!QFile::exists(ideasPath), "the ideas file was created");
    if (!failure.isEmpty()) {
        // The test library cuts long messages: the whole account goes to the log first.
        qInfo().noquote() << failure;
        QFAIL(qPrintable(failure.section(u'\n', 0, 0)));
    }
}

int main(int argc, char* argv[])
{
    // A desktop without applications, set before anything reads it: "Boîte à Idées" finds no
    // text editor and starts nothing.
    QTemporaryDir noDesktop;
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CONFIG_DIRS", "XDG_DATA_DIRS"})
        qputenv(name, QFile::encodeName(noDesktop.path()));
    TSerolisApplication application(argc, argv);
    TestMonkey test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_monkey.moc"
