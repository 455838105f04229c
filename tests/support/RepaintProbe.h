#pragma once
// Checks for widgets that repaint less than everything: which widgets a change repaints, and that
// the window then shows what a repaint of the whole window draws. A widget that leaves the parent
// under it unpainted, or repaints only part of itself, must never leave a different picture.

#include <QCoreApplication>
#include <QEvent>
#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <initializer_list>

namespace RepaintProbe {

// Counts the paint events each watched widget receives.
class TPaintCounter : public QObject
{
public:
    TPaintCounter(std::initializer_list<QWidget*> widgets)
    {
        for (QWidget* widget : widgets) {
            widget->installEventFilter(this);
            FPaints.insert(widget, 0);
        }
    }
    int Of(const QObject* widget) const { return FPaints.value(widget); }
    void Reset()
    {
        for (int& paints : FPaints)
            paints = 0;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++FPaints[watched];
        return false;
    }

private:
    QHash<const QObject*, int> FPaints;
};

// Runs every repaint asked for so far, and every repaint those ask for.
inline void Settle()
{
    for (int pass = 0; pass < 10; ++pass)
        QCoreApplication::processEvents();
}

// The window's picture on the screen, as the repaints so far have left it.
inline QImage Shown(QWidget* window)
{
    Settle();
    return window->screen()->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

// The window's picture once every widget in it has been repainted (a repaint of the window alone
// would leave its opaque children as they are).
inline QImage Repainted(QWidget* window)
{
    window->update();
    for (QWidget* widget : window->findChildren<QWidget*>())
        widget->update();
    return Shown(window);
}

} // namespace RepaintProbe
