// Every text of the main window and of the help window (the manual's lines and links) against
// what it is drawn on, measured in the windows' own pixels, under palettes light, dark and
// high-contrast: each must reach 4.5:1. The same binary
// also runs under the desktop's GTK 3 theme (SEROLIS_DESKTOP_PALETTE names the theme it expects),
// where the palette is the one the platform gives. SEROLIS_CONTRAST_SHOTS=<folder> keeps the
// pictures measured.

#include "Calc.h"
#include "FormatSettings.h"
#include "HelpWindow.h"
#include "SerolisApplication.h"
#include "Unit1.h"

#include <QAction>
#include <QDir>
#include <QFontMetrics>
#include <QHash>
#include <QPalette>
#include <QPushButton>
#include <QScrollBar>
#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextLayout>
#include <QtTest>
#include <memory>

namespace {

struct TPaletteColors {
    QColor Window, WindowText, Base, Text, Button, ButtonText, Highlight, HighlightedText, ToolTipBase, ToolTipText;
};

QPalette MakePalette(const TPaletteColors& c)
{
    QPalette p(c.Button, c.Window);
    const std::pair<QPalette::ColorRole, QColor> roles[] = {
        {QPalette::Window, c.Window},       {QPalette::WindowText, c.WindowText},
        {QPalette::Base, c.Base},           {QPalette::Text, c.Text},
        {QPalette::Button, c.Button},       {QPalette::ButtonText, c.ButtonText},
        {QPalette::Highlight, c.Highlight}, {QPalette::HighlightedText, c.HighlightedText},
        {QPalette::ToolTipBase, c.ToolTipBase}, {QPalette::ToolTipText, c.ToolTipText},
    };
    for (const auto& [role, color] : roles)
        p.setColor(role, color);
    return p;
}

// A dark palette in which the tooltip pair is dark too, so that the blue actions meet a dark info
// background; and a high-contrast palette, white on black with a cyan accent.
const QPalette kDark = MakePalette({QColor(0x35, 0x35, 0x35), QColor(0xf0, 0xf0, 0xf0), QColor(0x24, 0x24, 0x24),
                                    QColor(0xf0, 0xf0, 0xf0), QColor(0x35, 0x35, 0x35), QColor(0xf0, 0xf0, 0xf0),
                                    QColor(0x2a, 0x82, 0xda), QColor(0xff, 0xff, 0xff), QColor(0x2b, 0x2b, 0x2b),
                                    QColor(0xf0, 0xf0, 0xf0)});
const QPalette kHighContrast = MakePalette({Qt::black, Qt::white, Qt::black, Qt::white, Qt::black, Qt::white,
                                            QColor(0x1a, 0xeb, 0xff), Qt::black, Qt::black, QColor(0xff, 0xff, 0x00)});

enum TState { kStart, kNormalValues, kT21 };

struct TMeasured {
    QColor Ground;
    QColor Ink;
    double Ratio = 1;
};

// The ground is the commonest colour of the text's rectangle; the ink, its pixel that stands out
// most from the ground (glyph stems are drawn in the full text colour).
TMeasured Measure(const QImage& image, const QRect& rect)
{
    QHash<QRgb, int> counts;
    const QRect inside = rect & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            ++counts[image.pixel(x, y)];
    TMeasured m;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            m.Ground = QColor::fromRgb(it.key());
        }
    m.Ink = m.Ground;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        const double ratio = ContrastRatio(QColor::fromRgb(it.key()), m.Ground);
        if (ratio > m.Ratio) {
            m.Ratio = ratio;
            m.Ink = QColor::fromRgb(it.key());
        }
    }
    return m;
}

struct TText {
    QString Name;
    QString Shown;
    QRect Rect; // in the window
};

QRect In(const QWidget* widget, const QRect& rect, const QWidget* window)
{
    return rect.translated(widget->mapTo(window, QPoint(0, 0)));
}

QList<TText> TextsOf(const TForm1& f)
{
    QList<TText> texts;
    for (TCaptionPanel* panel : {f.panel_triplo, f.panel_afp, f.panel_hcg, f.panel_E3, f.panel_fauxpo,
                                 f.panel_chromo, f.panel_malfo, f.panel_patho}) {
        // The alert bars (red, orange, black) and the designed blue are the window's own colours
        // with its own caption texts: no desktop colour takes part there.
        if (!IsSystemColor(panel->CaptionColor()))
            continue;
        // The caption text runs from after the icon for its own advance, within the bar.
        const QRect bar = panel->CaptionBarRect().ToQRect().translated(panel->ClientOrigin());
        const int left = bar.left() + TCaptionPanel::kCaptionTextOffsetPx + panel->IconSize(bar.height()).width() + 2;
        const int width = QFontMetrics(panel->CaptionFont()).horizontalAdvance(panel->Caption());
        texts.append({panel->objectName() + QStringLiteral(" caption"), panel->Caption(),
                      In(panel, QRect(left, bar.top(), width, bar.height()), &f)});
    }
    const QList<std::pair<QWidget*, QString>> labels = {
        {f.label_fauxpo, f.label_fauxpo->Caption()}, {f.cat_fauxpo, f.cat_fauxpo->Caption()},
        {f.label_chromo, f.label_chromo->Caption()}, {f.cat_chromo, f.cat_chromo->Caption()},
        {f.label_malfo, f.label_malfo->Caption()},   {f.cat_malfo, f.cat_malfo->Caption()},
        {f.label_patho, f.label_patho->Caption()},   {f.cat_patho, f.cat_patho->Caption()},
    };
    for (const auto& [label, caption] : labels)
        texts.append({label->objectName(), caption, In(label, label->rect(), &f)});
    for (TCalcEdit* edit : {f.edit_triplo, f.edit_afp, f.edit_hcg, f.edit_E3})
        texts.append({edit->objectName(), edit->DisplayText(), In(edit, edit->FormattingRect(), &f)});
    return texts;
}

// The window as shown once every pending paint has run: the link labels take their height at
// their first paint and are drawn at the next.
QImage Shot(QWidget& window)
{
    window.grab();
    QCoreApplication::processEvents();
    return window.grab().toImage();
}

} // namespace

class TestContrast : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void windowTextsRead_data();
    void windowTextsRead();
    void calculatorKeysRead_data();
    void calculatorKeysRead();
    void helpWindowTextsRead_data();
    void helpWindowTextsRead();

private:
    void AddPaletteRows(bool withStates);
    void UsePalette(const QString& palette);
    std::unique_ptr<TForm1> WindowIn(const QString& palette);
    QString FDesktop;
    QPalette FPlatformPalette;
};

void TestContrast::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    Locale::SetFormatSettings(NumberText::FrenchFormatSettings());
    FDesktop = qEnvironmentVariable("SEROLIS_DESKTOP_PALETTE");
    FPlatformPalette = QApplication::palette();
    if (FDesktop.endsWith(QLatin1String(":dark"))) {
        // Where the fault was seen: a window text near white while the info background stays light.
        QVERIFY2(FPlatformPalette.color(QPalette::WindowText).lightnessF() > 0.8,
                 "the desktop's dark theme did not load: is the GTK 3 platform theme installed?");
    }
}

void TestContrast::AddPaletteRows(bool withStates)
{
    QTest::addColumn<QString>("palette");
    QTest::addColumn<int>("state");
    const QStringList palettes = FDesktop.isEmpty()
                                     ? QStringList{QStringLiteral("Qt default"), QStringLiteral("dark"),
                                                   QStringLiteral("high contrast")}
                                     : QStringList{FDesktop};
    const std::pair<TState, const char*> states[] = {{kStart, "start"}, {kNormalValues, "normal values"},
                                                     {kT21, "T21"}};
    for (const QString& palette : palettes) {
        if (!withStates) {
            QTest::newRow(qPrintable(palette)) << palette << int(kStart);
            continue;
        }
        for (const auto& [state, name] : states)
            QTest::newRow(qPrintable(palette + QStringLiteral(", ") + QLatin1String(name))) << palette << int(state);
    }
}

void TestContrast::UsePalette(const QString& palette)
{
    if (palette == QLatin1String("dark"))
        QApplication::setPalette(kDark);
    else if (palette == QLatin1String("high contrast"))
        QApplication::setPalette(kHighContrast);
    else
        QApplication::setPalette(FPlatformPalette);
}

std::unique_ptr<TForm1> TestContrast::WindowIn(const QString& palette)
{
    UsePalette(palette);
    auto form = CreateMainWindow();
    form->show();
    return form;
}

void TestContrast::windowTextsRead_data()
{
    AddPaletteRows(true);
}

void TestContrast::windowTextsRead()
{
    QFETCH(QString, palette);
    QFETCH(int, state);
    const std::unique_ptr<TForm1> f = WindowIn(palette);
    if (state == kNormalValues) {
        f->edit_triplo->SetValue(700);
        for (TCalcEdit* edit : {f->edit_afp, f->edit_hcg, f->edit_E3})
            edit->SetValue(1);
        QCOMPARE(f->panel_afp->CaptionColor(), clActiveCaption);
    } else if (state == kT21) {
        f->MenuEntries.value(QStringLiteral("T21"))->trigger();
        QCOMPARE(f->label_chromo->Caption(), QStringLiteral("T21"));
    }
    const QImage shot = Shot(*f);
    // SEROLIS_CONTRAST_SHOTS=<folder> keeps each picture, to be looked at.
    if (const QString folder = qEnvironmentVariable("SEROLIS_CONTRAST_SHOTS"); !folder.isEmpty())
        shot.save(QDir(folder).filePath(QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-') + ".png"));

    QStringList unreadable, report;
    for (const TText& text : TextsOf(*f)) {
        if (text.Shown.trimmed().isEmpty())
            continue;
        const TMeasured m = Measure(shot, text.Rect);
        const QString line = QStringLiteral("%1 \"%2\": %3 on %4, %5:1")
                                 .arg(text.Name, text.Shown, m.Ink.name(), m.Ground.name())
                                 .arg(m.Ratio, 0, 'f', 2);
        if (m.Ratio < kReadableContrast)
            unreadable << line;
        if (text.Name.startsWith(QLatin1String("label_")) || text.Name.startsWith(QLatin1String("cat_")))
            report << line;
    }
    if (state == kT21)
        qInfo().noquote() << palette << "findings and actions after T21:\n  " + report.join(QStringLiteral("\n  "));
    QApplication::setPalette(FPlatformPalette);
    QVERIFY2(unreadable.isEmpty(), qPrintable(unreadable.join(QStringLiteral("; "))));
}

void TestContrast::calculatorKeysRead_data()
{
    AddPaletteRows(false);
}

void TestContrast::calculatorKeysRead()
{
    QFETCH(QString, palette);
    const std::unique_ptr<TForm1> f = WindowIn(palette);
    QWidget* calculator = f->edit_afp->Calculator();
    calculator->ensurePolished();
    const QImage shot = calculator->grab().toImage();
    QStringList unreadable;
    int keys = 0;
    for (TSpeedButton* key : calculator->findChildren<TSpeedButton*>()) {
        if (key->Caption().isEmpty() || !key->isVisibleTo(calculator))
            continue;
        ++keys;
        const TMeasured m = Measure(shot, In(key, key->rect().adjusted(2, 2, -2, -2), calculator));
        if (m.Ratio < kReadableContrast)
            unreadable << QStringLiteral("\"%1\": %2 on %3, %4:1")
                              .arg(key->Caption(), m.Ink.name(), m.Ground.name())
                              .arg(m.Ratio, 0, 'f', 2);
    }
    QApplication::setPalette(FPlatformPalette);
    QVERIFY(keys >= 20);
    QVERIFY2(unreadable.isEmpty(), qPrintable(unreadable.join(QStringLiteral("; "))));
}

// ---- The help window --------------------------------------------------------------------------

namespace {

// A piece of the manual measured on its own: a line of text, or the part of a line that a link
// takes (a line holding a link is measured whole too, where its plain text sets the ink).
struct TManualPiece {
    QString Name;
    int Start = 0; // document positions, within one line
    int End = 0;
};

QList<TManualPiece> ManualPieces(const QTextDocument& document)
{
    QList<TManualPiece> pieces;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        for (int i = 0; layout && i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            const int start = block.position() + line.textStart();
            const int end = start + line.textLength();
            const QString text = block.text().mid(line.textStart(), line.textLength());
            if (text.trimmed().isEmpty())
                continue;
            pieces.append({QStringLiteral("\"%1\"").arg(text.trimmed()), start, end});
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment f = it.fragment();
                const int from = std::max(start, f.position());
                const int to = std::min(end, f.position() + f.length());
                if (f.charFormat().isAnchor() && from < to)
                    pieces.append({QStringLiteral("link \"%1\"").arg(document.toPlainText().mid(from, to - from)), from, to});
            }
        }
    }
    return pieces;
}

// Where a piece is shown in the browser's viewport now.
QRect PieceRect(const QTextBrowser& browser, const TManualPiece& piece)
{
    QTextCursor cursor(browser.document());
    cursor.setPosition(piece.Start);
    const QRect caret = browser.cursorRect(cursor);
    const QTextBlock block = cursor.block();
    const QTextLine line = block.layout()->lineForTextPosition(piece.Start - block.position());
    const qreal from = line.cursorToX(piece.Start - block.position());
    const qreal to = line.cursorToX(piece.End - block.position());
    return QRect(caret.left(), caret.top(), qRound(to - from), qRound(line.height()));
}

} // namespace

void TestContrast::helpWindowTextsRead_data()
{
    AddPaletteRows(false);
}

// Every line of the manual and every link in it against its ground, in the help window's own
// pixels, page by page; and the window's button.
void TestContrast::helpWindowTextsRead()
{
    QFETCH(QString, palette);
    // The manual opened on the desktop's palette follows a change of palette while it is open.
    const std::unique_ptr<TForm1> f = WindowIn(FDesktop.isEmpty() ? QStringLiteral("Qt default") : palette);
    f->MenuEntries.value(QStringLiteral("Aide1"))->trigger();
    THelpWindow* help = f->findChild<THelpWindow*>();
    QVERIFY(help && help->isVisible());
    UsePalette(palette);
    QTextBrowser* browser = help->Browser();
    QScrollBar* bar = browser->verticalScrollBar();
    // The browser lays the text out as far as it is shown; the pieces need all of it.
    browser->document()->documentLayout()->documentSize();
    bar->setValue(bar->maximum());
    const QList<TManualPiece> pieces = ManualPieces(*browser->document());
    QVector<bool> measured(pieces.size(), false);
    QStringList unreadable;
    double worstLink = 21;
    for (int value = 0;; value += bar->pageStep() / 2) {
        bar->setValue(value);
        const QImage shot = Shot(*browser->viewport());
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            const QRect rect = PieceRect(*browser, pieces[i]);
            if (measured[i] || !browser->viewport()->rect().contains(rect))
                continue;
            measured[i] = true;
            const TMeasured m = Measure(shot, rect);
            if (pieces[i].Name.startsWith(QLatin1String("link")))
                worstLink = std::min(worstLink, m.Ratio);
            if (m.Ratio < kReadableContrast)
                unreadable << QStringLiteral("%1: %2 on %3, %4:1")
                                  .arg(pieces[i].Name, m.Ink.name(), m.Ground.name())
                                  .arg(m.Ratio, 0, 'f', 2);
        }
        if (bar->value() >= bar->maximum())
            break;
    }
    QCOMPARE(measured.count(false), 0);
    // The page is the desktop's ground for text, as it is now.
    QCOMPARE(Measure(Shot(*browser->viewport()), browser->viewport()->rect()).Ground.name(),
             QApplication::palette().color(QPalette::Active, QPalette::Base).name());
    QVERIFY(worstLink < 21); // links were among what was measured
    qInfo().noquote() << palette << QStringLiteral("help window: %1 pieces, the faintest link at %2:1")
                                        .arg(pieces.size())
                                        .arg(worstLink, 0, 'f', 2);
    QPushButton* close = help->CloseButton();
    const TMeasured button = Measure(Shot(*help), In(close, close->rect().adjusted(4, 4, -4, -4), help));
    if (button.Ratio < kReadableContrast)
        unreadable << QStringLiteral("button \"%1\": %2 on %3, %4:1")
                          .arg(close->text(), button.Ink.name(), button.Ground.name())
                          .arg(button.Ratio, 0, 'f', 2);
    if (const QString folder = qEnvironmentVariable("SEROLIS_CONTRAST_SHOTS"); !folder.isEmpty()) {
        bar->setValue(0);
        Shot(*help).save(QDir(folder).filePath(QStringLiteral("help-") + QString(palette).replace(u' ', u'-') + ".png"));
    }
    QApplication::setPalette(FPlatformPalette);
    QVERIFY2(unreadable.isEmpty(), qPrintable(unreadable.join(QStringLiteral("; "))));
}

int main(int argc, char* argv[])
{
    TSerolisApplication application(argc, argv);
    TestContrast test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_contrast.moc"
