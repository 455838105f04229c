/*
 * Draws a horizontal slider whose channel, selection band and tick marks are painted here, leaving
 * only the thumb to the style, and reports position changes through OnChange. Changes arrive
 * through QSlider's valueChanged. While event() runs QSlider's own handling, FHeldChanges holds
 * them and the callback handed to Hold reports them; otherwise ValueChanged fires OnChange at
 * once. What the paint needs apart from the thumb is kept in FScale, keyed by everything it
 * depends on, so moving the thumb reuses it.
 */
#include "TrackBar.h"

#include "Colors.h"
#include "ExPanel.h"
#include "Frame3D.h"
#include "PainterLines.h"

#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>
#include <algorithm>

namespace {
constexpr int kChannelHeightPx = 6;
constexpr int kTickLengthPx = 3;
constexpr int kTickGapPx = 2; // between the thumb's bottom and the tick marks
} // namespace

TTrackBar::TTrackBar(QWidget* parent)
    : QSlider(Qt::Horizontal, parent)
{
    // With this range, the default Frequency of 1 and tsAuto, TickPositions gives eleven ticks, at
    // 0 through 10.
    setRange(0, 10);
    // The layout reserves room below the thumb for the tick marks, which are drawn here.
    setTickPosition(QSlider::TicksBelow);
    setFocusPolicy(Qt::StrongFocus);
    // QAbstractSlider emits valueChanged only after clamping and only when the value differs,
    // which keeps OnChange to real changes.
    connect(this, &QSlider::valueChanged, this, &TTrackBar::ValueChanged);
}

void TTrackBar::ValueChanged()
{
    // While event() runs, the change is held instead and the callback given to Hold reports it.
    if (!FHeldChanges.Held())
        Fire(OnChange, this);
}

bool TTrackBar::event(QEvent* event)
{
    bool handled = false;
    FHeldChanges.Hold(
        this, [&] { handled = QSlider::event(event); }, [this] { Fire(OnChange, this); });
    return handled;
}

void TTrackBar::SetMin(int min)
{
    setMinimum(min);
    // setMinimum also raises Max to the new minimum when Max was lower, and it may clamp the
    // value, which reaches OnChange through valueChanged.
    UpdateOverPanel(this);
}

void TTrackBar::SetMax(int max)
{
    setMaximum(max);
    UpdateOverPanel(this);
}

void TTrackBar::SetPosition(int position)
{
    setValue(position);
}

void TTrackBar::SetSelStart(int position)
{
    if (position == FSelStart)
        return;
    // Not checked against the range or SelEnd: BandRect clamps through PositionToX and stays empty
    // while SelEnd <= SelStart.
    FSelStart = position;
    UpdateOverPanel(this);
}

void TTrackBar::SetSelEnd(int position)
{
    if (position == FSelEnd)
        return;
    FSelEnd = position;
    UpdateOverPanel(this);
}

void TTrackBar::SetFrequency(int frequency)
{
    if (frequency == FFrequency)
        return;
    FFrequency = frequency;
    UpdateOverPanel(this);
}

void TTrackBar::SetTickStyle(TTickStyle style)
{
    if (style == FTickStyle)
        return;
    FTickStyle = style;
    UpdateOverPanel(this);
}

QList<int> TTrackBar::TickPositions() const
{
    QList<int> ticks;
    const int lo = minimum(), hi = maximum();
    // tsNone gives no ticks and tsManual keeps only the ends. For tsAuto with Min 0, Max 10 and
    // Frequency 3 the ticks are 0, 3, 6, 9, then 10.
    if (FTickStyle == tsNone)
        return ticks;
    ticks.push_back(lo);
    if (FTickStyle == tsAuto && FFrequency > 0) {
        // The long long counter lets Frequency be added near INT_MAX without overflow; the loop
        // covers Min + Frequency up to, but not including, Max.
        for (long long p = static_cast<long long>(lo) + FFrequency; p < hi; p += FFrequency)
            ticks.push_back(static_cast<int>(p));
    }
    if (hi != lo)
        ticks.push_back(hi);
    return ticks;
}

int TTrackBar::PositionToX(int position) const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    // The style places the handle from the same option the slider paints with (direction,
    // inversion, size), so only the position is swapped; out-of-range positions sit at the ends.
    option.sliderPosition = std::clamp(position, minimum(), maximum());
    return style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this).center().x();
}

QRect TTrackBar::ChannelRect() const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect handle = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
    // The channel spans the thumb's whole travel. Thumb centres at 5 and 95 with a thumb 11 wide
    // give 0 to 100, a width of 101.
    const int left = PositionToX(minimum()) - handle.width() / 2;
    const int right = PositionToX(maximum()) + handle.width() / 2;
    const int top = handle.center().y() - kChannelHeightPx / 2;
    return QRect(left, top, right - left + 1, kChannelHeightPx);
}

QRect TTrackBar::BandRect() const
{
    if (FSelEnd <= FSelStart)
        return {};
    // Inset by two pixels so the band stays inside the channel's sunken edge.
    const QRect channel = ChannelRect().adjusted(2, 2, -2, -2);
    const int left = PositionToX(FSelStart), right = PositionToX(FSelEnd);
    return QRect(left, channel.top(), right - left + 1, channel.height());
}

void TTrackBar::sliderChange(SliderChange change)
{
    // The thumb moved, or the range changed: the slider's own change.
    ClaimPaintUnder(this);
    QSlider::sliderChange(change);
}

// The key holds the style pointer but not the font, and a style change can alter the thumb's
// metrics without replacing that pointer, so the cache is dropped outright.
void TTrackBar::changeEvent(QEvent* event)
{
    // The style measures the thumb in these.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        FScale.reset();
    QSlider::changeEvent(event);
}

const TTrackBar::TScale& TTrackBar::Scale() const
{
    const TScaleKey key{size(),        minimum(),          maximum(), FSelStart,         FSelEnd,
                        FFrequency,    FTickStyle,         style(),   layoutDirection(), invertedAppearance(),
                        logicalDpiX(), devicePixelRatioF()};
    // The position is not part of the key, since the thumb is drawn afresh on every paint.
    if (FScale && FScale->Key == key)
        return *FScale;
    TScale scale;
    scale.Key = key;
    scale.Channel = ChannelRect();
    scale.Band = BandRect();
    QStyleOptionSlider option;
    initStyleOption(&option);
    scale.TickTop = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this).bottom()
                    + kTickGapPx;
    for (int p : TickPositions())
        scale.TickXs.push_back(PositionToX(p));
    FScale = std::move(scale);
    return *FScale;
}

void TTrackBar::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    PaintClaimedUnder(this, painter, event->region());
    const TScale& scale = Scale();

    // The channel: a sunken two-pixel edge around the window colour. It is drawn here rather
    // than by the style, whose groove fills up to the thumb and would hide the band.
    painter.fillRect(scale.Channel, ToQColor(clWindow));
    DrawSunkenEdge(painter, scale.Channel);

    if (!scale.Band.isEmpty())
        painter.fillRect(scale.Band, ToQColor(clHighlight));

    painter.setPen(ToQColor(clBtnText));
    for (int x : scale.TickXs)
        DrawAxisLine(painter, x, scale.TickTop, x, scale.TickTop + kTickLengthPx - 1);

    QStyleOptionSlider option;
    initStyleOption(&option);
    // Only the handle is drawn here, because the style's groove and ticks would cover what was
    // drawn above; it comes last so the thumb sits over the channel and band.
    option.subControls = QStyle::SC_SliderHandle;
    style()->drawComplexControl(QStyle::CC_Slider, &option, &painter, this);
}
