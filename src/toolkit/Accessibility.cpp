#include "Accessibility.h"

#include "ExPanel.h"
#include "SpeedButton.h"

#include <QAccessibleActionInterface>
#include <QPointer>
#include <algorithm>
#include <vector>

namespace {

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
    return qobject_cast<const TExCustomPanel*>(widget) && !Inherits(widget, Containers())
           && widget->accessibleName().isEmpty();
}

void Collect(const QWidget* container, QList<QWidget*>& into)
{
    QList<QWidget*> children;
    for (QObject* object : container->children()) {
        auto* widget = qobject_cast<QWidget*>(object);
        if (!widget || widget->isWindow() || widget->isHidden() || IsDecoration(widget))
            continue;
        children.append(widget);
    }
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

// A speed button: a push button named after its caption; pressing it clicks it.
class TSpeedButtonAccessible : public QAccessibleWidget
{
public:
    explicit TSpeedButtonAccessible(TSpeedButton* button)
        : QAccessibleWidget(button, QAccessible::Button)
    {
    }

    QAccessibleInterface* parent() const override { return AccessibleParentOf(widget()); }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return static_cast<TSpeedButton*>(widget())->Caption();
        return QAccessibleWidget::text(t);
    }

    QStringList actionNames() const override { return {pressAction()}; }

    void doAction(const QString& action) override
    {
        if (action != pressAction() || !widget()->isEnabled())
            return;
        // Later, from the event loop: a click may open a modal box, which must not hold up the
        // assistive technology that asked for it.
        QPointer<TSpeedButton> button(static_cast<TSpeedButton*>(widget()));
        QMetaObject::invokeMethod(
            button, [button] { if (button) button->Click(); }, Qt::QueuedConnection);
    }

    QStringList keyBindingsForAction(const QString&) const override { return {}; }
};

QAccessibleInterface* ToolkitFactory(const QString&, QObject* object)
{
    if (auto* button = qobject_cast<TSpeedButton*>(object))
        return new TSpeedButtonAccessible(button);
    return nullptr;
}

} // namespace

void InstallToolkitAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(ToolkitFactory);
        return true;
    }();
    (void)installed;
}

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
    if (widget->isWindow())
        return QAccessible::queryAccessibleInterface(qApp);
    QWidget* parent = widget->parentWidget();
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
    return static_cast<int>(AccessibleChildWidgets(widget()).indexOf(qobject_cast<QWidget*>(child->object())));
}

QAccessibleInterface* TAccessibleContainer::childAt(int x, int y) const
{
    const QList<QWidget*> children = AccessibleChildWidgets(widget());
    for (QWidget* child : children) {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(child);
        if (iface && iface->rect().contains(x, y))
            return iface;
    }
    return nullptr;
}
