#pragma once
// The window's menu bar. Alt pressed and released alone takes the keyboard to the menus, as
// usual; an Alt that went with another key (Alt+Down for an edit's calculator) never does, even
// when its release reaches the program before that key. A screen reader holds every key until it
// has heard of it (Qt's bridge to the desktop waits for it, or gives up after a tenth of a second)
// and hands it on afterwards, so under Orca the release of Alt can come before the key it was
// held for; Qt's bar would then take it for a bare Alt, and the key meant for the edit would go
// to the menus.

#include <QMenuBar>

class TMenuBar : public QMenuBar
{
    Q_OBJECT

public:
    explicit TMenuBar(QWidget* parent = nullptr);
    ~TMenuBar() override;

    // Since the last Alt was pressed, no other key was.
    bool AltAlone() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class TKeyWatch;
    TKeyWatch* FKeys;
};
