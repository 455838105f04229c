#include "FixedWidthCanvas.h"
#include "LinkLabelParser.h"
#include "LinkLabelRenderer.h"
#include "LinkLabelTextHandler.h"
#include "LinkLabelTree.h"

#include <QtTest>
#include <functional>

namespace {

// Writes each element as B, E or S with its text, joined by '|'; any kind other than begin and end
// tags is shown as S.
QString DumpElements(const QString& text)
{
    TElementEnumerator elements(text);
    QStringList parts;
    while (!elements.IsEndReached()) {
        const TElement e = elements.PopNextElement();
        const char* kind = e.Kind == ekBeginTag ? "B" : e.Kind == ekEndTag ? "E" : "S";
        parts << QStringLiteral("%1:%2").arg(QLatin1String(kind), e.Text);
    }
    return parts.join(u'|');
}

QString Dump(const TNode& node);

// Children are dumped in order and separated by single spaces.
QString DumpChildren(const TParentNode& node)
{
    QStringList parts;
    for (const TNode* child : node.Children())
        parts << Dump(*child);
    return parts.join(u' ');
}

// A compact picture of a tree: "text", b{...}, c(ff){...}, link<number,param>{...},
// dyn<number>{...}, br, p, ?(unknown tag).
QString Dump(const TNode& node)
{
    // Leaf kinds are tried first; anything else is treated as a parent, and a parent of a kind not
    // listed gets an empty head but still its braces.
    if (auto* s = dynamic_cast<const TStringNode*>(&node))
        return u'"' + s->Text() + u'"';
    if (auto* a = dynamic_cast<const TActionNode*>(&node))
        return a->Action() == atLineBreak ? QStringLiteral("br") : QStringLiteral("p");
    if (auto* u = dynamic_cast<const TUnknownNode*>(&node))
        return QStringLiteral("?(%1)").arg(u->Text());
    QString head;
    if (auto* st = dynamic_cast<const TStyleNode*>(&node))
        head = st->Style() == fsBold ? "b" : st->Style() == fsItalic ? "i" : "u";
    else if (auto* c = dynamic_cast<const TColorNode*>(&node))
        head = QStringLiteral("c(%1)").arg(c->TextColor(), 0, 16);
    else if (auto* l = dynamic_cast<const TLinkNode*>(&node))
        head = QStringLiteral("link<%1,%2>").arg(l->Number()).arg(l->GetParam());
    else if (auto* d = dynamic_cast<const TDynamicNode*>(&node))
        head = QStringLiteral("dyn<%1>").arg(d->Number());
    // The static_cast takes for granted that every node reaching here is a TParentNode.
    return head + u'{' + DumpChildren(static_cast<const TParentNode&>(node)) + u'}';
}

// Link and dynamic numbers are reset first so the first of each in a caption is 0; a null handler
// leaves dynamic parts without a source.
std::unique_ptr<TNodeTree> ParseFresh(const QString& text, IDynamicNodeHandler* handler = nullptr)
{
    TLinkNode::ResetNumbering();
    TDynamicNode::ResetNumbering();
    TDefaultParser parser;
    parser.SetDynamicNodeHandler(handler);
    return parser.Parse(text);
}

class TScriptedHandler final : public IDynamicNodeHandler
{
public:
    // Must be set before parsing; Asked records the numbers of the parts asked for, in order.
    std::function<QString(int)> Source;
    QList<int> Asked;
    QString GetDynamicNodeSource(TDynamicNode& node) override
    {
        Asked << node.Number();
        return Source(node.Number());
    }
};

// Lays out `text` with the fixed-width canvas in a rectangle `width` pixels wide.
struct TLayout {
    std::unique_ptr<TNodeTree> Tree;
    TFixedWidthCanvas Canvas;
    TDefaultRenderer Renderer;
    TRect Rect;

    // The rectangle is 1000 pixels high so only the width decides where lines break; its right
    // edge is at.x() + width.
    TLayout(const QString& text, int width, QPoint at = {0, 0})
        : Tree(ParseFresh(text))
        , Rect{at.x(), at.y(), at.x() + width, at.y() + 1000}
    {
        // The root's colour is set before rendering, so plain text draws in black.
        Tree->Root().SetColor(clBlack);
        Renderer.RenderTree(Canvas, Rect, *Tree);
    }
};

// Fails if the call returns normally and compares what() with the message exactly; an exception of
// another type is not caught here.
template <typename Error, typename Call>
void ExpectError(Call call, const char* message)
{
    try {
        call();
        QFAIL(qPrintable(QStringLiteral("no error, expected \"%1\"").arg(QLatin1String(message))));
    } catch (const Error& e) {
        QCOMPARE(QString::fromUtf8(e.what()), QString::fromUtf8(message));
    }
}

// A string node of a class the tree does not know.
class TOwnStringNode final : public TStringNode
{
public:
    using TStringNode::TStringNode;
};

// An element class the text handler has no case for.
class TForeignElement final : public TParentTextElement
{
};

// Exposes the protected AddToBuffer so a test can put a foreign element into the buffer.
class TOpenTextHandler final : public TTextHandler
{
public:
    using TTextHandler::AddToBuffer;
    using TTextHandler::TTextHandler;
};

} // namespace

class TestLinkLabelEngine : public QObject
{
    Q_OBJECT

private slots:
    void elements_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("elements");
        // clang-format off
        QTest::newRow("plain text") << "Caryotype" << "S:Caryotype";
        // clang-format off
        QTest::newRow("begin and end tags") << "a<b>c</b>d" << "S:a|B:b|S:c|E:b|S:d";
        // Only CR LF pairs are removed: "a\r\nb\rc\nd\r\n" keeps the lone CR and LF and loses both
        // pairs.
        QTest::newRow("CR LF pairs go, lone CR and LF stay") << "a\r\nb\rc\nd\r\n" << "S:ab\rc\nd";
        // With no closing '>', the tag's text ends one character short: "link=abc" becomes
        // "link=ab".
        QTest::newRow("unclosed tag lacks the last character") << "x<link=abc" << "S:x|B:link=ab";
        QTest::newRow("unclosed end tag") << "x</bold" << "S:x|E:bol";
        QTest::newRow("lone < at the end") << "a<" << "S:a|B:";
        QTest::newRow("empty tags") << "<></>" << "B:|E:";
        QTest::newRow("> outside a tag is text") << "a>b<i>" << "S:a>b|B:i";
        // clang-format on
        // clang-format on
    }
    void elements()
    {
        QFETCH(QString, text);
        QFETCH(QString, elements);
        QCOMPARE(DumpElements(text), elements);
    }

    // Peeking does not advance; after the last element both peeking and popping throw the same
    // message.
    void elementsPastTheEnd()
    {
        TElementEnumerator elements("<b>");
        QCOMPARE(elements.PeekNextElement(), (TElement{ekBeginTag, "b"}));
        elements.PopNextElement();
        QVERIFY(elements.IsEndReached());
        const char* message = "TElementEnumerator.GetNextElement: No more elements to return";
        ExpectError<EParserError>([&] { elements.PeekNextElement(); }, message);
        ExpectError<EParserError>([&] { elements.PopNextElement(); }, message);
    }

    void tree_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("tree");
        // clang-format off
        QTest::newRow("plain caption") << "Vérifiez l'âge gestationnel+++" << "\"Vérifiez l'âge gestationnel+++\"";
        // clang-format off
        QTest::newRow("tag names ignore case") << "<B>a</b><i>b</I><U>c</u>" << "b{\"a\"} i{\"b\"} u{\"c\"}";
        // "COLORx" counts as a colour tag and "LinkTo" as a link by prefix, and the bare "</>"
        // still closes the link.
        QTest::newRow("colour and link match by prefix, parameters keep case")
            << "<COLORx=clRed>a</x><LinkTo=Page1>b</>" << "c(ff){\"a\"} link<0,Page1>{\"b\"}";
        QTest::newRow("link without parameter") << "<link>a</link>" << "link<0,>{\"a\"}";
        // "</b>" closes the innermost span, the italic one, so "c" stays in the bold span and
        // "</i>" closes that.
        QTest::newRow("any end tag closes the innermost span")
            << "<b>a<i>b</b>c</i>d" << "b{\"a\" i{\"b\"} \"c\"} \"d\"";
        // With no span open, the end tag stops parsing and everything after it is dropped.
        QTest::newRow("surplus end tag ends the caption") << "a</b>b<b>c" << "\"a\"";
        QTest::newRow("unknown tag is invisible, its end tag closes the span around it")
            << "<b>a<foo>b</foo>c</b>d" << "b{\"a\" ?(foo) \"b\"} \"c\"";
        // A space in the tag makes it unknown, so "</b>" closes nothing and ends the caption.
        QTest::newRow("tag with more than a name is unknown") << "<b x>a</b>b" << "?(b x) \"a\"";
        QTest::newRow("breaks enclose nothing") << "<b>a<br>b</b>c<P>d<bR>" << "b{\"a\" br \"b\"} \"c\" p \"d\" br";
        QTest::newRow("missing end tags run to the end") << "<b>a<i>b" << "b{\"a\" i{\"b\"}}";
        QTest::newRow("entities show a tag literally") << "&lt;b&gt;x&lt;/b&gt;" << "\"<b>x</b>\"";
        QTest::newRow("colour by name") << "<color=clBtnFace>a" << "c(ff00000f){\"a\"}";
        QTest::newRow("colour decimal") << "<color=255>a" << "c(ff){\"a\"}";
        QTest::newRow("colour hexadecimal") << "<color=$FF0000>a" << "c(ff0000){\"a\"}";
        QTest::newRow("colour that is none gives black") << "<color=bleu>a" << "c(0){\"a\"}";
        QTest::newRow("colour without parameter gives black") << "<color>a" << "c(0){\"a\"}";
        // The part encloses nothing, so "b" follows it at the top level, and "</dynamic>", with no
        // span open, ends the caption and drops "c".
        QTest::newRow("dynamic part without handler stays empty") << "a<dynamic>b</dynamic>c" << "\"a\" dyn<0>{} \"b\"";
        // clang-format on
        // clang-format on
    }
    void tree()
    {
        QFETCH(QString, text);
        QFETCH(QString, tree);
        QCOMPARE(DumpChildren(ParseFresh(text)->Root()), tree);
    }

    // Only part 0 gets a source, which holds a link and a part of its own.
    void dynamicPartsAndNumbering()
    {
        TScriptedHandler handler;
        handler.Source = [](int n) { return n == 0 ? QStringLiteral("<link=d>x</link><dynamic>") : QString(); };
        const auto tree = ParseFresh("<link=a>A</link><dynamic><link=b>B</link><dynamic>", &handler);
        // Links and parts count on through the part's contents; the part's own parts are not
        // asked for, and an empty answer leaves a part empty.
        QCOMPARE(DumpChildren(tree->Root()),
                 QStringLiteral("link<0,a>{\"A\"} dyn<0>{link<1,d>{\"x\"} dyn<1>{}} link<2,b>{\"B\"} dyn<2>{}"));
        // Part 1, inside part 0's contents, is never asked for; part 2 is asked and its empty
        // answer leaves it empty, while the numbers 1 taken inside part 0 push link b and the last
        // part to 2.
        QCOMPARE(handler.Asked, (QList<int>{0, 2}));
        // The moved nodes belong to the tree they were moved into.
        TTopLevelNodeEnumerator links(tree->Root(), ntLinkNode);
        while (links.HasNext())
            QCOMPARE(links.GetNext()->RootNode(), &tree->Root());
    }

    void topLevelNodes()
    {
        // Link b lies inside link a and link c inside a bold span.
        const auto tree = ParseFresh("<link=a>x<link=b>y</link></link><b><link=c>z</link></b>");
        auto links = tree->Root().GetTopLevelNodeEnumerator(ntLinkNode);
        QStringList found;
        while (links->HasNext()) {
            auto* link = static_cast<TLinkNode*>(links->GetNext());
            found << link->GetParam() + u'=' + link->GetText();
        }
        // A link nested in another is not returned on its own but its text counts in the outer
        // one's; a link inside a non-link span is still found.
        QCOMPARE(found, (QStringList{"a=xy", "c=z"}));
        // Reset starts the enumeration over from the first node.
        links->Reset();
        QVERIFY(links->HasNext());
    }

    void deepNestingIsFlattened()
    {
        const int depth = 20000;
        // Each "</i>" closes one bold span, since any end tag closes the innermost span, so after
        // the 20000 end tags "y" is back at the top.
        const QString text = QString("<b>").repeated(depth) + "x" + QString("</i>").repeated(depth) + "y<u>z";
        const auto tree = ParseFresh(text);
        int deepest = 0;
        TTopLevelNodeEnumerator strings(tree->Root(), ntStringNode);
        while (strings.HasNext())
            deepest = std::max(deepest, strings.GetNext()->Depth());
        // The deepest string node sits one level below the deepest span the parser keeps.
        QVERIFY(deepest <= TDefaultParser::kMaxSpanDepth + 1);
        // Every end tag still closes one span: "y" is back at the top level.
        QCOMPARE(tree->Root().GetText(), QStringLiteral("xyz"));
        // Child 0 is the outermost bold span, so child 1 is the first node after it.
        QCOMPARE(Dump(*tree->Root().Children().at(1)), QStringLiteral("\"y\""));
        TFixedWidthCanvas canvas;
        TDefaultRenderer renderer;
        renderer.RenderTree(canvas, TRect{0, 0, 100, 100}, *tree);
        // Bold "x" is 12 wide, so "y" starts at 12 and, being 10 wide, puts "z" at 22.
        QCOMPARE(canvas.Pieces(), (QStringList{"0,0:x*", "12,0:y", "22,0:z"}));
    }

    void layout_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<QStringList>("pieces");
        QTest::addColumn<int>("height");
        // "aaa bbb" is 7 characters, 70 pixels, and fits in 75; adding " ccc" would reach 110.
        QTest::newRow("wraps at a space") << "aaa bbb ccc" << 75 << QStringList{"0,0:aaa bbb", "0,10:ccc"} << 20;
        // A line exactly as wide as the rectangle (70 of 70) still wraps.
        QTest::newRow("text ending exactly at the width wraps")
            << "aaa bbb" << 70 << QStringList{"0,0:aaa", "0,10:bbb"} << 20;
        QTest::newRow("text ending short of the width stays") << "aaa bbb" << 71 << QStringList{"0,0:aaa bbb"} << 10;
        // "aaa bbb " is 80 wide, but without its trailing space it is 70, which fits in 71.
        QTest::newRow("trailing space does not count")
            << "aaa bbb ccc" << 71 << QStringList{"0,0:aaa bbb", "0,10:ccc"} << 20;
        QTest::newRow("two spaces never wrap by themselves")
            << "aaa  bbb" << 40 << QStringList{"0,0:aaa", "0,10:bbb"} << 20;
        // Bold "bb" glued to "cc" is one word of 24 + 20 pixels; after "aa " (30) it would end at
        // 74, past 70, so it moves down whole and "cc" starts at 24.
        QTest::newRow("bold span glued to a plain word is one word")
            << "aa <b>bb</b>cc dd" << 70 << QStringList{"0,0:aa ", "0,10:bb*", "24,10:cc", "0,20:dd"} << 30;
        QTest::newRow("break inside a bold span")
            << "<b>aa<br>bb</b>cc" << 200 << QStringList{"0,0:aa*", "0,10:bb*", "24,10:cc"} << 20;
        QTest::newRow("too-wide first word opens the first line")
            << "aaaaaaaaaa bb" << 50 << QStringList{"0,0:aaaaaaaaaa", "0,10:bb"} << 20;
        // After the break, the too-wide word leaves an empty line at y 10 and starts at y 20.
        QTest::newRow("too-wide word after a break comes after an empty line")
            << "x<br>aaaaaaaaaa bb" << 50 << QStringList{"0,0:x", "0,20:aaaaaaaaaa", "0,30:bb"} << 40;
        QTest::newRow("too-wide word in a line gets a line of its own")
            << "x aaaaaaaaaa bb" << 50 << QStringList{"0,0:x", "0,10:aaaaaaaaaa", "0,20:bb"} << 30;
        QTest::newRow("leading space is kept") << " Caryotype" << 200 << QStringList{"0,0: Caryotype"} << 10;
        // A paragraph break leaves one empty line, so "b" is at y 20 and the text is 30 high.
        QTest::newRow("paragraph break skips a line") << "a<p>b" << 200 << QStringList{"0,0:a", "0,20:b"} << 30;
        // No pieces are drawn, but the height is still one 10-pixel line.
        QTest::newRow("empty caption is one line high") << "" << 200 << QStringList{} << 10;
    }
    void layout()
    {
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(QStringList, pieces);
        QFETCH(int, height);
        TLayout layout(text, width);
        QCOMPARE(layout.Canvas.Pieces(), pieces);
        QCOMPARE(layout.Renderer.GetTextHeight(), height);
    }

    void wordWidthsAreMeasuredOnce()
    {
        TLayout layout("Echographie, <b>Biométrie</b>, Dopplers", 120);
        // Measurements counts the width measurements the canvas made.
        QVERIFY(layout.Canvas.Measurements > 0);
        const QStringList first = layout.Canvas.Pieces();
        layout.Canvas = TFixedWidthCanvas();
        layout.Renderer.RenderTree(layout.Canvas, layout.Rect, *layout.Tree);
        // Rendering the same tree again reuses the widths stored in the tree and measures nothing.
        QCOMPARE(layout.Canvas.Measurements, 0);
        QCOMPARE(layout.Canvas.Pieces(), first);
        // Clearing the stored word widths makes the next rendering measure again.
        layout.Tree->ClearWordInfo();
        layout.Renderer.RenderTree(layout.Canvas, layout.Rect, *layout.Tree);
        QVERIFY(layout.Canvas.Measurements > 0);
    }

    void linkRectanglesAndSingleLinkRedraw()
    {
        // Drawn with the rectangle's corner at (5, 7): "go " | "here " "now" (the link) | " end".
        TLayout layout("go <link=p>here now</link> end", 100, {5, 7});
        TRootNode& root = layout.Tree->Root();
        QCOMPARE(layout.Canvas.Pieces(), (QStringList{"5,7:go ", "35,7:here", "5,17:now", "35,17: end"}));
        QCOMPARE(root.StartingPoint, QPoint(5, 7));
        // Points here are relative to the root's starting point (5, 7); (31, 1) lies in the link's
        // first line.
        auto* link = static_cast<TLinkNode*>(root.GetNodeAtPointOfClass({31, 1}, ntLinkNode));
        QVERIFY(link);
        QCOMPARE(link->GetText(), QStringLiteral("here now"));
        QCOMPARE(link->StartingPoint, QPoint(30, 0));
        // Positions relative to the origin; the trailing space of "here " counts.
        QCOMPARE(root.LinkRects(), (std::vector<TRect>{{30, 0, 80, 10}, {0, 10, 30, 20}}));
        QVERIFY(root.IsPointInNodeClass({79, 9}, ntLinkNode));
        // The right edge of a rectangle is exclusive: x 79 is inside and x 80 is not.
        QVERIFY(!root.IsPointInNodeClass({80, 5}, ntLinkNode));
        // (35, 15) is on the link's second line but past the end of "now" at 30.
        QVERIFY(!root.IsPointInNodeClass({35, 15}, ntLinkNode));
        QVERIFY(!root.GetNodeAtPointOfClass({35, 15}, ntLinkNode));

        // A full drawing shows the link in the link colour whatever its state...
        layout.Renderer.SetLinkColorHot(clLime);
        link->SetState(lsHot);
        layout.Canvas = TFixedWidthCanvas();
        layout.Renderer.RenderTree(layout.Canvas, layout.Rect, *layout.Tree);
        // Piece 1 is "here": a full rendering draws it in clBlue and underlined even though the
        // link is hot.
        QCOMPARE(layout.Canvas.Drawn.at(1).Color, clBlue);
        QVERIFY(layout.Canvas.Drawn.at(1).Styles.Contains(fsUnderline));
        // ...and drawing the link by itself puts it at the same place in its state's colour.
        layout.Canvas = TFixedWidthCanvas();
        // Only the link's own pieces are drawn, at the same positions as in the full layout, all
        // in the hot colour.
        layout.Renderer.RenderNode(layout.Canvas, layout.Rect, *link);
        QCOMPARE(layout.Canvas.Pieces(), (QStringList{"35,7:here", "5,17:now"}));
        for (const auto& drawn : layout.Canvas.Drawn)
            QCOMPARE(drawn.Color, clLime);
    }

    void errors()
    {
        TWordEnumerator words("a ");
        // The trailing space stays with its word.
        QCOMPARE(words.PopNext(), QStringLiteral("a "));
        QCOMPARE(words.Count(), 1);
        ExpectError<ETextHandlerError>([&] { words.PopNext(); }, "TWordEnumerator.GetNext: No more words to return");

        TRootNode root;
        ExpectError<ENodeError>([&] { root.GetTopLevelNodeEnumerator(ntLinkNode)->GetNext(); },
                                "No more nodes to return");
        ExpectError<ENodeError>([&] { root.GetRectEnumerator()->GetNext(); }, "No more records to return");

        TStringNode unmeasured("ab");
        // A string node that was never measured has no word info at any index.
        ExpectError<ENodeError>([&] { unmeasured.GetWordInfo(0); }, "TStringNode.GetWordInfo: Index out of bounds");

        QCOMPARE(TLinkNode("x").GetNodeType(), ntLinkNode);
        QCOMPARE(root.GetNodeType(), ntRootNode);
        // The tree's classification does not follow subclasses, so a derived string node is an
        // unknown class.
        ExpectError<ENodeError>([&] { TOwnStringNode("x").GetNodeType(); }, "TNode.GetNodeType: Unknown class");

        TFixedWidthCanvas canvas;
        TOpenTextHandler handler(canvas, TRect{0, 0, 100, 100}, {0, 0}, {0, 0});
        handler.AddToBuffer(std::make_unique<TForeignElement>());
        ExpectError<ETextHandlerError>(
            [&] { handler.EmptyBuffer(); },
            "TTextHandler.EmptyBuffer: Unsupported TParentTextElement descendant encountered");
        // The failed EmptyBuffer leaves the handler's position reported as current.
        QVERIFY(handler.IsPosCurrent());
    }
};

QTEST_MAIN(TestLinkLabelEngine)
#include "tst_linklabelengine.moc"
