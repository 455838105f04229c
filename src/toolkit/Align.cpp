/*
 * Keeps each widget's alignment settings in a shared hash and turns those settings into child
 * geometry. ComputeAlignment is a pure calculation over TAlignItem values. AlignChildren gathers a
 * parent's non-window children into such items, computes their bounds and moves only the children
 * that are aligned and not hidden. The setters store into the hash and call RequestRealign on the
 * parent, which delivers a layout request at once. An entry leaves the hash when its widget is
 * destroyed.
 */
#include "Align.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHash>
#include <QWidget>
#include <algorithm>
#include <optional>

namespace {

// The settings of the widgets that have any, by widget. Reading them is on the path of every
// realignment, which runs for each move, resize, show and hide of a child: a hash beats looking a
// dynamic property up by name, which first searches every declared property of the class.
struct TAlignSettings {
    TAlign Align = alNone;
    // Tells an explicit alNone apart from no setting at all; GetAlign answers alNone in both
    // cases.
    bool AlignSet = false;
    bool WithMargins = false;
    // Stays empty until SetAlignWithMargins runs; until then GetMargins answers the default of 3
    // on each side.
    std::optional<TMargins> Margins;
};

// Never destroyed: a widget may go after the statics of this file.
QHash<const QWidget*, TAlignSettings>& AllSettings()
{
    static auto* settings = new QHash<const QWidget*, TAlignSettings>;
    return *settings;
}

const TAlignSettings* FindSettings(const QWidget* widget)
{
    const auto& all = AllSettings();
    const auto found = all.constFind(widget);
    // Answers null for a widget that was never set, so the getters never add entries.
    return found == all.constEnd() ? nullptr : &*found;
}

TAlignSettings& SettingsOf(QWidget* widget)
{
    auto& all = AllSettings();
    auto found = all.find(widget);
    if (found == all.end()) {
        // The connection is made once, on the first insertion, and it removes the entry when the
        // widget goes. The captured pointer serves only as a key at that point.
        found = all.insert(widget, TAlignSettings{});
        QObject::connect(widget, &QObject::destroyed, [widget] { AllSettings().remove(widget); });
    }
    return *found;
}

// The room an item takes: its bounds grown by its margins when it uses them.
TMargins Room(const TAlignItem& item)
{
    // Without WithMargins, the stored margins are ignored entirely.
    return item.WithMargins ? item.Margins : TMargins{0, 0, 0, 0};
}

} // namespace

QRect TRect::ToQRect() const
{
    // Width and height are clamped at 0, so a rectangle whose Right lies left of its Left yields
    // an empty QRect.
    return QRect(Left, Top, std::max(0, Width()), std::max(0, Height()));
}

int ClampCoord(long long value)
{
    // Cuts values beyond ±kCoordLimit down to that limit, so the int coordinates built from them
    // stay far from overflow.
    return static_cast<int>(std::clamp<long long>(value, -kCoordLimit, kCoordLimit));
}

TRect MakeRect(long long left, long long top, long long right, long long bottom)
{
    return {ClampCoord(left), ClampCoord(top), ClampCoord(right), ClampCoord(bottom)};
}

std::vector<TRect> ComputeAlignment(const TRect& area, std::span<const TAlignItem> items)
{
    std::vector<TRect> result;
    // Starting from the current bounds is what leaves unaligned, custom and hidden items where
    // they are.
    result.reserve(items.size());
    for (const auto& item : items)
        result.push_back(item.Bounds);

    // Edges of the space still free, widened so that sums of clamped values never overflow.
    long long left = area.Left, top = area.Top, right = area.Right, bottom = area.Bottom;

    // Collects the visible items of one alignment and sorts them stably by `before`, so items with
    // equal keys keep their order in `items`.
    auto ordered = [&](TAlign align, auto before) {
        std::vector<std::size_t> order;
        for (std::size_t i = 0; i < items.size(); ++i)
            if (items[i].Visible && items[i].Align == align)
                order.push_back(i);
        std::stable_sort(order.begin(), order.end(),
                         [&](std::size_t a, std::size_t b) { return before(items[a].Bounds, items[b].Bounds); });
        return order;
    };
    // Places item i in the slot l, t, r, b, inset by its margins. Example: with area 0,0,100,100
    // and a top item of height 20 and margins of 3, h is 26, place gives 3,3,97,23, and the next
    // top item starts at 26.
    auto place = [&](std::size_t i, long long l, long long t, long long r, long long b) {
        const TMargins m = Room(items[i]);
        result[i] = MakeRect(l + m.Left, t + m.Top, r - m.Right, b - m.Bottom);
    };
    auto heightWithRoom = [&](std::size_t i) {
        const TMargins m = Room(items[i]);
        return static_cast<long long>(items[i].Bounds.Height()) + m.Top + m.Bottom;
    };
    auto widthWithRoom = [&](std::size_t i) {
        const TMargins m = Room(items[i]);
        return static_cast<long long>(items[i].Bounds.Width()) + m.Left + m.Right;
    };

    for (std::size_t i : ordered(alTop, [](const TRect&a, const TRect&b) { return a.Top < b.Top; })) {
        const long long h = heightWithRoom(i);
        place(i, left, top, right, top + h);
        top += h;
    }
    // Sorted by bottom edge, highest value first, so the lowest item sits against the bottom and
    // the others stack above it.
    for (std::size_t i : ordered(alBottom, [](const TRect&a, const TRect&b) { return a.Bottom > b.Bottom; })) {
        const long long h = heightWithRoom(i);
        place(i, left, bottom - h, right, bottom);
        bottom -= h;
    }
    // Side items come after the top and bottom ones, so they span only the height left between
    // those.
    for (std::size_t i : ordered(alLeft, [](const TRect&a, const TRect&b) { return a.Left < b.Left; })) {
        const long long w = widthWithRoom(i);
        place(i, left, top, left + w, bottom);
        left += w;
    }
    for (std::size_t i : ordered(alRight, [](const TRect&a, const TRect&b) { return a.Right > b.Right; })) {
        const long long w = widthWithRoom(i);
        place(i, right - w, top, right, bottom);
        right -= w;
    }
    // Every client item receives the same remaining space, so two client items overlap.
    for (std::size_t i : ordered(alClient, [](const TRect&, const TRect&) { return false; }))
        place(i, left, top, right, bottom);
    return result;
}

TAlign GetAlign(const QWidget* widget)
{
    const TAlignSettings* settings = FindSettings(widget);
    return settings && settings->AlignSet ? settings->Align : alNone;
}

void SetAlign(QWidget* widget, TAlign align)
{
    TAlignSettings& settings = SettingsOf(widget);
    // An unchanged value triggers no realignment.
    if (settings.AlignSet && settings.Align == align)
        return;
    settings.Align = align;
    settings.AlignSet = true;
    RequestRealign(widget->parentWidget());
}

bool GetAlignWithMargins(const QWidget* widget)
{
    const TAlignSettings* settings = FindSettings(widget);
    return settings && settings->WithMargins;
}

TMargins GetMargins(const QWidget* widget)
{
    const TAlignSettings* settings = FindSettings(widget);
    return settings && settings->Margins ? *settings->Margins : TMargins{};
}

void SetAlignWithMargins(QWidget* widget, bool on, TMargins margins)
{
    TAlignSettings& settings = SettingsOf(widget);
    settings.WithMargins = on;
    settings.Margins = margins;
    // Realigns every time, even when the values did not change.
    RequestRealign(widget->parentWidget());
}

void AlignChildren(QWidget* parent, const TRect& area)
{
    std::vector<QWidget*> children;
    std::vector<TAlignItem> items;
    for (QObject* object : parent->children()) {
        auto* child = qobject_cast<QWidget*>(object);
        if (!child || child->isWindow())
            continue;
        children.push_back(child);
        items.push_back({GetAlign(child), TRect::FromQRect(child->geometry()), GetAlignWithMargins(child),
                         GetMargins(child), !child->isHidden()});
    }
    const std::vector<TRect> bounds = ComputeAlignment(area, items);
    for (std::size_t i = 0; i < children.size(); ++i) {
        const TAlign align = items[i].Align;
        if (!items[i].Visible || align == alNone || align == alCustom)
            continue;
        const QRect r = bounds[i].ToQRect();
        // Only a changed geometry is set, so unchanged children receive no move or resize.
        if (children[i]->geometry() != r)
            children[i]->setGeometry(r);
    }
}

void RequestRealign(QWidget* parent)
{
    if (!parent)
        return;
    // sendEvent delivers the event at once, so for a parent that handles the request, its children
    // are realigned by the time this returns.
    QEvent request(QEvent::LayoutRequest);
    QCoreApplication::sendEvent(parent, &request);
}
