// The floor: one empty, fixed 627 × 486 window with an empty menu bar.
#include "BenchSubject.h"

#include <QLayout>
#include <QMainWindow>
#include <QMenuBar>

namespace {

// The baseline subject: a main window with an empty menu bar and a fixed 627 × 486 client, set up
// the way the program's start-up sets up its window.
class TBareWindow final : public TBenchSubject
{
public:
    QWidget* Create() override
    {
        window = std::make_unique<QMainWindow>();
        window->setMenuBar(new QMenuBar(window.get()));
        auto* client = new QWidget(window.get());
        client->setFixedSize(627, 486);
        window->setCentralWidget(client);
        window->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
        // The fixed-size constraint makes the window's size the client's plus the menu bar, and
        // keeps it from being resized.
        window->layout()->setSizeConstraint(QLayout::SetFixedSize);
        return window.get();
    }

    // Every step is the same synchronous full repaint, so the index is ignored.
    void Step(int) override { window->repaint(); }

private:
    std::unique_ptr<QMainWindow> window;
};

} // namespace

std::unique_ptr<TBenchSubject> MakeBenchSubject()
{
    return std::make_unique<TBareWindow>();
}
