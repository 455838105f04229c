/*
 * Builds the main window's menu bar from the flat menu table. BuildMainMenu installs a proxy style
 * on the bar, then AddChildren walks the table depth first from the bar's level: entries with
 * children become menus, "-" entries become separators and the rest become actions. Each level's
 * captions get automatic accelerators before they are added, and every action, a submenu's own
 * action included, takes the entry's name, picture and shortcut. The map returned lets the window
 * reach each entry's action by its name.
 */
#include "MainMenu.h"

#include "IconFiles.h"
#include "MenuTree.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>

namespace {

// Pictures are drawn in a square of this side, and the caption starts this many pixels after it;
// measuring and drawing both use these values, so the drawn content fits the measured size.
constexpr int kMenuImageSizePx = 16;
constexpr int kImageTextGapPx = 4;

// Qt's menu bar shows an entry's picture instead of its caption; this program's bar shows the
// picture beside the caption. The style measures and draws such entries as picture, gap, caption,
// and leaves every other element to the style it wraps.
class TMenuBarStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override
    {
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        // Only bar entries with a picture are measured here. Their content is picture, gap and
        // caption side by side, as tall as the taller of picture and caption; the wrapped style
        // then pads it as it pads any bar entry. Example: a caption 50 by 14 gives 70 by 16.
        if (type != CT_MenuBarItem || !item || item->icon.isNull())
            return QProxyStyle::sizeFromContents(type, option, size, widget);
        // Measured with the mnemonic shown, so the "&" itself takes no width, as when it is drawn.
        const QSize text = item->fontMetrics.size(Qt::TextShowMnemonic, item->text);
        const QSize content(kMenuImageSizePx + kImageTextGapPx + text.width(), qMax(kMenuImageSizePx, text.height()));
        return QProxyStyle::sizeFromContents(type, option, content, widget);
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        // Other elements, and bar entries without a picture, are drawn by the wrapped style
        // exactly as before.
        if (element != CE_MenuBarItem || !item || item->icon.isNull()) {
            QProxyStyle::drawControl(element, option, painter, widget);
            return;
        }
        // The entry's ground (and highlight) first, without picture or caption.
        QStyleOptionMenuItem ground(*item);
        ground.icon = QIcon();
        ground.text.clear();
        QProxyStyle::drawControl(element, &ground, painter, widget);

        const int textWidth = item->fontMetrics.size(Qt::TextShowMnemonic, item->text).width();
        const int contentWidth = kMenuImageSizePx + kImageTextGapPx + textWidth;
        const QRect& r = item->rect;
        // The same sum as in sizeFromContents, centred in the entry by halving the spare width: an
        // entry 90 wide with content 70 starts its picture 10 pixels in.
        const int left = r.left() + (r.width() - contentWidth) / 2;
        const bool enabled = item->state & State_Enabled;
        const QRect imageRect(left, r.top() + (r.height() - kMenuImageSizePx) / 2, kMenuImageSizePx, kMenuImageSizePx);
        // A disabled entry paints its picture in the Disabled mode.
        item->icon.paint(painter, imageRect, Qt::AlignCenter, enabled ? QIcon::Normal : QIcon::Disabled);

        int flags = Qt::AlignVCenter | Qt::AlignLeft | Qt::TextShowMnemonic | Qt::TextSingleLine | Qt::TextDontClip;
        // When the style does not underline shortcuts at this moment, the mnemonic mark is hidden
        // but the "&" still takes no room.
        if (!styleHint(SH_UnderlineShortcut, item, widget))
            flags |= Qt::TextHideMnemonic;
        // An entry whose menu is open, both selected and pressed, takes the highlighted text
        // colour; every other entry takes the button text colour.
        const bool open = (item->state & State_Selected) && (item->state & State_Sunken);
        // QRect::right() is the last pixel inside the picture, so adding 1 and then the gap leaves
        // exactly the gap between them.
        const QRect textRect(imageRect.right() + 1 + kImageTextGapPx, r.top(), textWidth, r.height());
        drawItemText(painter, textRect, flags, item->palette, enabled, item->text,
                     open ? QPalette::HighlightedText : QPalette::ButtonText);
    }
};

QStringList LevelCaptions(const std::vector<int>& items)
{
    QStringList captions;
    for (const int i : items)
        captions << MenuTree()[static_cast<std::size_t>(i)].Caption;
    return captions;
}

// The object name is also the key under which AddChildren files the action. An image index beyond
// the list gives a null icon through QList::value.
void ApplyItemData(QAction* action, const TMenuItemData& item, const QList<QIcon>& images)
{
    action->setObjectName(QString::fromLatin1(item.Name));
    if (item.ImageIndex != kNoImage)
        action->setIcon(images.value(item.ImageIndex));
    if (item.ShortCut != 0)
        action->setShortcut(ShortCutToKeySequence(item.ShortCut));
}

// Adds the children of `parent` to `menu` (or to the bar when menu is null), depth first.
void AddChildren(int parent, QMenuBar& bar, QMenu* menu, const QList<QIcon>& images, QHash<QString, QAction*>& actions)
{
    const std::vector<int> children = MenuChildren(parent);
    // Accelerators are chosen over all siblings at once, so letters are unique within one menu;
    // captions[k] belongs to children[k] because the list keeps its order and count.
    const QStringList captions = WithAutomaticAccelerators(LevelCaptions(children));
    for (std::size_t k = 0; k < children.size(); ++k) {
        const int index = children[k];
        const TMenuItemData& item = MenuTree()[static_cast<std::size_t>(index)];
        const QString& caption = captions[static_cast<qsizetype>(k)];
        QAction* action = nullptr;
        if (HasChildren(index)) {
            QMenu* submenu = menu ? menu->addMenu(caption) : bar.addMenu(caption);
            submenu->setObjectName(QString::fromLatin1(item.Name));
            action = submenu->menuAction();
            // The recursion fills the whole submenu before the next sibling is added, so the menus
            // follow table order.
            AddChildren(index, bar, submenu, images, actions);
        } else if (item.IsSeparator()) {
            action = menu ? menu->addSeparator() : bar.addSeparator();
        } else {
            action = menu ? menu->addAction(caption) : bar.addAction(caption);
        }
        ApplyItemData(action, item, images);
        // Separators and submenu actions enter the map too; a later entry of the same name would
        // replace an earlier one here.
        actions.insert(action->objectName(), action);
    }
}

} // namespace

QList<QIcon> MenuImages()
{
    // Each picture is read when a menu first draws it: the bar shows two of the twelve.
    QList<QIcon> images;
    for (int i = 0; i < kMenuImageCount; ++i)
        images << IconFromFiles({{QStringLiteral(":/app/menu-%1.png").arg(i, 2, 10, QLatin1Char('0')),
                                  QSize(kMenuImageSizePx, kMenuImageSizePx)}});
    return images;
}

QHash<QString, QAction*> BuildMainMenu(QMenuBar& bar)
{
    // The proxy wraps a new style of the name the bar uses now. setStyle does not take ownership,
    // so parenting to the bar deletes the style with it.
    auto* style = new TMenuBarStyle(bar.style()->name());
    style->setParent(&bar);
    bar.setStyle(style);
    QHash<QString, QAction*> actions;
    // Parent -1 starts from the bar's own entries.
    AddChildren(-1, bar, nullptr, MenuImages(), actions);
    return actions;
}
