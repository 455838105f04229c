/*
 * Reads the accessibility tree depth first from the application object, queries every interface
 * each visible object offers, and collects the inconsistencies it finds as text. Walk clears the
 * shared state (problems, the set of interfaces reached, the object count) and then runs Read
 * recursively, followed by CheckWindow. CheckWindow relies on the set that Read has filled: an
 * object Read never reached is reported as missing, so the two must run in that order. Objects
 * gives the count from the last walk only.
 */
#pragma once
// The monkey's accessibility share: the whole tree that Qt's accessibility shows, read the way an
// assistive technology reads it (every text, state, rectangle, action, text and value of every
// object, from the application down), with the tree's own consistency checked, and what the main
// window's objects say compared with what the window shows.

#include "FormatSettings.h"
#include "Unit1.h"
#include "WindowAccessibility.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QSet>
#include <QStringList>

class TAccessibleWalk
{
public:
    // Holds a reference to the form, so the form must outlive the walker.
    explicit TAccessibleWalk(const TForm1& form)
        : F(form)
    {
    }

    // Reads every object; returns what is wrong, or an empty text.
    QString Walk()
    {
        // Clearing first keeps walks independent: a set left over from an earlier walk would make
        // every object look reached twice.
        FProblems.clear();
        FSeen.clear();
        FObjects = 0;
        Read(QAccessible::queryAccessibleInterface(qApp), nullptr, 0);
        CheckWindow();
        return FProblems.join(QStringLiteral("; "));
    }

    int Objects() const { return FObjects; }

private:
    // A branch deeper than this is reported the same way as a cycle.
    static constexpr int kDeepest = 16;

    // Gives the class name and the object name; an interface without an object gives an empty
    // class name and "(no object)".
    static QString NameOf(QAccessibleInterface* iface)
    {
        QObject* object = iface->object();
        return QStringLiteral("%1 %2").arg(object ? QString::fromLatin1(object->metaObject()->className()) : QString(),
                                           object ? object->objectName() : QStringLiteral("(no object)"));
    }

    void Problem(QAccessibleInterface* iface, const QString& what)
    {
        FProblems << QStringLiteral("accessible %1: %2").arg(NameOf(iface), what);
    }

    void Read(QAccessibleInterface* iface, QAccessibleInterface* parent, int depth)
    {
        // A null or invalid interface is reported under its parent's name and not descended into.
        if (!iface || !iface->isValid()) {
            FProblems << QStringLiteral("an invalid accessible interface under %1")
                             .arg(parent ? NameOf(parent) : QStringLiteral("the application"));
            return;
        }
        // The depth and duplicate checks come before the insertion, so an interface reached a
        // second time is caught. Invisible objects are still inserted, which lets Expect find them
        // later.
        if (depth > kDeepest || FSeen.contains(iface)) {
            Problem(iface, QStringLiteral("reached twice or too deep: the tree has a cycle"));
            return;
        }
        FSeen.insert(iface);
        // What no one sees (the drop-downs while they are closed) is not read.
        if (iface->state().invisible && parent)
            return;
        // Counts only the objects actually read, not the invisible ones skipped above.
        ++FObjects;

        // Everything a reader may ask for.
        (void)iface->role();
        (void)iface->state();
        for (QAccessible::Text t : {QAccessible::Name, QAccessible::Description, QAccessible::Value, QAccessible::Help,
                                    QAccessible::Accelerator})
            (void)iface->text(t);
        const QRect rect = iface->rect();
        if (QAccessibleActionInterface* actions = iface->actionInterface())
            for (const QString& action : actions->actionNames()) {
                (void)actions->localizedActionName(action);
                (void)actions->keyBindingsForAction(action);
            }
        if (QAccessibleTextInterface* text = iface->textInterface()) {
            const int count = text->characterCount();
            // The text over the whole range must be exactly as long as the character count: for
            // example, a count of 5 with 4 characters returned is reported.
            if (text->text(0, count).size() != count)
                Problem(iface, QStringLiteral("its text is not %1 characters long").arg(count));
            int start = 0, end = 0;
            (void)text->textAtOffset(0, QAccessible::WordBoundary, &start, &end);
            (void)text->cursorPosition();
            for (int i = 0; i < text->selectionCount(); ++i)
                text->selection(i, &start, &end);
            // Guarded because an empty text would ask for the rectangle of character -1.
            if (count > 0)
                (void)text->characterRect(count - 1);
        }
        if (QAccessibleValueInterface* value = iface->valueInterface()) {
            const double v = value->currentValue().toDouble();
            // Compared as doubles, so the minimum and maximum values themselves are in range.
            if (v < value->minimumValue().toDouble() || v > value->maximumValue().toDouble())
                Problem(iface, QStringLiteral("value %1 outside its range").arg(v));
        }
        // Hit-tests the centre only when the rectangle has an area.
        if (!rect.isEmpty())
            (void)iface->childAt(rect.center().x(), rect.center().y());

        const int count = iface->childCount();
        for (int i = 0; i < count; ++i) {
            QAccessibleInterface* child = iface->child(i);
            // A missing child is reported with its index and the count, for example "no child 2 of
            // 5", and the walk goes on to the next index.
            if (!child) {
                Problem(iface, QStringLiteral("no child %1 of %2").arg(i).arg(count));
                continue;
            }
            // The parent and child links are cross-checked only for the window's own objects, but
            // every child is still read below.
            if (Ours(child)) {
                // The tree must read the same both ways.
                if (iface->indexOfChild(child) != i)
                    Problem(child,
                            QStringLiteral("its parent finds it at %1, not %2").arg(iface->indexOfChild(child)).arg(i));
                if (child->parent() != iface)
                    Problem(child, QStringLiteral("its parent is %1, not %2")
                                       .arg(child->parent() ? NameOf(child->parent()) : QStringLiteral("none"),
                                            NameOf(iface)));
            }
            Read(child, iface, depth + 1);
        }
    }

    // The window's own objects (Qt's menus and boxes answer for themselves).
    bool Ours(QAccessibleInterface* iface) const
    {
        // Climbs the parent chain to the form, so an interface without an object, or one outside
        // the form, is not ours. Menus, the menu bar and the direct children of a menu are
        // excluded even inside the form.
        QObject* object = iface->object();
        for (QObject* o = object; o; o = o->parent())
            if (o == &F)
                return !qobject_cast<QMenu*>(object) && !qobject_cast<QMenuBar*>(object)
                       && (!object->parent() || !qobject_cast<QMenu*>(object->parent()));
        return false;
    }

    void Expect(QObject* object, QAccessible::Text t, const QString& expected)
    {
        // The object must have been reached by Read during this walk; otherwise it is reported as
        // missing and its text is not compared.
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(object);
        if (!iface || !FSeen.contains(iface)) {
            FProblems << QStringLiteral("%1 is not in the accessible tree").arg(object->objectName());
            return;
        }
        const QString shown = iface->text(t);
        // The wording follows the kind of text: Name gives "named", Description gives "described",
        // and any other kind gives "valued".
        if (shown != expected)
            Problem(iface, QStringLiteral("%1 \"%2\", while the window shows \"%3\"")
                               .arg(t == QAccessible::Name          ? QStringLiteral("named")
                                    : t == QAccessible::Description ? QStringLiteral("described")
                                                                    : QStringLiteral("valued"),
                                    shown, expected));
    }

    // What the window's objects say against what the window shows.
    void CheckWindow()
    {
        const std::tuple<MarkerKind, TCaptionPanel*, TTrackBar*, TCalcEdit*> inputs[] = {
            {MarkerKind::triplo, F.panel_triplo, F.Track_triplo, F.edit_triplo},
            {MarkerKind::afp, F.panel_afp, F.Track_afp, F.edit_afp},
            {MarkerKind::hcg, F.panel_hcg, F.Track_hcg, F.edit_hcg},
            {MarkerKind::e3, F.panel_E3, F.Track_E3, F.edit_E3},
        };
        for (const auto& [kind, panel, slider, edit] : inputs) {
            // The panel tells the value its edit shows once left, the slider its own position,
            // both in the marker's unit and with the state.
            const QString unit = kind == MarkerKind::triplo ? QString() : QStringLiteral(" MoM");
            const QString words = AlertWords(panel);
            // The slider position divided by the marker's scale: with a scale of 10, position 25
            // gives 2.5. It is then formatted with the ",0.##" pattern under the current locale
            // settings.
            const long double position = static_cast<long double>(slider->Position()) / Describe(kind).scale;
            const QString sliderValue =
                Locale::ToQString(NumberText::FormatFloat(u",0.##", position, Locale::FormatSettings())) + unit;
            // The panel describes the edit's displayed text, the slider describes its own
            // position, and the edit describes only the alert words.
            Expect(panel, QAccessible::Description, edit->DisplayText() + unit + QStringLiteral(", ") + words);
            Expect(slider, QAccessible::Description, sliderValue + QStringLiteral(", ") + words);
            Expect(slider, QAccessible::Value, sliderValue);
            Expect(edit, QAccessible::Description, words);
        }
        // The finding captions are read once, when this table is built, before any of the
        // comparisons below.
        const std::tuple<TCaptionPanel*, TLED*, QObject*, QString, TLinkLabel*> results[] = {
            {F.panel_fauxpo, F.led_fauxpo, F.label_fauxpo, F.label_fauxpo->Caption(), F.cat_fauxpo},
            {F.panel_chromo, F.led_chromo, F.label_chromo, F.label_chromo->Caption(), F.cat_chromo},
            {F.panel_malfo, F.led_malfo, F.label_malfo, F.label_malfo->Caption(), F.cat_malfo},
            {F.panel_patho, F.led_patho, F.label_patho, F.label_patho->Caption(), F.cat_patho},
        };
        for (const auto& [panel, led, finding, findingText, action] : results) {
            // The panel's description depends on whether its lamp is active: blinking or steady.
            Expect(panel, QAccessible::Description, led->Active() ? kLampBlinking : kLampSteady);
            Expect(finding, QAccessible::Name, findingText);
            Expect(action, QAccessible::Name, action->Caption());
        }
    }

    const TForm1& F;
    QStringList FProblems;
    // Holds interface pointers from the current walk only; Walk clears it at the start.
    QSet<QAccessibleInterface*> FSeen;
    int FObjects = 0;
};
