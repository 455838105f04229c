// Shows the display widgets as the main window arranges them: the gradient behind two columns
// of caption panels, lamps in the input panels' strips and on the result panels' bars.
//   display_demo [window.png [screen.png]]   saves the window (and the screen) after a moment and quits

#include "CaptionPanel.h"
#include "ExPanel.h"
#include "Gradient.h"
#include "LED.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QSlider>
#include <QTimer>

namespace {

QIcon PanelIcon(const QString& name)
{
    QIcon icon;
    for (int size : {16, 32, 48})
        icon.addFile(QString(":/display/icon-%1-%2.png").arg(name).arg(size));
    return icon;
}

// A container that only spaces its children: no outer bevel, the given border width, and the
// parent's background instead of its own, so the gradient behind it stays visible.
TExPanel* LayoutPanel(QWidget* parent, int border)
{
    auto* panel = new TExPanel(parent);
    panel->SetBevelOuter(bvNone);
    panel->SetBorderWidth(border);
    panel->SetParentBackground(true);
    return panel;
}

// Setup shared by both kinds of panel: a blue caption band at the top in 13-pixel bold with the
// given colour. Input panels get flat close and help buttons; result panels get no buttons and the
// clInfoBk colour. Only the height is meant to count; the width of 100 is what the panel has
// before alignment.
TCaptionPanel* CaptionPanel(QWidget* parent, const QString& caption, TColor fontColour, int height, bool input)
{
    auto* panel = new TCaptionPanel(parent);
    panel->SetCaptionPosition(dpTop);
    panel->SetCaptionColor(clBlue);
    // "MS Sans Serif" resolves through the substitution that main installs before the application
    // starts.
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(13);
    font.setBold(true);
    panel->SetCaptionFont(font, fontColour);
    panel->SetOutlookLook(true);
    panel->SetResizable(false);
    panel->SetFlatButtons(input);
    if (input)
        panel->SetButtons({capClose, capHelp});
    else
        panel->SetColor(clInfoBk);
    panel->SetCaption(caption);
    panel->resize(100, height);
    panel->move(0, parent->height() + 1000); // below the panels already there: stacks in creation order
    SetAlign(panel, alTop);
    return panel;
}

// A 17 × 17 lamp with 2-pixel margins on every side, aligned to one side of its strip. Its blink
// interval is 200, in SetInterval's own unit.
TLED* Lamp(QWidget* parent, TAlign align)
{
    auto* led = new TLED(parent);
    led->resize(17, 17);
    SetAlignWithMargins(led, true, {2, 2, 2, 2});
    SetAlign(led, align);
    led->SetAutoSize(true);
    led->SetInterval(200);
    return led;
}

// An input panel: a slider along the top and, below it, a strip with a lamp on the left, an
// optional second lamp on the right, and a right-aligned edit. With alert set, the right lamp is
// off but active and the caption band turns red. alert has no effect without highLamp.
void InputPanel(QWidget* column, const QString& caption, TColor fontColour, int height, const QString& icon,
                bool highLamp, bool alert)
{
    TCaptionPanel* panel = CaptionPanel(column, caption, fontColour, height, true);
    panel->SetIcon(PanelIcon(icon));
    auto* slider = new QSlider(Qt::Horizontal, panel);
    slider->resize(100, 28);
    SetAlign(slider, alTop);
    auto* strip = new TExPanel(panel);
    SetAlign(strip, alClient);
    TLED* low = Lamp(strip, alLeft);
    if (highLamp) {
        TLED* high = Lamp(strip, alRight);
        if (alert) {
            high->SetStatus(false);
            high->SetActive(true);
            panel->SetCaptionColor(clRed);
        }
    }
    // The left lamp needs no further setup; the name only labels it, and Q_UNUSED silences the
    // warning.
    Q_UNUSED(low);
    // The edit is made after the lamps, and it takes the client alignment inside the strip.
    auto* edit = new QLineEdit(QStringLiteral("0"), strip);
    edit->setAlignment(Qt::AlignRight);
    SetAlign(edit, alClient);
}

// A result panel: a bold finding label at the top, a blue action label at the bottom and a lamp
// placed by hand. lit sets the lamp's state, and off sets its colour when unlit.
void ResultPanel(QWidget* column, const QString& caption, TColor fontColour, int height, bool lit, TColor off)
{
    TCaptionPanel* panel = CaptionPanel(column, caption, fontColour, height, false);
    panel->SetIcon(PanelIcon(QStringLiteral("book")));
    QFont arial(QStringLiteral("Arial"));
    arial.setPixelSize(12);
    auto* finding = new QLabel(QStringLiteral("Dgic"), panel);
    QFont bold = arial;
    bold.setBold(true);
    finding->setFont(bold);
    finding->resize(100, 15);
    SetAlign(finding, alTop);
    auto* action = new QLabel(QStringLiteral("CAT"), panel);
    action->setFont(arial);
    action->setStyleSheet(QStringLiteral("color: blue"));
    action->resize(100, 15);
    SetAlign(action, alBottom);
    // Over the bar's right end, 1 pixel below the client area's top, right edge with the label's.
    auto* led = new TLED(panel);
    led->SetAutoSize(true);
    led->SetColorOff(off);
    led->SetStatus(lit);
    const QPoint origin = panel->ClientOrigin();
    // x = origin.x + 1 + 259 − 17 = origin.x + 243, so the 17-pixel lamp ends at origin.x + 260; y
    // = origin.y + 1.
    led->SetBounds(origin.x() + 1 + 259 - 17, origin.y() + 1, 17, 17);
}

} // namespace

int main(int argc, char* argv[])
{
    // Installed before anything asks for the font, so every "MS Sans Serif" below is drawn with
    // Liberation Sans.
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QApplication app(argc, argv);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(11);
    QApplication::setFont(font);

    TExPanel window;
    window.SetBevelOuter(bvNone);
    window.setWindowTitle(QStringLiteral("display_demo"));
    // The gradient's 3-pixel margins on each side leave it 621 × 480, the size the gradient
    // benchmark renders.
    window.setFixedSize(627, 486);
    auto* gradient = new TGradient(&window);
    gradient->SetStyle(grVertical);
    SetAlignWithMargins(gradient, true, {3, 3, 3, 3});

    // The panel area is placed by hand at (40, 47), 551 × 400. The left column is 248 wide with a
    // 6-pixel border, and the right column takes what is left.
    TExPanel* top = LayoutPanel(&window, 12);
    SetAlign(top, alCustom);
    top->setGeometry(40, 47, 551, 400);
    TExPanel* left = LayoutPanel(top, 6);
    left->resize(248, 10);
    SetAlign(left, alLeft);
    TExPanel* right = LayoutPanel(top, 6);
    SetAlign(right, alClient);

    // The panels stack top to bottom in call order. The left column's heights of 88, 88, 88 and 83
    // add up to 347, and the right column's match them row for row.
    InputPanel(left, QStringLiteral("TRIPLO-TEST"), 0x80FFFF, 88, QStringLiteral("triplo"), false, false);
    InputPanel(left, QStringLiteral("AFP"), clWhite, 88, QStringLiteral("afp"), true, true);
    InputPanel(left, QStringLiteral("B-HCG"), clWhite, 88, QStringLiteral("hcg"), true, false);
    InputPanel(left, QStringLiteral("Estriol"), clWhite, 83, QStringLiteral("e3"), true, false);
    ResultPanel(right, QStringLiteral("Faux positifs"), 0xFFFF80, 88, false, 0x4080FF);
    ResultPanel(right, QStringLiteral("Aberrations chromosomiques"), clWhite, 88, true, clRed);
    ResultPanel(right, QStringLiteral("Malformations"), clWhite, 88, false, clRed);
    ResultPanel(right, QStringLiteral("Pathologie Obst\u00e9tricale"), clWhite, 83, true, clRed);
    // Puts the gradient at the bottom of the window's children, so every panel draws over it.
    gradient->lower();

    window.show();
    window.activateWindow();
    // With file arguments, waits 700 ms for the window to settle, saves the window (and, with a
    // second argument, the whole screen through grabWindow(0)), then quits; with none, it runs
    // until closed.
    if (argc > 1) {
        QTimer::singleShot(700, &app, [&] {
            window.grab().save(QString::fromLocal8Bit(argv[1]));
            if (argc > 2)
                window.screen()->grabWindow(0).save(QString::fromLocal8Bit(argv[2]));
            app.quit();
        });
    }
    return app.exec();
}
