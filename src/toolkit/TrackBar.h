#pragma once
// The desktop's horizontal slider: a range, a position limited to it, a change event raised only
// when the stored position really changes, tick marks, a highlighted band (SelStart to SelEnd)
// that only marks a range, and line and page steps for the keyboard.

#include "Events.h"

#include <QSlider>
#include <cstdint>
#include <optional>

enum TTickStyle : std::uint8_t { tsNone, tsAuto, tsManual };

class TTrackBar : public QSlider
{
    Q_OBJECT

public:
    explicit TTrackBar(QWidget* parent = nullptr);

    int Min() const { return minimum(); }
    void SetMin(int min);
    int Max() const { return maximum(); }
    void SetMax(int max);
    int Position() const { return value(); }
    // Stores the position limited to [Min, Max]; OnChange runs only when it differs from the
    // stored one, synchronously, with the new position already stored.
    void SetPosition(int position);

    int SelStart() const { return FSelStart; }
    void SetSelStart(int position);
    int SelEnd() const { return FSelEnd; }
    void SetSelEnd(int position);
    // tsAuto: a tick every Frequency positions from Min, and at Max; tsManual: at the two ends.
    int Frequency() const { return FFrequency; }
    void SetFrequency(int frequency);
    TTickStyle TickStyle() const { return FTickStyle; }
    void SetTickStyle(TTickStyle style);
    int LineSize() const { return singleStep(); }
    void SetLineSize(int size) { setSingleStep(size); }
    int PageSize() const { return pageStep(); }
    void SetPageSize(int size) { setPageStep(size); }

    // The positions that carry a tick mark, from left to right.
    QList<int> TickPositions() const;
    // Horizontal centre of the thumb when it stands at `position`, in widget coordinates.
    int PositionToX(int position) const;
    // The channel the thumb runs in, and the band inside it (empty when SelEnd <= SelStart).
    QRect ChannelRect() const;
    QRect BandRect() const;

    TNotifyEvent OnChange;

protected:
    void sliderChange(SliderChange change) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    // Changes the slider makes while it handles an event (a key, the mouse, the wheel, its repeat
    // timer) are reported once the slider's own handling is over: Qt's slider goes on with itself
    // after each change, and OnChange may free the slider.
    bool event(QEvent* event) override;

private:
    void ValueChanged();

    // What the paint draws besides the thumb, which depends on the slider's size, range, band,
    // ticks and style but not on its position: worked out again only when one of those changed.
    struct TScaleKey {
        QSize Size;
        int Min = 0, Max = 0, SelStart = 0, SelEnd = 0, Frequency = 0;
        TTickStyle Ticks = tsNone;
        const QStyle* Style = nullptr;
        Qt::LayoutDirection Direction = Qt::LeftToRight;
        bool Inverted = false;
        int Dpi = 0;
        qreal Ratio = 1;
        bool operator==(const TScaleKey&) const = default;
    };
    struct TScale {
        TScaleKey Key; // what it was worked out for
        QRect Channel, Band;
        int TickTop = 0;
        QList<int> TickXs;
    };
    const TScale& Scale() const;

    THeldChanges FHeldChanges; // changes made while the slider handles an event
    int FSelStart = 0;
    int FSelEnd = 0;
    int FFrequency = 1;
    TTickStyle FTickStyle = tsAuto;
    mutable std::optional<TScale> FScale;
};
