#include "Announcer.h"

#include <QCoreApplication>
#include <QEvent>

namespace {

const QEvent::Type kSayEvent = static_cast<QEvent::Type>(QEvent::registerEventType());
// Further down than any window reaches.
constexpr int kBelowEverythingPx = 32000;

} // namespace

const QString TAnnouncer::kName = QStringLiteral("Annonces");

TAnnouncement::TAnnouncement(QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(0, 0, 0, 0);
    hide();
}

void TAnnouncement::Show(const QString& text)
{
    // The new name first (a reader that keeps names learns that it changed), then showing anew,
    // which is what a reader announces.
    setAccessibleName(text);
    hide();
    show();
}

TAnnouncer* TAnnouncer::Of(QWidget* widget)
{
    QWidget* window = widget->window();
    if (auto* announcer = window->findChild<TAnnouncer*>(QString(), Qt::FindDirectChildrenOnly))
        return announcer;
    auto* announcer = new TAnnouncer(window);
    announcer->show();
    return announcer;
}

TAnnouncer::TAnnouncer(QWidget* parent)
    : QWidget(parent)
    , FAnnouncement(new TAnnouncement(this))
{
    setAccessibleName(kName);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // No extent, below everything the window shows: it paints nothing and comes last in reading
    // order.
    setGeometry(0, kBelowEverythingPx, 0, 0);
}

void TAnnouncer::Announce(const QString& text, const QObject* about)
{
    if (text.isEmpty())
        return;
    if (about) {
        for (auto& [object, pending] : FPending)
            if (object == about) {
                pending = text;
                return;
            }
    }
    FPending.append({about, text});
    // After everything the current work posts, so that what it leads to is said with it.
    if (FPending.size() == 1)
        QCoreApplication::postEvent(this, new QEvent(kSayEvent), Qt::LowEventPriority);
}

QString TAnnouncer::Text() const
{
    return FAnnouncement->accessibleName();
}

bool TAnnouncer::event(QEvent* event)
{
    if (event->type() == kSayEvent) {
        // One text after the other, each ended as a sentence so that a reader pauses between.
        QString text;
        for (const auto& pending : std::as_const(FPending)) {
            const QString& piece = pending.second;
            if (!text.isEmpty())
                text += QStringLiteral(".,;:!?").contains(text.back()) ? QStringLiteral(" ") : QStringLiteral(". ");
            text += piece;
        }
        FPending.clear();
        if (!text.isEmpty())
            FAnnouncement->Show(text);
        return true;
    }
    return QWidget::event(event);
}
