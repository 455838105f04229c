#pragma once
// What assistive technologies (screen readers, through Qt's accessibility and AT-SPI) see of the
// toolkit's widgets, and the shape of the tree they walk.
//
// Plain panels that only place their children are left out of that tree: their children take
// their place in the nearest container that counts, in reading order (among siblings, top to
// bottom, then left to right). Widgets that only decorate (registered by their libraries) and
// windows of their own are left out altogether.

#include <QAccessibleWidget>
#include <QList>
#include <QStringList>
#include <functional>

class QMetaObject;
class QWidget;
class TSpeedButton;

// Each library calls its own installer; installing twice does nothing. The toolkit's gives the
// speed buttons a push button's interface, named after their caption.
void InstallToolkitAccessibility();

// Widgets of this class (and its descendants) are left out of the tree: pictures that tell
// nothing on their own, such as a lamp that is part of its panel's state.
void RegisterAccessibleDecoration(const QMetaObject& meta);
// Panels of this class (and its descendants) count as containers of their own; other plain panels
// only place their children, unless they carry an accessible name.
void RegisterAccessibleContainer(const QMetaObject& meta);

// Tells assistive technologies that the text a widget is named by has changed (its caption), unless
// an accessible name set on it stands in for that text.
void NotifyAccessibleNameChanged(QWidget* widget);

// Offers the press of each of `buttons` as an action of `widget` too, with the button's name and
// keys: commands whose buttons take no focus, offered where the keyboard is.
void SetAccessibleCommands(QWidget* widget, const QList<QWidget*>& buttons);

// Gives `widget` a description worked out whenever a reader asks for it, so that it never lags
// behind what it tells (a value that changes without notice). Its changes are signalled with
// NotifyAccessibleDescriptionChanged.
void SetAccessibleDescriber(QWidget* widget, std::function<QString()> describe);
void NotifyAccessibleDescriptionChanged(QWidget* widget);

// The widgets a screen reader sees as the children of `container`, in reading order.
QList<QWidget*> AccessibleChildWidgets(const QWidget* container);
// The interface of the nearest ancestor of `widget` that the tree shows, or null for a window.
QAccessibleInterface* AccessibleParentOf(const QWidget* widget);

// A widget's interface whose children and parent follow the tree above, and whose actions are
// the commands given to it (first) and the widget's own. Subclasses add a role, texts and actions.
class TAccessibleContainer : public QAccessibleWidget
{
public:
    TAccessibleContainer(QWidget* widget, QAccessible::Role role, const QString& name = QString());

    QAccessibleInterface* parent() const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

    QString text(QAccessible::Text t) const override;
    QStringList actionNames() const override;
    void doAction(const QString& action) override;
    QStringList keyBindingsForAction(const QString& action) const override;

private:
    // The interface of the button whose press is the command `action`, or null.
    QAccessibleInterface* CommandButton(const QString& action) const;
};

// A speed button: a push button named after its caption (or its accessible name); pressing it
// clicks it.
class TSpeedButtonAccessible : public QAccessibleWidget
{
public:
    explicit TSpeedButtonAccessible(TSpeedButton* button);

    QAccessibleInterface* parent() const override;
    QString text(QAccessible::Text t) const override;
    QStringList actionNames() const override;
    void doAction(const QString& action) override;
    QStringList keyBindingsForAction(const QString& action) const override;
};
