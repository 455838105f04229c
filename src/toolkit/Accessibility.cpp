/*
 * Gives the toolkit's widgets their screen-reader interfaces and shapes the tree those interfaces
 * form. A factory maps speed buttons, the announcer and its announcements to interfaces, and
 * TAccessibleContainer lists a widget's children in reading order. That order skips registered
 * decorations and replaces plain layout panels by their own children, and AccessibleParentOf skips
 * the same panels so that parents and children agree. Widgets may carry a describer, run each time
 * their description is read, and a list of buttons whose presses they offer as their own actions.
 * The registries are process-wide statics that InstallToolkitAccessibility and the Register and
 * Set functions fill.
 */
#include "Accessibility.h"

#include "Announcer.h"
#include "ExPanel.h"
#include "SpeedButton.h"

#include <QAccessibleActionInterface>
#include <QHash>
#include <QPointer>
#include <algorithm>
#include <vector>

namespace {

// The buttons whose presses a widget offers as its own actions.
constexpr char kCommandsProperty[] = "accessibleCommands";

// Keeps the order given to SetAccessibleCommands, dropping buttons destroyed since then (their
// QPointer is null) and buttons whose interface offers no actions.
QList<QAccessibleInterface*> Commands(const QWidget* widget)
{
    QList<QAccessibleInterface*> commands;
    for (const QVariant& v : widget->property(kCommandsProperty).toList()) {
        QObject* button = v.value<QPointer<QObject>>();
        QAccessibleInterface* iface = button ? QAccessible::queryAccessibleInterface(button) : nullptr;
        if (iface && iface->actionInterface())
            commands << iface;
    }
    return commands;
}

// Keyed by widget address; SetAccessibleDescriber removes a widget's entry when it is destroyed,
// so a later widget at the same address cannot inherit its describer.
QHash<const QWidget*, std::function<QString()>>& Describers()
{
    static QHash<const QWidget*, std::function<QString()>> describers;
    return describers;
}

std::vector<const QMetaObject*>& Decorations()
{
    static std::vector<const QMetaObject*> metas;
    return metas;
}

std::vector<const QMetaObject*>& Containers()
{
    static std::vector<const QMetaObject*> metas;
    return metas;
}

// True when the widget's class is a registered class or derives from one; an empty registry never
// matches.
bool Inherits(const QWidget* widget, const std::vector<const QMetaObject*>& metas)
{
    const QMetaObject* meta = widget->metaObject();
    return std::any_of(metas.begin(), metas.end(), [&](const QMetaObject* m) { return meta->inherits(m); });
}

bool IsDecoration(const QWidget* widget)
{
    return Inherits(widget, Decorations());
}

// A plain panel that only places its children.
bool OnlyPlaces(const QWidget* widget)
{
    // Giving such a panel an accessible name, or registering its class as a container, brings it
    // into the tree as a node of its own.
    return qobject_cast<const TExCustomPanel*>(widget) && !Inherits(widget, Containers())
           && widget->accessibleName().isEmpty();
}

// Appends to `into` the widgets that are not windows, not explicitly hidden and not decorations.
// Layout-only panels are expanded recursively where they stand, so their children take the panel's
// place in the order.
void Collect(const QWidget* container, QList<QWidget*>& into)
{
    QList<QWidget*> children;
    for (QObject* object : container->children()) {
        auto* widget = qobject_cast<QWidget*>(object);
        if (!widget || widget->isWindow() || widget->isHidden() || IsDecoration(widget))
            continue;
        children.append(widget);
    }
    // Top to bottom, then left to right: children at (10, 0) and (0, 20) come in that order, since
    // 0 < 20. The sort is stable, so widgets at the same point keep their order among the parent's
    // children.
    std::stable_sort(children.begin(), children.end(), [](const QWidget* a, const QWidget* b) {
        return a->y() != b->y() ? a->y() < b->y() : a->x() < b->x();
    });
    for (QWidget* child : children) {
        if (OnlyPlaces(child))
            Collect(child, into);
        else
            into.append(child);
    }
}

// The announcements' status area and its notification (a leaf named by its text).
class TAnnouncementAccessible : public TAccessibleContainer
{
public:
    explicit TAnnouncementAccessible(TAnnouncement* announcement)
        : TAccessibleContainer(announcement, QAccessible::Notification)
    {
    }

    // A leaf: the notification is read by its own text, and any widgets inside it stay out of the
    // tree.
    int childCount() const override { return 0; }
};

// Qt's bridge to the desktop warns of every value change of an object without a numeric value:
// nothing is wrong with such an object (a slider may tell its value in words only), and the
// warning is dropped. Every other message goes on as before.
QtMessageHandler gNextHandler = nullptr;

// Drops only warnings in the qt.accessibility.atspi category whose text starts with the
// ValueChanged phrase; every other message goes to the handler that was installed before.
void DropValueWarning(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg && context.category && qstrcmp(context.category, "qt.accessibility.atspi") == 0
        && message.startsWith(QLatin1String("ValueChanged event and no ValueInterface")))
        return;
    if (gNextHandler)
        gNextHandler(type, context, message);
}

// Returns null for any other object, so Qt falls back to other factories or its default
// interfaces.
QAccessibleInterface* ToolkitFactory(const QString&, QObject* object)
{
    if (auto* button = qobject_cast<TSpeedButton*>(object))
        return new TSpeedButtonAccessible(button);
    if (auto* announcer = qobject_cast<TAnnouncer*>(object))
        return new TAccessibleContainer(announcer, QAccessible::StatusBar);
    if (auto* announcement = qobject_cast<TAnnouncement*>(object))
        return new TAnnouncementAccessible(announcement);
    return nullptr;
}

} // namespace

// The static runs its initialiser once, so a second call neither installs the factory again nor
// chains the message handler to itself.
void InstallToolkitAccessibility()
{
    [[maybe_unused]] static const bool installed = [] {
        QAccessible::installFactory(ToolkitFactory);
        gNextHandler = qInstallMessageHandler(DropValueWarning);
        return true;
    }();
}

// Registering a class twice has no further effect.
void RegisterAccessibleDecoration(const QMetaObject& meta)
{
    if (std::find(Decorations().begin(), Decorations().end(), &meta) == Decorations().end())
        Decorations().push_back(&meta);
}

void RegisterAccessibleContainer(const QMetaObject& meta)
{
    if (std::find(Containers().begin(), Containers().end(), &meta) == Containers().end())
        Containers().push_back(&meta);
}

// Stores guarded pointers, so a button destroyed later drops out of the commands instead of
// dangling; a new call replaces the whole list.
void SetAccessibleCommands(QWidget* widget, const QList<QWidget*>& buttons)
{
    QVariantList list;
    for (QWidget* button : buttons)
        list << QVariant::fromValue(QPointer<QObject>(button));
    widget->setProperty(kCommandsProperty, list);
}

// Only the first registration connects to destroyed, so replacing a widget's describer adds no
// second connection; the new function overwrites the old one.
void SetAccessibleDescriber(QWidget* widget, std::function<QString()> describe)
{
    if (!Describers().contains(widget))
        QObject::connect(widget, &QObject::destroyed, [widget] { Describers().remove(widget); });
    Describers().insert(widget, std::move(describe));
}

// Changes nothing itself: it only tells listeners to read the description again, and the describer
// works it out when they do.
void NotifyAccessibleDescriptionChanged(QWidget* widget)
{
    QAccessibleEvent event(widget, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&event);
}

// A name set explicitly does not follow the widget's text, so there is nothing to tell while one
// is set.
void NotifyAccessibleNameChanged(QWidget* widget)
{
    if (!widget->accessibleName().isEmpty())
        return;
    QAccessibleEvent event(widget, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

QList<QWidget*> AccessibleChildWidgets(const QWidget* container)
{
    QList<QWidget*> children;
    if (container)
        Collect(container, children);
    return children;
}

QAccessibleInterface* AccessibleParentOf(const QWidget* widget)
{
    if (!widget)
        return nullptr;
    // A top-level window hangs directly under the application's interface.
    if (widget->isWindow())
        return QAccessible::queryAccessibleInterface(qApp);
    QWidget* parent = widget->parentWidget();
    // Climbs past the same layout-only panels that Collect flattens, so a child reports the node
    // that actually lists it.
    while (parent && !parent->isWindow() && OnlyPlaces(parent))
        parent = parent->parentWidget();
    return parent ? QAccessible::queryAccessibleInterface(parent) : nullptr;
}

TAccessibleContainer::TAccessibleContainer(QWidget* widget, QAccessible::Role role, const QString& name)
    : QAccessibleWidget(widget, role, name)
{
}

QAccessibleInterface* TAccessibleContainer::parent() const
{
    return AccessibleParentOf(widget());
}

int TAccessibleContainer::childCount() const
{
    return static_cast<int>(AccessibleChildWidgets(widget()).size());
}

// The list is rebuilt on every call, so indexes follow widgets as they are shown, hidden or moved;
// an index out of range gives null.
QAccessibleInterface* TAccessibleContainer::child(int index) const
{
    const QList<QWidget*> children = AccessibleChildWidgets(widget());
    if (index < 0 || index >= children.size())
        return nullptr;
    return QAccessible::queryAccessibleInterface(children.at(index));
}

int TAccessibleContainer::indexOfChild(const QAccessibleInterface* child) const
{
    if (!child || !child->object())
        return -1;
    // Gives -1 for an object that is not a widget or is not among the collected children.
    return static_cast<int>(AccessibleChildWidgets(widget()).indexOf(qobject_cast<QWidget*>(child->object())));
}

QAccessibleInterface* TAccessibleContainer::childAt(int x, int y) const
{
    const QList<QWidget*> children = AccessibleChildWidgets(widget());
    for (QWidget* child : children) {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(child);
        // Returns the first child in reading order whose screen rectangle contains the point, so
        // where children overlap the upper-left one wins.
        if (iface && iface->rect().contains(x, y))
            return iface;
    }
    return nullptr;
}

QString TAccessibleContainer::text(QAccessible::Text t) const
{
    if (t == QAccessible::Description) {
        // Only the description is computed; every other text comes from the widget as usual.
        const auto describer = Describers().constFind(widget());
        if (describer != Describers().constEnd())
            return (*describer)();
    }
    return QAccessibleWidget::text(t);
}

QStringList TAccessibleContainer::actionNames() const
{
    QStringList names;
    for (QAccessibleInterface* command : Commands(widget()))
        names << command->text(QAccessible::Name);
    // The command buttons' names come first and the widget's own actions follow; a command is
    // found again through its button's name.
    return names + QAccessibleWidget::actionNames();
}

QAccessibleInterface* TAccessibleContainer::CommandButton(const QString& action) const
{
    for (QAccessibleInterface* command : Commands(widget()))
        if (command->text(QAccessible::Name) == action)
            return command;
    return nullptr;
}

void TAccessibleContainer::doAction(const QString& action)
{
    // A matching command presses its button; any other action goes to the widget's default
    // handling.
    if (QAccessibleInterface* button = CommandButton(action))
        button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    else
        QAccessibleWidget::doAction(action);
}

QStringList TAccessibleContainer::keyBindingsForAction(const QString& action) const
{
    if (QAccessibleInterface* button = CommandButton(action))
        return button->actionInterface()->keyBindingsForAction(QAccessibleActionInterface::pressAction());
    return QAccessibleWidget::keyBindingsForAction(action);
}

// ---- TSpeedButtonAccessible ----------------------------------------------------------------

TSpeedButtonAccessible::TSpeedButtonAccessible(TSpeedButton* button)
    : QAccessibleWidget(button, QAccessible::Button)
{
}

QAccessibleInterface* TSpeedButtonAccessible::parent() const
{
    return AccessibleParentOf(widget());
}

QString TSpeedButtonAccessible::text(QAccessible::Text t) const
{
    // Falls back to the caption only when no accessible name has been set.
    if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
        return static_cast<TSpeedButton*>(widget())->Caption();
    return QAccessibleWidget::text(t);
}

QStringList TSpeedButtonAccessible::actionNames() const
{
    return {pressAction()};
}

void TSpeedButtonAccessible::doAction(const QString& action)
{
    // Any other action, or a press on a disabled button, is ignored.
    if (action != pressAction() || !widget()->isEnabled())
        return;
    // Later, from the event loop: a click may open a modal box, which must not hold up the
    // assistive technology that asked for it.
    QPointer<TSpeedButton> button(static_cast<TSpeedButton*>(widget()));
    QMetaObject::invokeMethod(
        button,
        [button] {
            if (button)
                button->Click();
        },
        Qt::QueuedConnection);
}

QStringList TSpeedButtonAccessible::keyBindingsForAction(const QString&) const
{
    // The button reports no key bindings for any of its actions.
    return {};
}
