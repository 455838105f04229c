#pragma once
// Events are plain callbacks assigned by the owner; a missing handler is simply not called.

#include <QObject>
#include <functional>

using TObject = QObject;
using TNotifyEvent = std::function<void(TObject* Sender)>;

// Calls an event if it is assigned. The handler runs from a copy: it may free the object that
// holds the event (its sender, or the sender's owner), and still runs to its end on its own
// captures. Whoever fires an event from its own code must not touch itself afterwards unless it
// has checked that it is still there (a QPointer taken before the call).
template <typename Event, typename... Args>
void Fire(const Event& event, Args&&... args)
{
    if (!event)
        return;
    const Event handler = event;
    handler(std::forward<Args>(args)...);
}
