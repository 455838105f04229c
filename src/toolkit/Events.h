#pragma once
// Events are plain callbacks assigned by the owner; a missing handler is simply not called.

#include <QObject>
#include <QPointer>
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

// Change reports a widget holds back while its own handling runs. Qt's widgets go on with
// themselves after they report a change, and the owner's handler may free the widget: while the
// widget handles an event (or does work of its own that changes it), its changes wait, and are
// reported once the outermost such work is over, as long as the widget is still there.
class THeldChanges
{
public:
    // Runs `work` with changes held, then calls `report` once for each change held meanwhile
    // (unless `owner`, which holds this object, was freed on the way).
    template <typename Work, typename Report>
    void Hold(const QObject* owner, Work&& work, Report&& report)
    {
        const QPointer<const QObject> alive(owner);
        ++FDepth;
        try {
            work();
        } catch (...) {
            if (alive)
                Release(alive, report);
            throw;
        }
        if (alive)
            Release(alive, report);
    }
    // A change: true when it is held (its report comes later), false when it is to be reported now.
    bool Held()
    {
        if (FDepth == 0)
            return false;
        ++FCount;
        return true;
    }

private:
    template <typename Report>
    void Release(const QPointer<const QObject>& alive, Report& report)
    {
        if (--FDepth > 0)
            return;
        while (alive && FDepth == 0 && FCount > 0) {
            --FCount;
            report();
        }
    }

    int FDepth = 0; // depth of the work that holds the changes
    int FCount = 0; // changes held meanwhile, not yet reported
};
