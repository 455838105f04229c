#pragma once
// The windowless control: no window surface of its own to fill, painted on its parent after the
// parent. Colour, colour-changed notification, pointer enter/leave and a hint colour.

#include "Colors.h"
#include "Events.h"

#include <QWidget>

class TExGraphicControl : public QWidget
{
    Q_OBJECT

public:
    explicit TExGraphicControl(QWidget* parent = nullptr);

    TColor Color() const { return FColor; }
    // Stores a new colour and runs ColorChanged(); the same colour again does nothing at all.
    void SetColor(TColor color);

    TColor HintColor() const { return FHintColor; }
    void SetHintColor(TColor color) { FHintColor = color; }

    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;

    // The colour of the text the control draws straight on its parent's surface, or clNone when
    // it draws none there. A parent whose colour comes from the desktop keeps such a text
    // readable (see Colors.h).
    virtual TColor DrawnTextColor() const { return clNone; }

protected:
    // The colour-changed notification; the default invalidates the control.
    virtual void ColorChanged();
    // Pointer notifications; the defaults fire OnMouseEnter and OnMouseLeave once Qt has
    // finished telling every widget the pointer crossed (Qt goes on with those widgets after
    // each one's notification, and a handler may free the control): right after the event that
    // moved the pointer, before any other.
    virtual void MouseEnter();
    virtual void MouseLeave();

    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    TColor FColor = clBtnFace;
    TColor FHintColor = clDefault;
};
