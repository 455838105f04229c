#include "WaylandWindow.h"

#include <QAbstractButton>
#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QWindow>

namespace {

constexpr int kTitleBarHeightPx = 24;
constexpr int kTitleIconPx = 16;
constexpr int kTitleMarginPx = 4;

// The close button of the title bar: a cross in the title's colour, on a sunken ground while pressed
// and a raised one while the pointer is over it.
class TCloseButton : public QAbstractButton
{
public:
    explicit TCloseButton(QWidget* parent)
        : QAbstractButton(parent)
    {
        setObjectName(QStringLiteral("TitleBarClose"));
        setFocusPolicy(Qt::NoFocus);
        setAccessibleName(QStringLiteral("Fermer"));
        setAttribute(Qt::WA_Hover);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        if (isDown() || underMouse())
            painter.fillRect(rect(), palette().color(isDown() ? QPalette::Mid : QPalette::Midlight));
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(palette().color(QPalette::WindowText), 1.5));
        const QRectF cross = QRectF(rect()).adjusted(6, 6, -6, -6);
        painter.drawLine(cross.topLeft(), cross.bottomRight());
        painter.drawLine(cross.topRight(), cross.bottomLeft());
    }
};

// The window's title bar: its icon and title on the window's own colours, and a close button.
class TTitleBar : public QWidget
{
public:
    explicit TTitleBar(QMainWindow& window)
        : QWidget(&window)
        , FWindow(window)
    {
        setObjectName(QStringLiteral("TitleBar"));
        setAccessibleName(window.windowTitle());
        FClose = new TCloseButton(this);
        connect(FClose, &QAbstractButton::clicked, &window, &QWidget::close);
        window.installEventFilter(this);
        Place();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &FWindow) {
            if (event->type() == QEvent::WindowTitleChange) {
                setAccessibleName(FWindow.windowTitle());
                update();
            } else if (event->type() == QEvent::Resize) {
                Place();
            }
        }
        return QWidget::eventFilter(watched, event);
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        // The compositor moves the window: a client cannot place itself there.
        if (event->button() == Qt::LeftButton && FWindow.windowHandle())
            FWindow.windowHandle()->startSystemMove();
        event->accept();
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::Window));
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawLine(0, height() - 1, width(), height() - 1);
        const int iconTop = (height() - kTitleIconPx) / 2;
        FWindow.windowIcon().paint(&painter, kTitleMarginPx, iconTop, kTitleIconPx, kTitleIconPx);
        QFont bold = font();
        bold.setBold(true);
        painter.setFont(bold);
        painter.setPen(palette().color(QPalette::WindowText));
        const int left = 2 * kTitleMarginPx + kTitleIconPx;
        const QRect text(left, 0, FClose->x() - left - kTitleMarginPx, height() - 1);
        painter.drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
                         painter.fontMetrics().elidedText(FWindow.windowTitle(), Qt::ElideRight, text.width()));
    }

private:
    void Place()
    {
        setGeometry(0, 0, FWindow.width(), kTitleBarHeightPx);
        const int side = kTitleBarHeightPx - 4;
        FClose->setGeometry(width() - side - 2, 2, side, side);
        raise();
    }

    QWidget& FWindow; // the window is torn down as a plain widget: no more is asked of it
    TCloseButton* FClose = nullptr;
};

// Asks a maximised or fullscreen window, and a normal one of another size, back to its own size.
class TSizeKeeper : public QObject
{
public:
    explicit TSizeKeeper(QMainWindow& window)
        : QObject(&window)
        , FWindow(&window)
    {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == FWindow.data()
            && (event->type() == QEvent::WindowStateChange || event->type() == QEvent::Resize))
            Restore();
        return QObject::eventFilter(watched, event);
    }

private:
    void Restore()
    {
        if (FPending)
            return;
        FPending = true;
        // After the event: the compositor's state is taken first, then left.
        QTimer::singleShot(0, this, [this] {
            FPending = false;
            if (!FWindow)
                return;
            const QSize own = FWindow->minimumSize();
            const Qt::WindowStates states = FWindow->windowState();
            if (states & (Qt::WindowMaximized | Qt::WindowFullScreen)) {
                // The compositor answers with the window's size from before: leave that to it.
                FLeaving = true;
                FWindow->setWindowState(states & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
            } else if (FWindow->size() == own) {
                FLeaving = false;
            } else if (!FLeaving) {
                FWindow->resize(own);
            }
        });
    }

    QPointer<QWidget> FWindow; // the window is torn down as a plain widget: no more is asked of it
    bool FPending = false;
    bool FLeaving = false; // asked to leave a maximised or fullscreen state, not yet back at its size
};

} // namespace

void FitWindowToWayland(QMainWindow& window)
{
    if (QGuiApplication::platformName() != QLatin1String("wayland"))
        return;
    // Without the hints of a title bar (which would bring Qt's own back), frameless.
    window.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    window.setContentsMargins(0, kTitleBarHeightPx, 0, 0);
    new TTitleBar(window);
    // The least size is the window's own; the compositor may give more, the size keeper takes it back.
    window.layout()->setSizeConstraint(QLayout::SetMinimumSize);
    window.layout()->activate();
    window.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    new TSizeKeeper(window);
}
