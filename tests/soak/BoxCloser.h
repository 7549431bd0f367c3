#pragma once

#include "QtPrinting.h"

#include <QRect>
#include <QString>
#include <memory>

// The ways a user closes a box.
enum class CloseBy { Escape, Enter, OkButton, CloseBox };

// What a test saw of a modal box while it was open.
struct ShownBox {
    bool opened = false;
    bool closed = false;
    QString className;
    QString caption;
    QString text;   // as the box shows it
    QRect frame;    // the box with its frame, in global coordinates
    QRect okButton; // in global coordinates
    QRect screen;
    qint64 msUntilShown = -1; // from arming until the box was seen open
};

// Arms for the next modal box: as soon as its own event loop runs, records it and closes it the
// given way. A box that does not open within a few seconds fails the test. Unlike a polling
// watcher it wakes at once, so thousands of boxes take little time.
std::shared_ptr<const ShownBox> CloseNextBox(CloseBy way);
