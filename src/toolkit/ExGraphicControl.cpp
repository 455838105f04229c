/*
 * Keeps a toolkit colour that repaints the widget when it changes, and turns Qt's enter and leave
 * into the owner's OnMouseEnter and OnMouseLeave handlers. Those handlers are not called inside
 * Qt's own handling: a custom event is posted, and event() fires the handler when the loop
 * delivers it, so a handler may free the control.
 */
#include "ExGraphicControl.h"

#include <QCoreApplication>
#include <QEvent>

TExGraphicControl::TExGraphicControl(QWidget* parent)
    : QWidget(parent)
{
    setAutoFillBackground(false);
}

void TExGraphicControl::SetColor(TColor color)
{
    // Setting the current colour again neither stores it nor repaints.
    if (color == FColor)
        return;
    FColor = color;
    ColorChanged();
}

void TExGraphicControl::ColorChanged()
{
    update();
}

namespace {

// The owner's pointer handlers, posted to the control: a control freed meanwhile never gets them.
const QEvent::Type kMouseEnterEvent = static_cast<QEvent::Type>(QEvent::registerEventType());
const QEvent::Type kMouseLeaveEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

} // namespace

void TExGraphicControl::MouseEnter()
{
    // Qt drops events still posted to a deleted object, so a freed control never fires this.
    QCoreApplication::postEvent(this, new QEvent(kMouseEnterEvent), Qt::HighEventPriority);
}

void TExGraphicControl::MouseLeave()
{
    QCoreApplication::postEvent(this, new QEvent(kMouseLeaveEvent), Qt::HighEventPriority);
}

bool TExGraphicControl::event(QEvent* event)
{
    if (event->type() == kMouseEnterEvent) {
        Fire(OnMouseEnter, this);
        return true;
    }
    if (event->type() == kMouseLeaveEvent) {
        Fire(OnMouseLeave, this);
        return true;
    }
    return QWidget::event(event);
}

void TExGraphicControl::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    MouseEnter();
}

void TExGraphicControl::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    MouseLeave();
}
