// The program's start-up, driven from inside, on the platform QT_QPA_PLATFORM names: once the window
// is shown and exposed, the "T21" entry of the menu; some seconds later the window asks to be
// maximised, then to be fullscreen, as its title bar or the compositor's keys would have it (the
// compositor answers each, and the window must go back to its own size); then the "Quitter" entry
// (the command of Ctrl+Q). Meanwhile it counts, for every lamp, the changes of its state and its
// paints. At the end it prints one record a line, fields separated by tabs:
//   lamp     <name> <changes> <paints>
//   exposed  <1 if the window stayed exposed from "T21" to "Quitter", else 0>
//   window   <width>x<height> <1 if frameless, else 0> <accessible names of its title bar's buttons, comma-separated>
//   kept     <maximised|fullscreen> <largest size while asked, WxH> <size at the end, WxH> <window state then>
//   title    <the window's title at the end>
// and returns what the message loop returned.
//
//   wayland_driver [seconds of blinking, default 3]

#include "LED.h"
#include "SerolisApplication.h"
#include "Unit1.h"

#include <QAbstractButton>
#include <QAction>
#include <QEvent>
#include <QStringList>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <map>

namespace {

struct TLampRecord {
    bool status = false;
    int changes = 0;
    int paints = 0;
};

class TPaintCounter : public QObject
{
public:
    explicit TPaintCounter(std::map<const QObject*, TLampRecord>& records)
        : FRecords(records)
    {
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            const auto found = FRecords.find(watched);
            if (found != FRecords.end())
                ++found->second.paints;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::map<const QObject*, TLampRecord>& FRecords;
};

// The largest size the window has been given since the last Reset.
class TSizeWatch : public QObject
{
public:
    explicit TSizeWatch(QWidget& window)
        : FWindow(window)
    {
        window.installEventFilter(this);
    }
    QSize Largest() const { return FLargest; }
    void Reset() { FLargest = FWindow.size(); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &FWindow && event->type() == QEvent::Resize)
            FLargest = FLargest.expandedTo(FWindow.size());
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget& FWindow;
    QSize FLargest;
};

} // namespace

int main(int argc, char* argv[])
{
    const int blinkMs = argc > 1 ? std::atoi(argv[1]) * 1000 : 3000;
    TSerolisApplication application(argc, argv);
    const std::unique_ptr<TForm1> form = CreateMainWindow();

    std::map<const QObject*, TLampRecord> records;
    const QList<TLED*> lamps = form->findChildren<TLED*>();
    TPaintCounter counter(records);
    bool exposed = true;
    bool blinking = false;

    // The lamps' states are sampled far more often than the fastest lamp blinks (200 ms).
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, [&] {
        for (const TLED* lamp : lamps) {
            TLampRecord& record = records[lamp];
            if (lamp->Status() != record.status) {
                record.status = lamp->Status();
                ++record.changes;
            }
        }
        exposed = exposed && form->windowHandle() && form->windowHandle()->isExposed();
    });

    // Maximised, then fullscreen: each asked for once, then watched until the window has been back
    // at its own size, in the normal state, for a while (the compositor answers asynchronously).
    struct TKept {
        const char* name;
        Qt::WindowState state;
        QSize largest;
        QSize end;
        int endState = -1;
    };
    TKept kept[] = {{"maximised", Qt::WindowMaximized, {}, {}}, {"fullscreen", Qt::WindowFullScreen, {}, {}}};
    const QSize own = form->size();
    TSizeWatch sizes(*form);
    std::size_t step = 0;
    int steady = 0, ticks = 0;
    constexpr int kSteadyTicks = 25, kMostTicks = 500; // 0.5 s steady, 10 s at most
    QTimer keeper;
    QObject::connect(&keeper, &QTimer::timeout, [&] {
        TKept& k = kept[step];
        if (ticks++ == 0) {
            sizes.Reset();
            form->setWindowState(k.state);
            return;
        }
        k.largest = sizes.Largest();
        const bool back = form->windowState() == Qt::WindowNoState && form->size() == own;
        steady = back ? steady + 1 : 0;
        if (steady < kSteadyTicks && ticks < kMostTicks)
            return;
        k.end = form->size();
        k.endState = int(form->windowState());
        steady = ticks = 0;
        if (++step < std::size(kept))
            return;
        keeper.stop();
        form->MenuEntries.value(QStringLiteral("Quitter1"))->trigger();
    });

    QTimer starter;
    QObject::connect(&starter, &QTimer::timeout, [&] {
        if (blinking || !form->windowHandle() || !form->windowHandle()->isExposed())
            return;
        blinking = true;
        starter.stop();
        form->MenuEntries.value(QStringLiteral("T21"))->trigger();
        for (TLED* lamp : lamps) {
            records[lamp] = {lamp->Status(), 0, 0};
            lamp->installEventFilter(&counter);
        }
        sampler.start(10);
        QTimer::singleShot(blinkMs, [&] {
            sampler.stop();
            keeper.start(20);
        });
    });
    starter.start(20);

    form->show();
    form->activateWindow();
    const int status = application.exec();

    for (const TLED* lamp : lamps) {
        const TLampRecord& record = records[lamp];
        std::printf("lamp\t%s\t%d\t%d\n", qPrintable(lamp->objectName()), record.changes, record.paints);
    }
    std::printf("exposed\t%d\n", blinking && exposed ? 1 : 0);
    QStringList buttons;
    if (const QWidget* titleBar = form->findChild<QWidget*>(QStringLiteral("TitleBar")))
        for (const QAbstractButton* button : titleBar->findChildren<QAbstractButton*>())
            buttons << button->accessibleName();
    std::printf("window\t%dx%d\t%d\t%s\n", own.width(), own.height(),
                form->windowFlags().testFlag(Qt::FramelessWindowHint) ? 1 : 0, qPrintable(buttons.join(u',')));
    for (const TKept& k : kept)
        std::printf("kept\t%s\t%dx%d\t%dx%d\t%d\n", k.name, k.largest.width(), k.largest.height(), k.end.width(),
                    k.end.height(), k.endState);
    std::printf("title\t%s\n", qPrintable(form->windowTitle()));
    std::fflush(stdout);
    return status;
}
