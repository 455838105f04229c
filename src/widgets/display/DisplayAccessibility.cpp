/*
 * Gives screen readers an accessible interface for caption panels, caption buttons and link
 * labels, all handed out by one factory that InstallDisplayAccessibility registers with Qt once.
 * Panels are named by their caption and buttons by a word for their kind, each unless the widget
 * has its own accessible name. A press made through assistive technology reaches the panel later,
 * from the event loop, by the same NotifyButtonClick a mouse click leads to.
 */
#include "DisplayAccessibility.h"

#include "Accessibility.h"
#include "CaptionPanel.h"
#include "Gradient.h"
#include "LED.h"
#include "LinkLabel.h"
#include "LinkLabelTools.h"

#include <QAccessibleActionInterface>
#include <QCoreApplication>
#include <QKeySequence>
#include <QPointer>

namespace {

// The caption panel: a group named by its caption.
class TCaptionPanelAccessible : public TAccessibleContainer
{
public:
    explicit TCaptionPanelAccessible(TCaptionPanel* panel)
        : TAccessibleContainer(panel, QAccessible::Grouping)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        // A name set on the widget itself wins; the caption only fills in when none is set.
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return static_cast<TCaptionPanel*>(widget())->Caption();
        return TAccessibleContainer::text(t);
    }
};

// One fixed word for each of the five button kinds; any other value gives an empty name.
QString CaptionButtonWord(TCapBtnStyle style)
{
    switch (style) {
    case capClose: return QStringLiteral("Fermer");
    case capMax: return QStringLiteral("Agrandir");
    case capMin: return QStringLiteral("Réduire");
    case capRestore: return QStringLiteral("Restaurer");
    case capHelp: return QStringLiteral("Aide");
    }
    return {};
}

// A caption button: a push button; pressing it reports its kind to the panel, as a click does.
class TCapBtnAccessible : public TAccessibleContainer
{
public:
    explicit TCapBtnAccessible(TCapBtn* button)
        : TAccessibleContainer(button, QAccessible::Button)
    {
    }

    // A button is a leaf: it reports no children even though its base class is a container.
    int childCount() const override { return 0; }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return CaptionButtonWord(Button()->Style());
        if (t == QAccessible::Accelerator)
            return Shortcut();
        return TAccessibleContainer::text(t);
    }

    QStringList actionNames() const override { return {pressAction()}; }

    void doAction(const QString& action) override
    {
        // Other action names and disabled buttons are ignored, so a greyed-out button cannot be
        // pressed this way.
        if (action != pressAction() || !widget()->isEnabled())
            return;
        // From the event loop: the panel's owner may open a modal box, which must not hold up the
        // assistive technology that asked.
        QPointer<TCapBtn> button(Button());
        // The guarded pointer is checked again when the queued call runs, because the button may
        // be gone by then.
        QMetaObject::invokeMethod(
            button,
            [button] {
                if (!button)
                    return;
                // Nothing is reported if the button's parent is not a caption panel.
                if (auto* panel = qobject_cast<TCaptionPanel*>(button->parentWidget()))
                    panel->NotifyButtonClick(button->Style());
            },
            Qt::QueuedConnection);
    }

    QStringList keyBindingsForAction(const QString& action) const override
    {
        const QString shortcut = Shortcut();
        // Empty unless the press action is asked for and a shortcut is set.
        if (action != pressAction() || shortcut.isEmpty())
            return {};
        return {shortcut};
    }

private:
    TCapBtn* Button() const { return static_cast<TCapBtn*>(widget()); }
    QString Shortcut() const
    {
        // An unset property gives an empty key sequence, and so an empty string.
        return widget()->property(kAccessibleShortcutProperty).value<QKeySequence>().toString(QKeySequence::NativeText);
    }
};

// A link label: a text, named by its caption without its mark-up.
class TLinkLabelAccessible : public TAccessibleContainer
{
public:
    explicit TLinkLabelAccessible(TCustomLinkLabel* label)
        : TAccessibleContainer(label, QAccessible::StaticText)
    {
    }

    int childCount() const override { return 0; }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return PlainText(static_cast<TCustomLinkLabel*>(widget())->Caption());
        return TAccessibleContainer::text(t);
    }

private:
    static QString PlainText(const QString& caption)
    {
        // Without '<' there is no tag to strip, so only entities are replaced.
        if (!caption.contains(u'<'))
            return ReplaceEntities(caption);
        QString plain;
        bool inTag = false;
        // Tags and line breaks are dropped: "a<b>c</b>\nd" becomes "acd".
        for (const QChar c : caption) {
            if (c == u'<')
                inTag = true;
            else if (c == u'>')
                inTag = false;
            else if (!inTag && c != u'\r' && c != u'\n')
                plain += c;
        }
        return ReplaceEntities(plain);
    }
};

// Any other object gets nullptr, which leaves it to the other factories installed with Qt.
QAccessibleInterface* DisplayFactory(const QString&, QObject* object)
{
    if (auto* panel = qobject_cast<TCaptionPanel*>(object))
        return new TCaptionPanelAccessible(panel);
    if (auto* button = qobject_cast<TCapBtn*>(object))
        return new TCapBtnAccessible(button);
    if (auto* label = qobject_cast<TCustomLinkLabel*>(object))
        return new TLinkLabelAccessible(label);
    return nullptr;
}

} // namespace

void InstallDisplayAccessibility()
{
    // A function-local static is initialised only once, even if two threads call at the same time,
    // so every later call does nothing.
    [[maybe_unused]] static const bool installed = [] {
        InstallToolkitAccessibility();
        RegisterAccessibleDecoration(TCustomLED::staticMetaObject);
        RegisterAccessibleDecoration(TGradient::staticMetaObject);
        RegisterAccessibleContainer(TCaptionPanel::staticMetaObject);
        QAccessible::installFactory(DisplayFactory);
        return true;
    }();
}
