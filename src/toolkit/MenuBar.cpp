#include "MenuBar.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>

namespace {

// The keys Qt's bar takes as its Alt.
bool IsAltKey(int key)
{
    return key == Qt::Key_Alt || key == Qt::Key_Meta;
}

} // namespace

// Watches the keys as the window system presses them: each press asks the focused widget first
// whether it overrides a shortcut, straight from the window system, before any screen reader has
// held the key itself back.
class TMenuBar::TKeyWatch : public QObject
{
public:
    explicit TKeyWatch(QObject* parent)
        : QObject(parent)
    {
        qApp->installEventFilter(this);
    }
    ~TKeyWatch() override
    {
        if (qApp)
            qApp->removeEventFilter(this);
    }

    bool AltAlone = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ShortcutOverride && event->spontaneous())
            AltAlone = IsAltKey(static_cast<QKeyEvent*>(event)->key());
        return QObject::eventFilter(watched, event);
    }
};

TMenuBar::TMenuBar(QWidget* parent)
    : QMenuBar(parent)
    , FKeys(new TKeyWatch(this))
{
}

TMenuBar::~TMenuBar() = default;

bool TMenuBar::AltAlone() const
{
    return FKeys->AltAlone;
}

bool TMenuBar::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyRelease && IsAltKey(static_cast<QKeyEvent*>(event)->key()) && !AltAlone()) {
        // The bar forgets its Alt as it does when the focus moves, without opening anything.
        QFocusEvent forget(QEvent::FocusOut);
        return QMenuBar::eventFilter(watched, &forget);
    }
    return QMenuBar::eventFilter(watched, event);
}
