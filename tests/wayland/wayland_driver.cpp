// The program's start-up, driven from inside, on the platform QT_QPA_PLATFORM names: once the window
// is shown and exposed, the "T21" entry of the menu; some seconds later, the "Quitter" entry (the
// command of Ctrl+Q). Meanwhile it counts, for every lamp, the changes of its state and its paints.
// At the end it prints one record a line, fields separated by tabs:
//   lamp     <name> <changes> <paints>
//   exposed  <1 if the window stayed exposed from "T21" to "Quitter", else 0>
// and returns what the message loop returned.
//
//   wayland_driver [seconds of blinking, default 3]

#include "LED.h"
#include "SerolisApplication.h"
#include "Unit1.h"

#include <QAction>
#include <QEvent>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <map>

namespace {

struct TLampRecord
{
    bool status = false;
    int changes = 0;
    int paints = 0;
};

class TPaintCounter : public QObject
{
public:
    explicit TPaintCounter(std::map<const QObject*, TLampRecord>& records) : FRecords(records) {}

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
            form->MenuEntries.value(QStringLiteral("Quitter1"))->trigger();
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
    std::fflush(stdout);
    return status;
}
