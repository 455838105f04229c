/*
 * Parses the caption into a node tree and paints it as wrapped text with links. Setting the
 * caption makes the parser, which is created on first use, build a new tree; the tree's root
 * carries the font's styles and the font colour. Paint renders the tree into an off-screen
 * picture, may resize the label to fit the text, places the text by the layout and stores that
 * origin in the root, where the pointer tests and link regions look for it. Pointer events change
 * the state of the link under the pointer and queue it in FLinksToRedraw, and the next paintEvent
 * redraws only those links if the dirty region lies inside them. FActiveLinkNode and the queue
 * point into the tree, so they are cleared before any part of the tree is destroyed.
 */
#include "LinkLabel.h"

#include "Accessibility.h"
#include "Align.h"
#include "ExPanel.h"

#include <QEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <algorithm>

TCustomLinkLabel::TCustomLinkLabel(QWidget* owner)
    : TExGraphicControl(owner)
    , FNodeTree(std::make_unique<TNodeTree>())
{
    // ColorChanged turns FParentColor off, so it is set back after SetColor and the new label
    // follows its parent's colour.
    SetColor(clWindow);
    FParentColor = true;
    // Move events must arrive without a button held, or hot links and the link cursor would never
    // show.
    setMouseTracking(true);
    resize(kDefaultWidthPx, kDefaultHeightPx);
    // The cursor restored when the pointer leaves a link; Loaded takes it again once the owner has
    // set properties.
    FOriginalCursor = cursor().shape();
    ApplyFontToRoot();
}

TCustomLinkLabel::~TCustomLinkLabel() = default;

std::unique_ptr<IParser> TCustomLinkLabel::MakeParser()
{
    return std::make_unique<TDefaultParser>();
}

std::unique_ptr<IRenderer> TCustomLinkLabel::MakeRenderer()
{
    return std::make_unique<TDefaultRenderer>();
}

IParser& TCustomLinkLabel::Parser()
{
    // Made once, through the virtual MakeParser, and pointed at this label, so each dynamic part
    // met while parsing asks GetDynamicNodeSource and so OnDynamicTagInit.
    if (!FParser) {
        FParser = MakeParser();
        FParser->SetDynamicNodeHandler(this);
    }
    return *FParser;
}

IRenderer& TCustomLinkLabel::Renderer()
{
    // The renderer is made on first use even from const getters, hence the const_cast.
    if (!FRenderer)
        FRenderer = const_cast<TCustomLinkLabel*>(this)->MakeRenderer();
    return *FRenderer;
}

const IRenderer& TCustomLinkLabel::Renderer() const
{
    return const_cast<TCustomLinkLabel*>(this)->Renderer();
}

void TCustomLinkLabel::NotifyCaptionChanged()
{
    Fire(OnCaptionChanged, this);
}

void TCustomLinkLabel::NotifyLinkClick(int LinkNumber, const QString& LinkText, const QString& LinkParam)
{
    Fire(OnLinkClick, this, LinkNumber, LinkText, LinkParam);
}

void TCustomLinkLabel::NotifyDynamicTagInit(QString& Source, int Number)
{
    // A handler that sets nothing leaves the source empty, and the parser then adds no children to
    // the part.
    Source.clear();
    Fire(OnDynamicTagInit, this, Source, Number);
}

QString TCustomLinkLabel::GetDynamicNodeSource(TDynamicNode& node)
{
    QString source;
    NotifyDynamicTagInit(source, node.Number());
    return source;
}

void TCustomLinkLabel::SetCaption(const QString& caption)
{
    // The same caption returns before any work, so OnCaptionChanged does not fire.
    if (caption == FCaption)
        return;
    // Text keeps the caption as one item, even when it came through SetText with several lines.
    FText = QStringList{caption};
    FCaption = caption;
    // The active link and the queued links point into the tree that is about to be destroyed.
    ForgetLinks();
    // The old tree goes; an empty one stands in while the caption is parsed, since a handler
    // of the dynamic parts may let the label paint or take the pointer meanwhile.
    FNodeTree = std::make_unique<TNodeTree>();
    ApplyFontToRoot();
    // The link and dynamic-part numbers restart for every caption.
    TLinkNode::ResetNumbering();
    TDynamicNode::ResetNumbering();
    try {
        // Parse may throw out of an OnDynamicTagInit handler.
        FNodeTree = Parser().Parse(caption);
    } catch (...) {
        // A handler of the dynamic parts failed: the label still needs a tree to paint.
        FNodeTree = std::make_unique<TNodeTree>();
        ApplyFontToRoot();
        Invalidate();
        // The caption and Text already hold the new value, but OnCaptionChanged is not fired.
        throw;
    }
    // The parsed tree has a fresh root, which needs the font again.
    ApplyFontToRoot();
    Invalidate();
    NotifyAccessibleNameChanged(this);
    NotifyCaptionChanged();
}

void TCustomLinkLabel::SetText(const QStringList& lines)
{
    QString caption;
    // For {"a", "b"} the caption is "a\r\nb\r\n".
    for (const QString& line : lines)
        caption += line + QLatin1String("\r\n");
    SetCaption(caption);
}

void TCustomLinkLabel::SetTransparent(bool on)
{
    if (on == FTransparent)
        return;
    FTransparent = on;
    Invalidate();
}

void TCustomLinkLabel::SetLayout(TTextLayout layout)
{
    if (layout == FLayout)
        return;
    FLayout = layout;
    Invalidate();
}

TColor TCustomLinkLabel::LinkColor() const
{
    return Renderer().LinkColor();
}

void TCustomLinkLabel::SetLinkColor(TColor color)
{
    // Reading the current colour may create the renderer, so the one it belongs to is compared.
    if (color == LinkColor())
        return;
    Renderer().SetLinkColor(color);
    Invalidate();
}

TColor TCustomLinkLabel::LinkColorClicked() const
{
    return Renderer().LinkColorClicked();
}

void TCustomLinkLabel::SetLinkColorClicked(TColor color)
{
    if (color == LinkColorClicked())
        return;
    Renderer().SetLinkColorClicked(color);
    Invalidate();
}

TColor TCustomLinkLabel::LinkColorHot() const
{
    return Renderer().LinkColorHot();
}

void TCustomLinkLabel::SetLinkColorHot(TColor color)
{
    if (color == LinkColorHot())
        return;
    Renderer().SetLinkColorHot(color);
    Invalidate();
}

TFontStyles TCustomLinkLabel::LinkStyle() const
{
    return Renderer().LinkStyle();
}

void TCustomLinkLabel::SetLinkStyle(TFontStyles styles)
{
    if (styles == LinkStyle())
        return;
    Renderer().SetLinkStyle(styles);
    // The words of links were measured in the old style.
    FNodeTree->ClearWordInfo();
    Invalidate();
}

void TCustomLinkLabel::SetHotLinks(bool on)
{
    if (on == FHotLinks)
        return;
    FHotLinks = on;
    // Only a hot link goes back to normal; a clicked one keeps its state until the release.
    if (!on && FActiveLinkNode && FActiveLinkNode->State() == lsHot)
        ReturnActiveLinkToNormal();
}

void TCustomLinkLabel::SetAutoHeight(bool on)
{
    if (on == FAutoHeight)
        return;
    FAutoHeight = on;
    Invalidate();
}

void TCustomLinkLabel::SetMarginWidth(int pixels)
{
    // -5 becomes 0 before the comparison, so a second negative margin does nothing.
    pixels = std::max(0, pixels);
    if (pixels == FMarginWidth)
        return;
    FMarginWidth = pixels;
    Invalidate();
}

void TCustomLinkLabel::SetMarginHeight(int pixels)
{
    pixels = std::max(0, pixels);
    if (pixels == FMarginHeight)
        return;
    FMarginHeight = pixels;
    Invalidate();
}

void TCustomLinkLabel::SetFontColor(TColor color)
{
    if (color == FFontColor)
        return;
    FFontColor = color;
    ApplyFontToRoot();
    Invalidate();
}

void TCustomLinkLabel::SetParentColor(bool on)
{
    if (on == FParentColor)
        return;
    FParentColor = on;
    Invalidate();
}

void TCustomLinkLabel::ColorChanged()
{
    // Any colour set on the label, including the one in the constructor, stops it following the
    // parent.
    FParentColor = false;
    Invalidate();
}

TColor TCustomLinkLabel::EffectiveColor() const
{
    if (!FParentColor)
        return Color();
    const QWidget* parent = parentWidget();
    if (!parent)
        return Color();
    if (auto* panel = qobject_cast<const TExCustomPanel*>(parent))
        return panel->Color();
    return FromQColor(parent->palette().color(parent->backgroundRole()));
}

TSurface TCustomLinkLabel::TextSurface() const
{
    if (FTransparent)
        return SurfaceBehind(this);
    const TColor background = EffectiveColor();
    return {background, ToQColor(background)};
}

TColor TCustomLinkLabel::DrawnTextColor() const
{
    return FTransparent ? FFontColor : clNone;
}

void TCustomLinkLabel::Loaded()
{
    FOriginalCursor = cursor().shape();
}

void TCustomLinkLabel::ApplyFontToRoot()
{
    TRootNode& root = FNodeTree->Root();
    root.SetStyles(StylesOfFont(font()));
    root.SetColor(FFontColor);
}

void TCustomLinkLabel::Invalidate()
{
    // Makes the next paintEvent paint everything, even if the dirty region falls inside queued
    // links.
    FFullPaintPending = true;
    if (FTransparent)
        UpdateOverPanel(this);
    else
        update();
}

void TCustomLinkLabel::UpdateDynamicTag(int Number, const QString& Source)
{
    TRootNode& root = FNodeTree->Root();
    // Only outermost dynamic parts are visited, matched by their own Number.
    TTopLevelNodeEnumerator parts(root, ntDynamicNode);
    while (parts.HasNext()) {
        auto* part = static_cast<TDynamicNode*>(parts.GetNext());
        if (part->Number() != Number)
            continue;
        // The active link may be among the nodes about to be destroyed.
        for (const TNode* n = FActiveLinkNode; n; n = n->Parent())
            if (n == part) {
                FActiveLinkNode = nullptr;
                break;
            }
        // Queued links may also be inside the part, so the whole queue is dropped.
        FLinksToRedraw.clear();
        FLinkRegion = QRegion();
        part->DestroyChildren();
        // A new parser from MakeParser, not the cached one, and no dynamic-node handler is set on
        // it here.
        std::unique_ptr<IParser> parser = MakeParser();
        parser->AddSourceTreeToDynamicNode(*part, Source);
        // The cached link rectangles may describe links that no longer exist.
        root.ClearLinkRects();
        FFullPaintPending = true;
        if (FTransparent)
            ClaimPaintUnder(this);
        // The paint happens at once rather than being queued.
        repaint();
        return;
    }
    // Reached when no outermost part carries that number.
    throw ELinkLabelError("TCustomLinkLabel.UpdateDynamicTag: Tag not found");
}

QString TCustomLinkLabel::GetDynamicTagContents(int Number) const
{
    TTopLevelNodeEnumerator parts(FNodeTree->Root(), ntDynamicNode);
    // Here Number is a position counted from 0, not the part's own number as in UpdateDynamicTag.
    for (int i = 0; parts.HasNext(); ++i) {
        auto* part = static_cast<TDynamicNode*>(parts.GetNext());
        if (i == Number)
            return part->GetText();
    }
    throw ELinkLabelError("Unable to locate specified node");
}

void TCustomLinkLabel::changeEvent(QEvent* event)
{
    TExGraphicControl::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        ApplyFontToRoot();
        // Word measurements were taken in the old font.
        FNodeTree->ClearWordInfo();
        Invalidate();
    }
}

TRect TCustomLinkLabel::TextArea(QPoint origin) const
{
    // The bottom never lies above the top: with height 17, no margin and origin.y 20 it stays 20.
    return {origin.x(), origin.y(), width() - FMarginWidth, std::max(origin.y(), height() - FMarginHeight)};
}

void TCustomLinkLabel::SetClientHeight(int height)
{
    height = std::clamp(height, 0, QWIDGETSIZE_MAX);
    // A bottom-aligned label keeps its lower edge: y 100, height 17, new height 30 gives y 87.
    if (GetAlign(this) == alBottom)
        setGeometry(x(), y() + this->height() - height, width(), height);
    else
        resize(width(), height);
}

void TCustomLinkLabel::Paint(QPainter& painter)
{
    const TColor background = EffectiveColor();
    if (!FTransparent)
        painter.fillRect(rect(), ToQColor(background));

    // The picture is one pixel larger than the area inside the margins, and the text is laid
    // out up to its last column: text wraps at the client width less the margins.
    const int pictureWidth = std::max(1, width() - 2 * FMarginWidth + 1);
    const int pictureHeight = std::max(1, height() - 2 * FMarginHeight + 1);
    const qreal ratio = devicePixelRatioF();
    // The picture is scaled by the device pixel ratio so the text stays sharp; a null image (for
    // instance from a size too large) means nothing is drawn.
    QImage picture(QSize(pictureWidth, pictureHeight) * ratio, QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull())
        return;
    picture.setDevicePixelRatio(ratio);
    // The same resolution as the label, so that fonts given in points measure alike.
    picture.setDotsPerMeterX(qRound(logicalDpiX() / 0.0254));
    picture.setDotsPerMeterY(qRound(logicalDpiY() / 0.0254));
    // Transparent pixels let only the glyphs cover the parent's drawing.
    picture.fill(FTransparent ? QColor(Qt::transparent) : ToQColor(background));
    {
        // The painter on the picture must end, at the closing brace, before the picture is drawn.
        QPainter picturePainter(&picture);
        picturePainter.setFont(font());
        TPainterCanvas canvas(picturePainter, font(), TextSurface());
        Renderer().RenderTree(canvas, TRect{0, 0, pictureWidth - 1, pictureHeight - 1}, *FNodeTree);
    }
    // The height of the text just rendered.
    const int textHeight = Renderer().GetTextHeight();

    const TAlign align = GetAlign(this);
    // Other alignments impose the height, so the label does not fight them.
    if (FAutoHeight && (align == alNone || align == alTop || align == alBottom)) {
        // Widened so a large margin cannot overflow; text height 13 with margin 2 wants 17.
        const long long wanted = static_cast<long long>(textHeight) + 2LL * FMarginHeight;
        if (wanted != height() && wanted <= QWIDGETSIZE_MAX) {
            // The resize brings a new paint at the new size.
            SetClientHeight(static_cast<int>(wanted));
            return;
        }
    }

    const int top = FMarginHeight;
    const int bottom = height() - FMarginHeight;
    int y = top;
    // Height 17, no margin, text height 30, centred: y is (17 - 30) / 2 = -6, which the max below
    // turns into 0, so tall text starts at the top margin.
    if (FLayout == tlCenter)
        y = top + (bottom - top - textHeight) / 2;
    else if (FLayout == tlBottom)
        y = bottom - textHeight;
    const QPoint origin(FMarginWidth, std::max(y, FMarginHeight));
    // LinkRegion, IsOverLink and LinkAt all measure from this point.
    FNodeTree->Root().StartingPoint = origin;

    // A hot or clicked link keeps its colour through a full paint: the picture shows it in the
    // normal link colour, so it is left out there and drawn by itself.
    TLinkNode* active = FActiveLinkNode && FActiveLinkNode->State() != lsNormal ? FActiveLinkNode : nullptr;
    const QRegion activeRegion = active ? LinkRegion(*active) : QRegion();
    if (!activeRegion.isEmpty())
        painter.setClipRegion(QRegion(rect()) - activeRegion);
    painter.drawImage(origin, picture);
    painter.setClipping(false);
    if (!activeRegion.isEmpty())
        DrawLink(painter, *active);
}

void TCustomLinkLabel::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    PaintClaimedUnder(this, painter, event->region());
    // Links alone are redrawn only when no full paint is pending, links are queued and the whole
    // dirty region lies inside their regions.
    const bool linksOnly = !FFullPaintPending && !FLinksToRedraw.empty() && (event->region() - FLinkRegion).isEmpty();
    std::vector<TLinkNode*> links;
    // The queue is emptied whichever way the paint goes.
    links.swap(FLinksToRedraw);
    FLinkRegion = QRegion();
    if (linksOnly) {
        for (TLinkNode* link : links)
            DrawLink(painter, *link);
        return;
    }
    FFullPaintPending = false;
    Paint(painter);
}

QRegion TCustomLinkLabel::LinkRegion(const TLinkNode& link) const
{
    const QPoint origin = Origin();
    QRegion region;
    for (const TRect& r : link.TextRects())
        region += r.Translated(origin.x(), origin.y()).ToQRect();
    // Clipped to the label; an empty result makes DrawLink and RedrawLink do nothing.
    return region & rect();
}

void TCustomLinkLabel::DrawLink(QPainter& painter, TLinkNode& link)
{
    const QRegion region = LinkRegion(link);
    if (region.isEmpty())
        return;
    painter.save();
    painter.setClipRegion(region);
    // Transparent: the parent's drawing is already back under the region (Qt's, or the label's
    // own, see PaintClaimedUnder).
    if (!FTransparent)
        painter.fillRect(region.boundingRect(), ToQColor(EffectiveColor()));
    painter.setFont(font());
    TPainterCanvas canvas(painter, font(), TextSurface());
    Renderer().RenderNode(canvas, TextArea(Origin()), link);
    painter.restore();
}

void TCustomLinkLabel::RedrawLink(TLinkNode* link)
{
    const QRegion region = LinkRegion(*link);
    if (region.isEmpty())
        return;
    // A link queued twice is kept once, while its region is added again.
    if (std::find(FLinksToRedraw.begin(), FLinksToRedraw.end(), link) == FLinksToRedraw.end())
        FLinksToRedraw.push_back(link);
    FLinkRegion += region;
    if (FTransparent)
        UpdateOverPanel(this, region);
    else
        update(region);
}

void TCustomLinkLabel::ForgetLinks()
{
    FActiveLinkNode = nullptr;
    FLinksToRedraw.clear();
    FLinkRegion = QRegion();
}

void TCustomLinkLabel::MakeLinkState(TLinkNode* link, TLinkState state)
{
    // Moving to another link first returns the previous one to normal and redraws it.
    if (FActiveLinkNode == link && link->State() == state)
        return;
    if (FActiveLinkNode != link)
        ReturnActiveLinkToNormal();
    link->SetState(state);
    FActiveLinkNode = link;
    RedrawLink(link);
}

void TCustomLinkLabel::ReturnActiveLinkToNormal()
{
    if (!FActiveLinkNode)
        return;
    TLinkNode* link = FActiveLinkNode;
    // Cleared before the redraw so the old link is drawn in its normal colour.
    FActiveLinkNode = nullptr;
    link->SetState(lsNormal);
    RedrawLink(link);
}

bool TCustomLinkLabel::IsOverLink(QPoint pos) const
{
    // The pointer position is moved into the tree's coordinates by taking off the text origin.
    return FNodeTree->Root().IsPointInNodeClass(pos - Origin(), ntLinkNode);
}

TLinkNode* TCustomLinkLabel::LinkAt(QPoint pos) const
{
    if (!IsOverLink(pos))
        return nullptr;
    return static_cast<TLinkNode*>(FNodeTree->Root().GetNodeAtPointOfClass(pos - Origin(), ntLinkNode));
}

void TCustomLinkLabel::PointerMoved(QPoint pos, bool changeCursor)
{
    // While a link is held clicked, hovering changes no link state.
    const bool clicked = FActiveLinkNode && FActiveLinkNode->State() == lsClicked;
    if (IsOverLink(pos)) {
        if (changeCursor && cursor().shape() != FLinkCursor)
            setCursor(FLinkCursor);
        if (FHotLinks && !clicked)
            if (TLinkNode* link = LinkAt(pos))
                MakeLinkState(link, lsHot);
        return;
    }
    if (changeCursor && cursor().shape() != FOriginalCursor)
        setCursor(FOriginalCursor);
    if (FHotLinks && !clicked)
        ReturnActiveLinkToNormal();
}

void TCustomLinkLabel::mouseMoveEvent(QMouseEvent* event)
{
    TExGraphicControl::mouseMoveEvent(event);
    PointerMoved(event->position().toPoint(), true);
}

void TCustomLinkLabel::mousePressEvent(QMouseEvent* event)
{
    TExGraphicControl::mousePressEvent(event);
    event->accept(); // the press is the label's, not the parent's under it
    if (TLinkNode* link = LinkAt(event->position().toPoint()))
        MakeLinkState(link, lsClicked);
}

void TCustomLinkLabel::mouseReleaseEvent(QMouseEvent* event)
{
    TExGraphicControl::mouseReleaseEvent(event);
    if (TLinkNode* link = LinkAt(event->position().toPoint())) {
        // Taken before the handler, which may replace the caption and destroy the node.
        const int number = link->Number();
        const QString text = link->GetText();
        const QString param = link->GetParam();
        // The handler may free the label: the release is taken first, so that it does not travel
        // on to the parent afterwards, and nothing of the label is touched once it is gone.
        event->accept();
        const QPointer<TCustomLinkLabel> alive(this);
        try {
            NotifyLinkClick(number, text, param);
        } catch (...) {
            // The label still exists, so its clicked link is put back before the exception travels
            // on.
            if (alive)
                ReturnActiveLinkToNormal();
            throw;
        }
        if (!alive)
            return;
    }
    // A release off any link also returns a clicked link to normal.
    ReturnActiveLinkToNormal();
}

void TCustomLinkLabel::MouseLeave()
{
    // A clicked link keeps its state when the pointer leaves; a hot one is cleared only when hot
    // links are on.
    const bool clicked = FActiveLinkNode && FActiveLinkNode->State() == lsClicked;
    if (FHotLinks && !clicked)
        ReturnActiveLinkToNormal();
    TExGraphicControl::MouseLeave();
}
