#pragma once

#include "QtPrinting.h"

#include <QDialog>
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

// What a test saw of a modal box while it was open.
struct SeenBox {
    bool opened = false;
    bool closed = false; // by the test's action
    QString className;
    QString caption;
    QString shownText; // the text as the box displays it
    bool hasIcon = false;
    int messageBoxIcon = -1; // QMessageBox::Icon of a standard box
    QStringList buttons;
    QRect frame;
    QRect okButton; // in global coordinates
    QRect screen;
    qint64 msUntilShown = -1; // from arming until the box was seen open
};

// What a test does with an open box; it must close it.
using BoxAction = std::function<void(QDialog*)>;

// Arms a watcher for the next modal box: as soon as the box's own event loop runs, records it,
// runs `act` on it (by default Escape) and lets the caller's code go on. It wakes at once rather
// than polling, so thousands of boxes take little time. Fails the test if no box opens within a
// few seconds or the box stays open. The record is shared, so a box that comes late, or never,
// writes to no stale memory.
std::shared_ptr<const SeenBox> WhenBoxOpens(BoxAction act = {});

// Presses a key in the box the way a user does, on its focused control.
void PressInBox(QDialog* box, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// The ways a user closes a box.
enum class CloseBy { Escape, Enter, OkButton, CloseBox, AltF4 };
BoxAction CloseWith(CloseBy way);

// Copies the open box with Ctrl+C into `copy` (the clipboard's text afterwards), then closes it
// with Escape.
BoxAction CopyThenEscape(QString& copy);
