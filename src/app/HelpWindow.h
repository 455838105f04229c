#pragma once
// The help window: the program's manual (HelpManual.h) in a window of its own, beside the main
// window and above it. It is not modal, there is one of it, Escape closes it, the keyboard scrolls
// it and moves from link to link, and a screen reader reads it. Its links to the reference
// documents go to the desktop as the menu's entries do; nothing else leaves it.

#include <QDialog>
#include <QUrl>

class QPushButton;
class QTextBrowser;

class THelpWindow : public QDialog
{
    Q_OBJECT

public:
    // A window of `owner`, kept above it by the desktop and closed with it.
    explicit THelpWindow(QWidget* owner);

    QTextBrowser* Browser() const { return FBrowser; }
    QPushButton* CloseButton() const { return FCloseButton; }

protected:
    void changeEvent(QEvent* event) override;

private:
    // The manual in the desktop's colours, each text readable on its ground (Colors.h).
    void ApplyColors();

    QTextBrowser* FBrowser = nullptr;
    QPushButton* FCloseButton = nullptr;
    bool FApplyingColors = false;
};

inline const QString kHelpWindowTitle = QStringLiteral("Aide de Serolis");
inline const QString kManualAccessibleName = QStringLiteral("Manuel de Serolis");

// Shows the help window of `owner`: made on the first call, placed over the owner; every later call
// shows and raises that same window. The keyboard goes to the manual's text.
THelpWindow* ShowHelpWindow(QWidget* owner);

// A link of the manual: a reference document is handed to the desktop exactly as its menu entry
// hands it; any other link is ignored.
void OpenManualLink(const QUrl& link);
