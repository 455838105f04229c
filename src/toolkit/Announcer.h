#pragma once
// Tells screen readers what changed where the keyboard is not: a status area of the window (no
// pixels: it has no extent) holding one notification, shown anew with each text. A screen reader
// reads an object of the notification role when it becomes showing (Orca does, without its role
// name inside a status bar, and after what it is saying already: it never cuts the user's own
// keys short). Qt 6.4 sends name and description changes to the desktop without their new text,
// so a changed description or label alone is never heard.

#include <QList>
#include <QString>
#include <QWidget>
#include <utility>

// The notification: its accessible name is the text last announced.
class TAnnouncement : public QWidget
{
    Q_OBJECT

public:
    explicit TAnnouncement(QWidget* parent);
    // Takes the text and shows itself anew.
    void Show(const QString& text);
};

class TAnnouncer : public QWidget
{
    Q_OBJECT

public:
    // The status area's accessible name.
    static const QString kName;

    // The announcer of the window that holds `widget`, made there on first use.
    static TAnnouncer* Of(QWidget* widget);

    explicit TAnnouncer(QWidget* parent);

    // Queues a text. What is queued while the program handles one event (and what that event
    // posts) is said at once, in the order queued, once that work is over. A text about an
    // object replaces the one queued about it (a display that changed twice is told once).
    void Announce(const QString& text, const QObject* about = nullptr);
    // The text last said.
    QString Text() const;
    TAnnouncement* Announcement() const { return FAnnouncement; }

protected:
    bool event(QEvent* event) override;

private:
    TAnnouncement* FAnnouncement;
    QList<std::pair<const QObject*, QString>> FPending;
};
