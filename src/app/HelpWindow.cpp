#include "HelpWindow.h"

#include "Colors.h"
#include "HelpManual.h"
#include "ReferenceDocuments.h"
#include "SerolisApplication.h"
#include "jc32_ini.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QEvent>
#include <QKeyEvent>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The manual is read for longer than the window's labels: a larger face of the results' family.
constexpr int kManualFontPx = 14;
constexpr int kManualMarginPx = 12;
constexpr int kHelpWindowWidthPx = 760;
constexpr int kHelpWindowHeightPx = 600;
// The narrowest window in which the tables' words still fit their columns.
constexpr int kHelpWindowMinimumWidthPx = 560;
constexpr int kHelpWindowMinimumHeightPx = 300;
constexpr int kHeadingSpacePx = 14;
constexpr int kParagraphSpacePx = 8;
constexpr int kCellPaddingPx = 3;

// Markdown as GitHub writes it, tables included, but without md4c's permissive autolinks
// (MD_FLAG_PERMISSIVEURLAUTOLINKS, _EMAILAUTOLINKS and _WWWAUTOLINKS): a host named in the text
// ("www.orpha.net") stays text, and every link of the manual is one it writes. No HTML is taken as
// mark-up either.
constexpr int kPermissiveAutolinks = 0x0004 | 0x0008 | 0x0400;
constexpr QTextDocument::MarkdownFeatures kManualFeatures((QTextDocument::MarkdownDialectGitHub & ~kPermissiveAutolinks)
                                                          | QTextDocument::MarkdownNoHTML);

// Room around headings and paragraphs, and tables as wide as the page with their borders
// collapsed, so that the manual reads as a page and never scrolls sideways.
void LayOut(QTextDocument& document)
{
    QTextCursor cursor(&document);
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        cursor.setPosition(block.position());
        if (cursor.currentTable())
            continue;
        QTextBlockFormat format;
        if (block.blockFormat().headingLevel() > 0) {
            format.setTopMargin(kHeadingSpacePx);
            format.setBottomMargin(kParagraphSpacePx / 2);
        } else {
            format.setBottomMargin(block.textList() ? kParagraphSpacePx / 3 : kParagraphSpacePx);
        }
        cursor.mergeBlockFormat(format);
    }
    for (QTextFrame* frame : document.rootFrame()->childFrames()) {
        auto* table = qobject_cast<QTextTable*>(frame);
        if (!table)
            continue;
        QTextTableFormat format = table->format();
        format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
        format.setBorderCollapse(true);
        format.setCellPadding(kCellPaddingPx);
        format.setCellSpacing(0);
        format.setBottomMargin(kParagraphSpacePx);
        table->setFormat(format);
    }
}

// The manual's text. A link chosen from the keyboard stays chosen once Return has opened it (the
// browser itself drops the choice), so that Tab goes on to the next link.
class TManualBrowser : public QTextBrowser
{
public:
    using QTextBrowser::QTextBrowser;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        const QTextCursor chosen = textCursor();
        QTextBrowser::keyPressEvent(event);
        const bool opens = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        if (opens && chosen.hasSelection() && !textCursor().hasSelection())
            setTextCursor(chosen);
    }
};

// Recolours every link of a document.
void ColorLinks(QTextDocument& document, const QColor& color)
{
    QTextCursor cursor(&document);
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid() || !fragment.charFormat().isAnchor())
                continue;
            cursor.setPosition(fragment.position());
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            QTextCharFormat format;
            format.setForeground(color);
            cursor.mergeCharFormat(format);
        }
    }
}

} // namespace

THelpWindow::THelpWindow(QWidget* owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(kHelpWindowTitle);
    setAccessibleName(kHelpWindowTitle);
    setModal(false);
    resize(kHelpWindowWidthPx, kHelpWindowHeightPx);
    setMinimumSize(kHelpWindowMinimumWidthPx, kHelpWindowMinimumHeightPx);

    FBrowser = new TManualBrowser(this);
    FBrowser->setObjectName(QStringLiteral("Manual"));
    FBrowser->setAccessibleName(kManualAccessibleName);
    FBrowser->setFocusPolicy(Qt::StrongFocus);
    // The program resolves every link itself: the browser follows none and opens nothing.
    FBrowser->setOpenLinks(false);
    FBrowser->setOpenExternalLinks(false);
    // The text wraps and the tables take the page's width (LayOut): nothing is wider than the
    // page but the half pixel of a table's outer border, which is no reason to scroll sideways.
    FBrowser->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QFont font(ShownFamily(QStringLiteral("Arial")));
    font.setPixelSize(kManualFontPx);
    FBrowser->setFont(font);
    FBrowser->document()->setDocumentMargin(kManualMarginPx);
    FBrowser->document()->setMarkdown(ManualMarkdown(), kManualFeatures);
    LayOut(*FBrowser->document());
    FBrowser->moveCursor(QTextCursor::Start); // the manual opens at its top
    connect(FBrowser, &QTextBrowser::anchorClicked, this, &OpenManualLink);

    auto* buttons = new QDialogButtonBox(this);
    FCloseButton = buttons->addButton(QStringLiteral("Fermer"), QDialogButtonBox::RejectRole);
    FCloseButton->setObjectName(QStringLiteral("CloseHelp"));
    // Return chooses a link of the manual; it never closes the window.
    FCloseButton->setAutoDefault(false);
    FCloseButton->setDefault(false);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FBrowser, 1);
    layout->addWidget(buttons);
    setTabOrder(FBrowser, FCloseButton);
    ApplyColors();
}

void THelpWindow::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange)
        ApplyColors();
}

void THelpWindow::ApplyColors()
{
    if (FApplyingColors)
        return;
    FApplyingColors = true;
    // The text on the desktop's ground for text, paired as the desktop pairs them, else black or
    // white; the links in the desktop's link colour, made lighter or darker where it does not
    // read on that ground.
    const QColor ground = ToQColor(clWindow);
    const QColor text = TextColorOn(clWindowText, TSurface{clWindow, ground});
    const QColor grounds[] = {ground};
    const QColor link = ReadableAgainst(QApplication::palette().color(QPalette::Active, QPalette::Link), grounds);
    QPalette palette = FBrowser->palette();
    palette.setColor(QPalette::Base, ground);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Link, link);
    palette.setColor(QPalette::LinkVisited, link);
    FBrowser->setPalette(palette);
    ColorLinks(*FBrowser->document(), link);
    FApplyingColors = false;
}

THelpWindow* ShowHelpWindow(QWidget* owner)
{
    auto* window = owner->findChild<THelpWindow*>(QString(), Qt::FindDirectChildrenOnly);
    if (!window) {
        window = new THelpWindow(owner);
        // Over the main window, on its screen.
        QRect place(QPoint(), window->size());
        place.moveCenter(owner->frameGeometry().center());
        if (const QScreen* screen = owner->screen()) {
            const QRect free = screen->availableGeometry();
            place.moveLeft(std::max(free.left(), std::min(place.left(), free.right() - place.width())));
            place.moveTop(std::max(free.top(), std::min(place.top(), free.bottom() - place.height())));
        }
        window->move(place.topLeft());
    }
    window->show();
    const auto bringForward = [window] {
        window->raise();
        window->activateWindow();
        window->Browser()->setFocus(Qt::OtherFocusReason);
    };
    bringForward();
    // Chosen from a menu, the window is asked for while the menu closes, and the menu hands the
    // keyboard back to the main window as it goes: ask again once it has gone.
    QTimer::singleShot(0, window, bringForward);
    return window;
}

void OpenManualLink(const QUrl& link)
{
    if (const ReferenceDocument* document = FindReferenceDocument(LinkedDocumentEntry(link)))
        OpenDocument(QString::fromLatin1(document->Address));
}
